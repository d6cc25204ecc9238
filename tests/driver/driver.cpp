#include "driver/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <fstream>
#include <thread>

#include "kit/fs.h"
#include "kit/gui.h"
#include "kit/text.h"

namespace driver {

namespace {
// Reads the window's name property as an atom and returns that atom's text, up to 256 characters.
// The result is empty when the property is absent or GlobalGetAtomNameW fails, since n is 0 then.
std::wstring property_name(HWND hwnd) {
  HANDLE atom = GetPropW(hwnd, kit::kNameProperty);
  if (!atom) return std::wstring();
  wchar_t buf[256] = {};
  UINT n = GlobalGetAtomNameW(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(atom)), buf, 256);
  return std::wstring(buf, n);
}

DWORD pid_of(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  return pid;
}

// Input and result of one EnumWindows pass for find_window; pid 0 matches any process, and found
// stays null when nothing matches.
struct FindState {
  DWORD pid;
  std::wstring name;
  HWND found = nullptr;
};

BOOL CALLBACK find_top(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<FindState*>(lp);
  // The cheap checks come first, so other processes and hidden windows are skipped before the
  // property is read.
  if (s->pid && pid_of(hwnd) != s->pid) return TRUE;
  if (!IsWindowVisible(hwnd)) return TRUE;
  if (kit::upper(property_name(hwnd)) != kit::upper(s->name)) return TRUE;
  s->found = hwnd;
  // Returning FALSE stops EnumWindows at the first match, so among several windows of one name the
  // first in enumeration order wins.
  return FALSE;
}

struct ChildState {
  std::wstring name;
  std::vector<HWND> found;
};

BOOL CALLBACK find_child(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<ChildState*>(lp);
  // EnumChildWindows walks the whole subtree, so every descendant with the name is kept, not only
  // direct children, in enumeration order.
  if (kit::upper(property_name(hwnd)) == kit::upper(s->name)) s->found.push_back(hwnd);
  return TRUE;
}

// Shared by find_message_box, which stops at the first visible dialog, and message_box_count,
// which sets all to go on counting.
struct BoxState {
  DWORD pid;
  HWND found = nullptr;
  size_t count = 0;
  bool all = false;  // count them all rather than stop at the first
};

BOOL CALLBACK find_box(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<BoxState*>(lp);
  if (s->pid && pid_of(hwnd) != s->pid) return TRUE;
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  // Only visible windows of the dialog class that message boxes use are counted.
  if (lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
  if (!s->found) s->found = hwnd;
  ++s->count;
  // found keeps the first hit while count grows; returning all continues the enumeration only in
  // counting mode.
  return s->all;
}

// Memory in the list view's process for one request and its answer.
class RemoteBuffer {
 public:
  // Opens the owner's process with the rights to allocate, read and write, and commits size bytes
  // there; on any failure address() stays null, and callers must check it before use.
  RemoteBuffer(HWND owner, size_t size) : size_(size) {
    DWORD pid = pid_of(owner);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  // The remote memory is released through the process handle before that handle is closed.
  ~RemoteBuffer() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  void* address() const { return address_; }
  bool write(const void* data, size_t n, size_t offset = 0) {
    SIZE_T done = 0;
    // True only when all n bytes were written at offset; callers keep offset plus n within the
    // size given to the constructor.
    return WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, n, &done) && done == n;
  }
  bool read(void* data, size_t n, size_t offset = 0) {
    SIZE_T done = 0;
    return ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, n, &done) && done == n;
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  size_t size_;
};
}  // namespace

// A child still running is terminated with code 1, and the destructor waits up to 5 seconds for it
// to end before it releases the handle. A moved-from object has a null handle and does nothing.
Process::~Process() {
  if (h_) {
    if (running()) {
      TerminateProcess(h_, 1);
      WaitForSingleObject(h_, 5000);
    }
    CloseHandle(h_);
  }
}

// The source keeps a null handle, so its destructor neither ends nor closes the process; the pid
// is copied.
Process::Process(Process&& o) noexcept : h_(std::exchange(o.h_, nullptr)), pid_(o.pid_) {}

Process& Process::operator=(Process&& o) noexcept {
  if (this != &o) {
    // Running the destructor first ends and closes whatever process this object held, before it
    // takes the other's handle.
    this->~Process();
    h_ = std::exchange(o.h_, nullptr);
    pid_ = o.pid_;
  }
  return *this;
}

// nullopt both when no process is held and when the process has not ended within timeout_ms.
std::optional<DWORD> Process::wait(int timeout_ms) {
  if (!h_ || WaitForSingleObject(h_, timeout_ms) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(h_, &code);
  return code;
}

// A zero-timeout wait returns WAIT_TIMEOUT while the process handle is not yet signalled, that is,
// while it still runs.
bool Process::running() const { return h_ && WaitForSingleObject(h_, 0) == WAIT_TIMEOUT; }

Process start_raw(const std::wstring& exe, const std::wstring& command_line, const std::wstring& cwd) {
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  // Wine now and then refuses a start with ERROR_INTERNAL_ERROR when many
  // groups start processes at once; that is the start failing, not the
  // program, so it is tried again.
  for (int attempt = 1;; ++attempt) {
    // CreateProcessW may modify the command-line buffer, so each attempt gets a fresh writable
    // copy.
    std::wstring cmd = command_line;
    if (CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       cwd.empty() ? nullptr : cwd.c_str(), &si, &pi))
      break;
    const DWORD error = GetLastError();
    // At most three attempts, 200 ms apart; any other error, or a third internal error, records a
    // non-fatal test failure and returns an empty Process.
    if (error == ERROR_INTERNAL_ERROR && attempt < 3) {
      Sleep(200);
      continue;
    }
    ADD_FAILURE() << "could not start " << kit::narrow(exe) << ": error " << error;
    return Process();
  }
  // Only the process handle is kept; the primary thread's handle is closed at once.
  CloseHandle(pi.hThread);
  return Process(pi.hProcess, pi.dwProcessId);
}

// exe is quoted, and args follow after one space only when there are any: exe C:\a b.exe with args
// -x gives "C:\a b.exe" -x. The thread starts here, so every member it uses must already be built.
TracedRun::TracedRun(const std::wstring& exe, const std::wstring& args, const std::wstring& cwd)
    : thread_(&TracedRun::trace, this, exe, L"\"" + exe + L"\"" + (args.empty() ? L"" : L" " + args), cwd) {}

// Setting stop_ makes the trace loop terminate every live process; the join then waits until their
// exit events have ended the loop.
TracedRun::~TracedRun() {
  stop_ = true;
  thread_.join();
}

// Polls ended_, which trace sets when its loop finishes or the start fails.
bool TracedRun::wait(int timeout_ms) {
  return wait_until([&] { return ended_.load(); }, timeout_ms);
}

size_t TracedRun::started(const std::wstring& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  // Each recorded file name that equals name, letter case aside, adds 1, because the bool converts
  // to 0 or 1.
  for (const std::wstring& image : images_) n += kit::equal_ignoring_case(image, name);
  return n;
}

std::optional<DWORD> TracedRun::exit_code() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return exit_code_;
}

