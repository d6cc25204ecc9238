// The test driver: finds the system's windows and controls by their names
// (in this process or in another one), clicks, types, reads texts, lists and
// message boxes, and starts and ends processes. Used by window tests (from a
// second thread of the test process) and by whole-program tests.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kit/win.h"

namespace driver {

// --- processes ---------------------------------------------------------------
class Process {
 public:
  Process() = default;
  Process(HANDLE process, DWORD pid) : h_(process), pid_(pid) {}
  ~Process();  // ends the process by its id when it still runs
  Process(Process&& o) noexcept;
  Process& operator=(Process&& o) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  DWORD pid() const { return pid_; }
  HANDLE handle() const { return h_; }
  // The whole exit code, or nullopt on time-out.
  std::optional<DWORD> wait(int timeout_ms = 15000);
  bool running() const;

 private:
  HANDLE h_ = nullptr;
  DWORD pid_ = 0;
};

// Starts exe with a command line of "exe" + " " + args; cwd empty: ours.
Process start(const std::wstring& exe, const std::wstring& args, const std::wstring& cwd = L"");
// Exactly this command line.
Process start_raw(const std::wstring& exe, const std::wstring& command_line, const std::wstring& cwd = L"");

// Starts exe (as start() does) under a debugger of this process that
// follows every process it leads to, however started: its children, theirs
// and so on, through the shell, a batch file or any other launcher. So a
// test sees which programs a run started, even those that ended at once.
class TracedRun {
 public:
  TracedRun(const std::wstring& exe, const std::wstring& args, const std::wstring& cwd = L"");
  ~TracedRun();  // ends whatever still runs
  TracedRun(const TracedRun&) = delete;
  TracedRun& operator=(const TracedRun&) = delete;
  // Until every process of the run has ended; false on time-out.
  bool wait(int timeout_ms);
  // How many processes were started from a program of that file name
  // ("Ostrivel.exe"), letter case aside; the first one counts.
  size_t started(const std::wstring& name) const;
  std::optional<DWORD> exit_code() const;    // of the first process

 private:
  void trace(std::wstring exe, std::wstring command_line, std::wstring cwd);
  mutable std::mutex mutex_;
  std::vector<std::wstring> images_;
  std::optional<DWORD> exit_code_;
  std::atomic<bool> stop_{false}, ended_{false};
  std::thread thread_;  // last: it runs on everything above
};

// --- windows by name ---------------------------------------------------------
// A visible top-level window of the system with that name (pid 0: any process).
HWND find_window(DWORD pid, const std::wstring& name);
HWND wait_window(DWORD pid, const std::wstring& name, int timeout_ms = 10000);
// Waits until no window of that name exists any more.
bool wait_gone(DWORD pid, const std::wstring& name, int timeout_ms = 10000);
// Control of a window by name; option selects the k-th option of a radio group.
HWND control(HWND window, const std::wstring& name, int option = 0);
std::vector<HWND> controls(HWND window, const std::wstring& name);
std::wstring name_of(HWND hwnd);

std::wstring text(HWND hwnd);
bool is_checked(HWND button);
bool is_enabled(HWND hwnd);
bool is_visible(HWND hwnd);
RECT outer_rect(HWND hwnd);  // screen coordinates
// Position and size of a control in its window's client area.
RECT client_rect_in_parent(HWND control);
DWORD style(HWND hwnd);
DWORD ex_style(HWND hwnd);

// Input. click() presses a button (BM_CLICK); key() sends a key to the
// window with the keyboard focus in the target's thread.
void click(HWND button);
// Waits until the thread of a button has dispatched every message posted to
// it before this call (the button, any one of that thread's, shows nothing
// afterwards); false on time-out.
bool wait_posted_taken(HWND marker, int timeout_ms = 30000);
void double_click(HWND hwnd, int x, int y);
void key(HWND window, UINT vk);
// The active window of the thread that runs this window (null: none).
HWND active_window(HWND window);
// The window with the keyboard focus in the thread that runs this window.
HWND focus(HWND window);
// Makes the window the active one and waits until its thread sees it so.
void activate(HWND window);

// --- message boxes -------------------------------------------------------------
struct MessageBoxInfo {
  HWND hwnd = nullptr;
  std::wstring title;
  std::wstring text;
  bool yes_no = false;  // Yes and No buttons rather than OK
  bool system_modal = false;
};
std::optional<MessageBoxInfo> find_message_box(DWORD pid);
std::optional<MessageBoxInfo> wait_message_box(DWORD pid, int timeout_ms = 10000);
// How many message boxes of the process are shown.
size_t message_box_count(DWORD pid);
// Presses a button of the box: IDOK, IDYES or IDNO.
void answer(const MessageBoxInfo& box, int button);

// --- list views (also in another process) --------------------------------------
int list_count(HWND list);
std::wstring list_text(HWND list, int row, int column);
int list_selected(HWND list);  // -1 when none
int list_column_width(HWND list, int column);

// Polls until cond() is true; false on time-out.
bool wait_until(const std::function<bool()>& cond, int timeout_ms = 10000);

// --- files -------------------------------------------------------------------
std::string read_bytes(const std::wstring& path);
void write_bytes(const std::wstring& path, const std::string& bytes);
std::wstring exe_folder();  // folder of the running test program
// The machine's own System32, where a command prompt of the machine's width
// finds Ostrivel.bat: the system folder itself, or, for a 32-bit test
// program on 64-bit Windows (whose System32 is SysWOW64), "Sysnative".
std::wstring native_system_folder();
// True in a 32-bit process on 64-bit Windows.
bool is_wow64();
// Sets or clears the Linux immutable attribute of a file (chattr, run
// through Wine), for a file the file system refuses to change or delete
// while Windows calls still report success. False when it cannot be done
// here (no chattr, or no right to use it).
bool set_unix_immutable(const std::wstring& path, bool immutable);
// Other paths to one folder, made on the host's side as Wine reads them
// (its own symbolic links and "subst" make nothing), and taken away again,
// only the links, when this ends. Each is false when it cannot be made here.
class Links {
 public:
  Links() = default;
  ~Links();
  Links(const Links&) = delete;
  Links& operator=(const Links&) = delete;
  // `link`, in a folder that exists, becomes a host symbolic link to the
  // folder `target`, as a junction would be.
  bool folder(const std::wstring& link, const std::wstring& target);
  // The drive `letter`, which must be free, stands for the folder `target`,
  // as subst would make it: a link in the prefix's dosdevices.
  bool drive(wchar_t letter, const std::wstring& target);
  // Takes every link away now.
  void remove();

 private:
  bool make(const std::wstring& host_link, const std::wstring& target, const std::wstring& windows_link);
  struct Made {
    std::wstring host, windows;
  };
  std::vector<Made> made_;
};

// Runs fn on this thread while a second thread answers every message box
// of this process with OK; the boxes in the order they came.
std::vector<MessageBoxInfo> answering_boxes(const std::function<void()>& fn);

// --- registry ------------------------------------------------------------------
// Files of `extension` (".hbp") open with `command` ("\"C:\x.exe\" \"%1\"").
// Written to HKEY_CLASSES_ROOT, which Wine's association queries read.
void associate(const std::wstring& extension, const std::wstring& command);
// The default value (REG_SZ) of a key under HKEY_CLASSES_ROOT, or
// "<missing>"; and setting it, the key made where it is missing.
std::wstring class_default_value(const std::wstring& key);
void set_class_default_value(const std::wstring& key, const std::wstring& value);

}  // namespace driver