// The debugger's loop, on a thread of its own: the thread that starts a
// process under a debugger is the one that gets its events.
void TracedRun::trace(std::wstring exe, std::wstring command_line, std::wstring cwd) {
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  for (int attempt = 1;; ++attempt) {
    std::wstring cmd = command_line;
    // DEBUG_PROCESS makes this thread the debugger of the new process and of the processes it
    // creates, so their events arrive here.
    if (CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, DEBUG_PROCESS, nullptr,
                       cwd.empty() ? nullptr : cwd.c_str(), &si, &pi))
      break;
    if (GetLastError() == ERROR_INTERNAL_ERROR && attempt < 3) {  // see start_raw
      Sleep(200);
      continue;
    }
    ADD_FAILURE() << "could not start " << kit::narrow(exe) << " under the debugger: error " << GetLastError();
    // ended_ is set so that wait() returns at once rather than running out its timeout.
    ended_ = true;
    return;
  }
  CloseHandle(pi.hThread);
  // Both handles from CreateProcessW are closed, because the debug events carry the handles used
  // from here on.
  CloseHandle(pi.hProcess);
  std::vector<std::pair<DWORD, HANDLE>> live;  // the debugger's own handles: not closed here
  bool any = false;
  // Runs until at least one process was created and all of them have exited; live is empty before
  // the first creation event, which is why any is needed.
  while (!(any && live.empty())) {
    // While stopping, every live process is terminated on each pass until the exit events have
    // emptied live.
    if (stop_) {
      if (live.empty()) break;
      for (const auto& process : live) TerminateProcess(process.second, 1);
    }
    DEBUG_EVENT event;
    // The 100 ms timeout lets the loop notice stop_ even when no events come.
    if (!WaitForDebugEvent(&event, 100)) continue;
    DWORD how = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT: {
        wchar_t path[MAX_PATH * 2] = L"?";
        // The image's file handle is the debugger's to close, and it is closed once its final path
        // has been read; without a handle the name stays "?".
        if (HANDLE file = event.u.CreateProcessInfo.hFile) {
          GetFinalPathNameByHandleW(file, path, MAX_PATH * 2, 0);
          CloseHandle(file);
        }
        any = true;
        live.emplace_back(event.dwProcessId, event.u.CreateProcessInfo.hProcess);
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the file-name part of the final path is stored, and that is what started()
        // compares.
        images_.push_back(kit::name_part(path));
        break;
      }
      case EXIT_PROCESS_DEBUG_EVENT: {
        // Only the first process's exit code is kept, so children that end do not overwrite it.
        if (event.dwProcessId == pi.dwProcessId) {
          std::lock_guard<std::mutex> lock(mutex_);
          exit_code_ = event.u.ExitProcess.dwExitCode;
        }
        live.erase(
            std::remove_if(live.begin(), live.end(), [&](const auto& p) { return p.first == event.dwProcessId; }),
            live.end());
        break;
      }
      case LOAD_DLL_DEBUG_EVENT:
        // Each DLL load hands the debugger a file handle, which is closed here.
        if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXCEPTION_DEBUG_EVENT: {
        // The breakpoint every process meets at its start is the debugger's;
        // any other exception goes to the program's own handlers.
        const DWORD code = event.u.Exception.ExceptionRecord.ExceptionCode;
        if (code != EXCEPTION_BREAKPOINT && code != 0x4000001F /* a 32-bit one under WOW64 */)
          how = DBG_EXCEPTION_NOT_HANDLED;
        break;
      }
      default:
        break;
    }
    // Every event is continued, or the debuggee stays suspended; how is DBG_CONTINUE except for
    // exceptions passed back to the program.
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, how);
  }
  ended_ = true;
}

Process start(const std::wstring& exe, const std::wstring& args, const std::wstring& cwd) {
  return start_raw(exe, L"\"" + exe + L"\"" + (args.empty() ? L"" : L" " + args), cwd);
}

// The first visible top-level window whose name property matches, letter case aside; null when
// none does.
HWND find_window(DWORD pid, const std::wstring& name) {
  FindState s{pid, name, nullptr};
  EnumWindows(find_top, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

bool wait_until(const std::function<bool()>& cond, int timeout_ms) {
  DWORD start = GetTickCount();
  for (;;) {
    if (cond()) return true;
    // Elapsed time comes from unsigned subtraction, which stays right across a wrap of the tick
    // count. cond is tried once before the first time check, even with a zero timeout.
    if (static_cast<int>(GetTickCount() - start) > timeout_ms) return false;
    Sleep(10);
  }
}

HWND wait_window(DWORD pid, const std::wstring& name, int timeout_ms) {
  HWND found = nullptr;
  // The lambda keeps the last lookup, so on time-out null is returned.
  wait_until([&] { return (found = find_window(pid, name)) != nullptr; }, timeout_ms);
  return found;
}

bool wait_gone(DWORD pid, const std::wstring& name, int timeout_ms) {
  return wait_until([&] { return find_window(pid, name) == nullptr; }, timeout_ms);
}

std::vector<HWND> controls(HWND window, const std::wstring& name) {
  ChildState s{name, {}};
  // A null window gives an empty list without any enumeration.
  if (window) EnumChildWindows(window, find_child, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND control(HWND window, const std::wstring& name, int option) {
  for (HWND c : controls(window, name)) {
    if (option == 0) return c;
    // option 0 takes the first match; otherwise the match whose option property equals option is
    // taken, so option 2 picks the control whose property holds 2.
    if (reinterpret_cast<ULONG_PTR>(GetPropW(c, kit::kOptionProperty)) == static_cast<ULONG_PTR>(option)) return c;
  }
  return nullptr;
}

std::wstring name_of(HWND hwnd) { return property_name(hwnd); }

std::wstring text(HWND hwnd) {
  wchar_t buf[4096] = {};
  // WM_GETTEXT works across processes; GetWindowText does not for controls.
  LRESULT n = SendMessageW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buf));
  // n is the count of characters copied without the terminator, so longer texts come back cut to
  // 4095 characters.
  return std::wstring(buf, static_cast<size_t>(n));
}

bool is_checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool is_enabled(HWND hwnd) { return IsWindowEnabled(hwnd) != 0; }
bool is_visible(HWND hwnd) { return IsWindowVisible(hwnd) != 0; }

RECT outer_rect(HWND hwnd) {
  RECT rc = {};
  GetWindowRect(hwnd, &rc);
  return rc;
}

RECT client_rect_in_parent(HWND control) {
  RECT rc = outer_rect(control);
  // Maps both corners from screen coordinates to the parent's client coordinates, since a RECT is
  // laid out as two POINTs.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

DWORD style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }
DWORD ex_style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)); }

// Posted rather than sent, so this returns before the button handles it; wait_posted_taken can
// then wait for the click.
void click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

bool wait_posted_taken(HWND marker, int timeout_ms) {
  // Messages posted to one thread are taken in the order they were posted:
  // once the pushed look posted last is gone, everything before it has
  // been dispatched. Sent messages wait while the thread does not pump.
  DWORD_PTR state = 0;
  // The send runs on the button's thread, so it returns only when that thread pumps; false when it
  // does not do so within timeout_ms.
  if (!SendMessageTimeoutW(marker, BM_SETSTATE, TRUE, 0, SMTO_NORMAL, timeout_ms, &state)) return false;
  // The clearing message goes in behind everything already posted.
  PostMessageW(marker, BM_SETSTATE, FALSE, 0);
  // timeout_ms bounds each send and also the whole poll.
  return wait_until(
      [&] {
        return SendMessageTimeoutW(marker, BM_GETSTATE, 0, 0, SMTO_NORMAL, timeout_ms, &state) &&
               !(state & BST_PUSHED);
      },
      timeout_ms);
}

// Posts the sequence a real double click produces, down, up, double click and up, all at one
// client point.
void double_click(HWND hwnd, int x, int y) {
  LPARAM pos = MAKELPARAM(x, y);
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, pos);
  PostMessageW(hwnd, WM_LBUTTONUP, 0, pos);
  PostMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, pos);
  PostMessageW(hwnd, WM_LBUTTONUP, 0, pos);
}

void key(HWND window, UINT vk) {
  GUITHREADINFO gti = {};
  gti.cbSize = sizeof(gti);
  DWORD tid = GetWindowThreadProcessId(window, nullptr);
  HWND target = window;
  // The key goes to the focused window of the target's thread when it has one, and otherwise to
  // window itself.
  if (GetGUIThreadInfo(tid, &gti) && gti.hwndFocus) target = gti.hwndFocus;
  PostMessageW(target, WM_KEYDOWN, vk, 1);
  PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

HWND active_window(HWND window) {
  GUITHREADINFO gti = {};
  gti.cbSize = sizeof(gti);
  // null when GetGUIThreadInfo fails for the window's thread.
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gti) ? gti.hwndActive : nullptr;
}

HWND focus(HWND window) {
  GUITHREADINFO gti = {};
  gti.cbSize = sizeof(gti);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gti) ? gti.hwndFocus : nullptr;
}

void activate(HWND window) {
  // Activation reaches the window's own thread later; wait until that
  // thread sees it, so a key sent next meets the window as the active one.
  // Under load Wine can hand the activation back to the window that had it
  // (a late focus event of the X server), so it is asked for again until it
  // holds for a moment.
  const auto active = [&] { return active_window(window) == window; };
  // Up to ten tries. Each waits up to a second for the thread to report the window active and then
  // checks again after 50 ms, returning only if it held; after ten failed tries it returns without
  // a sign.
  for (int attempt = 0; attempt < 10; ++attempt) {
    SetForegroundWindow(window);
    if (!wait_until(active, 1000)) continue;
    Sleep(50);
    if (active()) return;
  }
}

std::optional<MessageBoxInfo> find_message_box(DWORD pid) {
  // Stops at the first visible dialog of the process.
  BoxState s{pid, nullptr};
  EnumWindows(find_box, reinterpret_cast<LPARAM>(&s));
  if (!s.found) return std::nullopt;
  MessageBoxInfo info;
  info.hwnd = s.found;
  info.title = text(s.found);
  if (HWND t = GetDlgItem(s.found, 0xFFFF)) info.text = text(t);
  // yes_no needs both buttons, so a box with only OK leaves it false.
  info.yes_no = GetDlgItem(s.found, IDYES) != nullptr && GetDlgItem(s.found, IDNO) != nullptr;
  // system_modal is read from the topmost extended style.
  info.system_modal = (ex_style(s.found) & WS_EX_TOPMOST) != 0;
  return info;
}

size_t message_box_count(DWORD pid) {
  BoxState s{pid};
  s.all = true;
  EnumWindows(find_box, reinterpret_cast<LPARAM>(&s));
  return s.count;
}

std::optional<MessageBoxInfo> wait_message_box(DWORD pid, int timeout_ms) {
  std::optional<MessageBoxInfo> box;
  // The last search is kept; nullopt when no box appeared in time.
  wait_until([&] { return (box = find_message_box(pid)).has_value(); }, timeout_ms);
  return box;
}

void answer(const MessageBoxInfo& box, int button) {
  // Posts the button's command with the button's handle, as a click does, then waits up to 5
  // seconds for the box to be destroyed or hidden.
  PostMessageW(box.hwnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box.hwnd, button)));
  wait_until([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); }, 5000);
}

int list_count(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

std::wstring list_text(HWND list, int row, int column) {
  constexpr size_t kChars = 1024;
  // The item and its text buffer are used inside the list's process, since the control reads these
  // pointers there; one block holds the LVITEMW and then 1024 characters.
  RemoteBuffer mem(list, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  if (!mem.address()) return std::wstring();
  LVITEMW item = {};
  item.iSubItem = column;
  item.cchTextMax = kChars;
  // pszText points into the remote block, just past the item.
  item.pszText = reinterpret_cast<LPWSTR>(static_cast<char*>(mem.address()) + sizeof(LVITEMW));
  mem.write(&item, sizeof(item));
  // n is the length the control reports; the characters themselves are read back from the remote
  // block.
  LRESULT n = SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(mem.address()));
  std::wstring out(kChars, L'\0');
  mem.read(out.data(), kChars * sizeof(wchar_t), sizeof(LVITEMW));
  // Only the first n characters read back are kept.
  out.resize(static_cast<size_t>(n));
  return out;
}

int list_selected(HWND list) {
  // Starting at -1 searches from the first item; the result is -1 when no item is selected.
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int list_column_width(HWND list, int column) {
  return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
}

std::string read_bytes(const std::wstring& path) { return kit::read_file_or_empty(path); }

void write_bytes(const std::wstring& path, const std::string& bytes) {
  ASSERT_TRUE(kit::write_file(path, bytes)) << kit::narrow(path);
}

std::wstring exe_folder() { return kit::folder_part(kit::module_path()); }

bool is_wow64() {
  BOOL wow64 = FALSE;
  // False both when the call fails and when the process does not run under WOW64.
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::wstring native_system_folder() {
  if (!is_wow64()) return kit::system_folder();
  wchar_t windows[MAX_PATH] = {};
  GetSystemWindowsDirectoryW(windows, MAX_PATH);
  // Sysnative is seen only by 32-bit processes on 64-bit Windows, and it leads to the native
  // System32.
  return std::wstring(windows) + L"\\Sysnative";
}

namespace {
// The host's name of a Windows path (Wine's wine_get_unix_file_name; the
// path's last part need not exist); empty where there is none.
std::wstring host_path(const std::wstring& path) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  // Looked up at run time, so where kernel32 has no such export the result is empty.
  const auto unix_name = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unix_name) return std::wstring();
  char* name = unix_name(path.c_str());
  if (!name) return std::wstring();
  std::wstring host = kit::widen(name);
  HeapFree(GetProcessHeap(), 0, name);
  return host;
}

// Starts a program of the host (/usr/bin/NAME) through Wine. Wine gives no
// handle to wait on, so `done` is polled for its effect.
bool run_host_program(const std::wstring& name, std::wstring arguments, const std::function<bool()>& done) {
  const std::wstring program = L"\\\\?\\unix\\usr\\bin\\" + name;
  if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  // argv[0] is the bare name, followed by one space and the arguments.
  std::wstring command = name + L" " + arguments;
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  if (pi.hProcess) CloseHandle(pi.hProcess);
  if (pi.hThread) CloseHandle(pi.hThread);
  // The result is whether done became true within 5 seconds.
  return wait_until(done, 5000);
}

std::wstring in_quotes(const std::wstring& text) {
  return L"\"" + text + L"\"";
}

bool is_folder(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The host's link that stands for a drive letter: dosdevices\x: beside
// dosdevices\c:, where Wine finds C: itself.
std::wstring drive_link(wchar_t letter) {
  // Takes the host path of C:\, such as /home/u/.wine/dosdevices/c:/, checks that it ends in /c:/,
  // and swaps in the letter, so D gives .../dosdevices/d:. Empty when the ending differs.
  const std::wstring c = host_path(L"C:\\");
  const std::wstring tail = L"/c:/";
  if (c.size() < tail.size() || c.compare(c.size() - tail.size(), tail.size(), tail) != 0) return std::wstring();
  return c.substr(0, c.size() - tail.size() + 1) + static_cast<wchar_t>(towlower(letter)) + L":";
}
}  // namespace

bool set_unix_immutable(const std::wstring& path, bool immutable) {
  const std::wstring name = host_path(path);
  // An empty host path means there is no host name for this path here.
  if (name.empty()) return false;
  // An immutable file cannot be opened for writing.
  return run_host_program(L"chattr", std::wstring(immutable ? L"+i " : L"-i ") + in_quotes(name), [&] {
    kit::UniqueHandle h(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    // Done when an open for writing fails while immutable is asked for, or succeeds while it is
    // cleared.
    return static_cast<bool>(h) != immutable;
  });
}

bool Links::make(const std::wstring& host_link, const std::wstring& target, const std::wstring& windows_link) {
  const std::wstring to = host_path(target);
  // Refused unless the target is a folder and the Windows path is not one yet.
  if (host_link.empty() || to.empty() || !is_folder(target) || is_folder(windows_link)) return false;
  // Taken away at the end even when it showed too late.
  made_.push_back({host_link, windows_link});
  // Done when the Windows path shows as a folder through the new link.
  return run_host_program(L"ln", L"-s " + in_quotes(to) + L" " + in_quotes(host_link),
                          [&] { return is_folder(windows_link); });
}

bool Links::folder(const std::wstring& link, const std::wstring& target) {
  return make(host_path(link), target, link);
}

bool Links::drive(wchar_t letter, const std::wstring& target) {
  return make(drive_link(letter), target, std::wstring(1, letter) + L":\\");
}

Links::~Links() {
  remove();
}

void Links::remove() {
  for (const Made& m : made_) {
    // Each link is removed with rm -f and waited on until its Windows path no longer resolves;
    // made_ is cleared whatever the outcome.
    run_host_program(L"rm", L"-f " + in_quotes(m.host),
                     [&] { return GetFileAttributesW(m.windows.c_str()) == INVALID_FILE_ATTRIBUTES; });
  }
  made_.clear();
}

std::vector<MessageBoxInfo> answering_boxes(const std::function<void()>& fn) {
  std::vector<MessageBoxInfo> boxes;
  std::atomic<bool> done{false};
  // boxes is filled only on the answerer thread and read only after the join.
  std::thread answerer([&] {
    while (!done) {
      // answer() waits until the box has gone, so none is counted twice.
      if (auto box = find_message_box(GetCurrentProcessId())) {
        boxes.push_back(*box);
        answer(*box, IDOK);
      }
      Sleep(5);
    }
  });
  // fn runs on the calling thread; a box that appears after done is set is not answered.
  fn();
  done = true;
  answerer.join();
  return boxes;
}

void set_class_default_value(const std::wstring& key, const std::wstring& value) {
  kit::RegKey k;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, k.out(), nullptr),
            ERROR_SUCCESS)
      << kit::narrow(key);
  // A null value name sets the key's default value; the size in bytes includes the terminating
  // null.
  ASSERT_EQ(RegSetValueExW(k.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

std::wstring class_default_value(const std::wstring& key) {
  wchar_t buf[1024] = {};
  // size is in bytes; a longer value, or a missing key or value, reads as <missing>.
  DWORD size = sizeof(buf);
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
    return L"<missing>";
  return buf;
}

void associate(const std::wstring& extension, const std::wstring& command) {
  // The type name is the extension behind a fixed prefix; the extension key names that type, and
  // the type's shell\open\command holds the command.
  const std::wstring type = L"OstrivelTest" + extension;
  set_class_default_value(extension, type);
  set_class_default_value(type + L"\\shell\\open\\command", command);
}

}  // namespace driver
