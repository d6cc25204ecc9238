// The layer over Win32: windows by name, nested loops, keys, radio groups,
// message boxes, seen from a driver thread as a test from outside would.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "driver/driver.h"
#include "kit/dialogs.h"
#include "kit/fs.h"
#include "kit/gui.h"
#include "kit/text.h"

namespace {

// Runs `drive` on a second thread while the calling thread runs the window.
// Whatever the driver leaves open (a failed assertion returns early) is
// closed afterwards, so that a failure never leaves the loop waiting.
BOOL CALLBACK close_if_ours(HWND w, LPARAM) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == GetCurrentProcessId() && !driver::name_of(w).empty()) PostMessageW(w, WM_CLOSE, 0, 0);
  return TRUE;
}

template <class F>
void drive_while(F&& drive, std::function<void()> run) {
  std::thread t([&] {
    drive();
    EnumWindows(close_if_ours, 0);
  });
  run();
  t.join();
}

class KitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::main_window_first = false;
    kit::set_main_release_action([] {});
  }
};

TEST_F(KitWindow, NamesAreFoundFromOutsideWithoutRegardToCase) {
  kit::WindowDef def;
  def.name = L"Sample";
  def.title = L"Sample window";
  def.width = 300;
  def.height = 200;
  HWND w = kit::define_window(def);
  kit::ControlDef button;
  button.name = L"Button_1";
  button.style = BS_PUSHBUTTON | WS_TABSTOP;
  button.row = 20;
  button.col = 30;
  button.width = 100;
  button.height = 28;
  button.text = L"&Ok";
  HWND b = kit::add_control(w, button);
  int clicks = 0;
  kit::on_click(b, [&] {
    ++clicks;
    kit::release(kit::event_window());
  });
  EXPECT_EQ(kit::find_control(L"SAMPLE", L"button_1"), b);
  drive_while(
      [&] {
        HWND found = driver::wait_window(GetCurrentProcessId(), L"sample");
        ASSERT_EQ(found, w);
        HWND ok = driver::control(found, L"BUTTON_1");
        ASSERT_EQ(ok, b);
        RECT rc = driver::client_rect_in_parent(ok);
        EXPECT_EQ(rc.left, 30);
        EXPECT_EQ(rc.top, 20);
        EXPECT_EQ(driver::text(ok), L"&Ok");
        driver::click(ok);
      },
      [&] { kit::activate(w); });
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(kit::is_alive(w));
  EXPECT_EQ(kit::find_window(L"Sample"), nullptr);
}

TEST_F(KitWindow, EscActsOnlyWhileItsWindowIsActive) {
  kit::WindowDef a;
  a.name = L"First";
  a.width = 200;
  a.height = 150;
  HWND first = kit::define_window(a);
  kit::WindowDef b = a;
  b.name = L"Second";
  b.x = 300;
  HWND second = kit::define_window(b);
  ShowWindow(second, SW_SHOW);
  int escapes = 0;
  kit::on_key(first, VK_ESCAPE, [&] {
    ++escapes;
    kit::release(first);
  });
  drive_while(
      [&] {
        ASSERT_TRUE(driver::wait_window(GetCurrentProcessId(), L"First"));
        driver::activate(second);
        ASSERT_TRUE(driver::wait_until([&] { return GetForegroundWindow() == second; }));
        driver::key(second, VK_ESCAPE);
        Sleep(200);
        EXPECT_EQ(escapes, 0);
        driver::activate(first);
        ASSERT_TRUE(driver::wait_until([&] { return GetForegroundWindow() == first; }));
        driver::key(first, VK_ESCAPE);
      },
      [&] { kit::activate(first); });
  EXPECT_EQ(escapes, 1);
  kit::release(second);
}

TEST_F(KitWindow, RadioGroupReportsItsValueAndChanges) {
  kit::WindowDef def;
  def.name = L"Radios";
  def.width = 300;
  def.height = 200;
  HWND w = kit::define_window(def);
  std::vector<int> changes;
  kit::add_radio_group(w, L"RadioGroup_1", {L"one", L"two", L"three"}, {10, 35, 60}, {10, 10, 10}, 200, 25,
                       kit::Font{}, 2, [&](int k) { changes.push_back(k); });
  EXPECT_EQ(kit::radio_value(w, L"radiogroup_1"), 2);
  drive_while(
      [&] {
        HWND found = driver::wait_window(GetCurrentProcessId(), L"Radios");
        ASSERT_EQ(driver::controls(found, L"RadioGroup_1").size(), 3u);
        driver::click(driver::control(found, L"RadioGroup_1", 3));
        ASSERT_TRUE(driver::wait_until([&] { return !changes.empty(); }));
        PostMessageW(found, WM_CLOSE, 0, 0);
      },
      [&] { kit::activate(w); });
  EXPECT_EQ(changes, std::vector<int>{3});
}

TEST_F(KitWindow, MessageBoxesAreSystemModalWithTheirTitles) {
  std::thread t([] {
    auto box = driver::wait_message_box(GetCurrentProcessId());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"Attention");
    EXPECT_EQ(box->text, L"Back?");
    EXPECT_TRUE(box->yes_no);
    driver::answer(*box, IDNO);
  });
  EXPECT_FALSE(kit::question_box(L"Back?", L"Attention"));
  t.join();
}

}  // namespace

namespace {

// One file by every spelling Windows hands out for it; another file, even
// a copy with the same bytes and name, is not it.
// Every place the layer gives a window keeps it inside the work area, as
// far as its size allows: a task bar of 40 pixels along the bottom, and one
// along the top.
TEST_F(KitWindow, WindowsArePlacedInsideTheWorkArea) {
  // The work area as it was, back whatever the test leaves.
  struct SavedWorkArea {
    RECT rect = {};
    ~SavedWorkArea() { SystemParametersInfoW(SPI_SETWORKAREA, 0, &rect, 0); }
  } saved;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &saved.rect, 0));
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  struct Place {
    const char* what;
    int height;  // of the window
    std::function<void(HWND)> place;
  };
  const Place places[] = {
      {"centred on the screen", h - 50, [](HWND window) { kit::center_on_screen(window); }},
      {"centred over a window", 200, [](HWND window) { kit::center_over(window, GetDesktopWindow()); }},
      {"moved past the bottom", 200, [h](HWND window) { kit::move_window(window, 10, kit::unscaled(h) - 100); }},
      {"taller than the work area", h, [](HWND window) { kit::center_on_screen(window); }},
  };
  for (const RECT work : {RECT{0, 0, w, h - 40}, RECT{0, 40, w, h}}) {
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, const_cast<RECT*>(&work), 0));
    for (const Place& p : places) {
      SCOPED_TRACE(std::string(p.what) + (work.top ? ", task bar at the top" : ", task bar at the bottom"));
      kit::WindowDef def;
      def.name = L"Placed";
      def.width = 300;
      def.height = kit::unscaled(p.height);
      HWND window = kit::define_window(def);
      p.place(window);
      const RECT rc = driver::outer_rect(window);
      EXPECT_GE(rc.top, work.top) << rc.top;
      if (rc.bottom - rc.top <= work.bottom - work.top) {
        EXPECT_LE(rc.bottom, work.bottom) << rc.bottom;
      }
      EXPECT_GE(rc.left, work.left);
      EXPECT_LE(rc.right, work.right);
      kit::release(window);
    }
  }
}

TEST(KitFiles, SameFileSeesThroughSpellings) {
  const std::wstring folder = driver::exe_folder() + L"\\same file Long Folder Name";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring file = folder + L"\\Program Name.exe", copy = driver::exe_folder() + L"\\Program Name.exe";
  driver::write_bytes(file, "x");
  driver::write_bytes(copy, "x");
  wchar_t short_name[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameW(file.c_str(), short_name, MAX_PATH), 0u);
  ASSERT_STRNE(short_name, file.c_str());
  const std::pair<std::wstring, bool> cases[] = {
      {kit::upper(file), true},
      {short_name, true},
      {L"\\\\?\\" + file, true},
      {folder + L"\\..\\same file Long Folder Name\\Program Name.exe", true},
      {copy, false},
      {folder + L"\\missing.exe", false},
      {L"", false},
  };
  EXPECT_FALSE(kit::same_file(L"", L"")) << "an empty name names no file";
  for (const auto& [spelling, same] : cases) EXPECT_EQ(kit::same_file(spelling, file), same) << kit::narrow(spelling);
  // A folder is never the same file, not even as itself.
  for (const std::wstring& spelling : {folder, folder + L"\\", kit::upper(folder)})
    EXPECT_FALSE(kit::same_file(spelling, folder)) << kit::narrow(spelling);
  DeleteFileW(file.c_str());
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(folder.c_str());
}

// A file not yet written is known by the nearest folder on its path that
// exists and the names below it, so every path to that folder leads to it:
// the folder's 8.3 name, another drive letter standing for it, a link to
// it, a "\\?\" path. A folder elsewhere that bears the same name is another
// place. Where no identity can be had (a drive that leads nowhere), the
// long full paths decide.
TEST(KitFiles, SamePlaceKnowsAFileNotYetWrittenByItsFolder) {
  const std::wstring base = driver::exe_folder() + L"\\same place";
  const std::wstring folder = base + L"\\Long Folder Name", twin = base + L"\\twin\\Long Folder Name";
  const std::wstring link = base + L"\\link", missing = folder + L"\\Missing Name.prg";
  for (const std::wstring& f : {base, folder, base + L"\\twin", twin}) CreateDirectoryW(f.c_str(), nullptr);
  driver::write_bytes(folder + L"\\present.prg", "x");
  driver::Links links;
  ASSERT_TRUE(links.drive(L'X', folder)) << "no drive letter X: to make";
  ASSERT_TRUE(links.folder(link, folder)) << "no link to make";
  wchar_t short_name[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameW(folder.c_str(), short_name, MAX_PATH), 0u);
  const std::wstring short_folder = short_name;
  ASSERT_FALSE(kit::equal_ignoring_case(short_folder, folder)) << "no short name to try";
  wchar_t nowhere = 0;
  for (wchar_t d = L'W'; d > L'D' && !nowhere; --d)
    if (GetFileAttributesW((std::wstring(1, d) + L":\\").c_str()) == INVALID_FILE_ATTRIBUTES) nowhere = d;
  ASSERT_NE(nowhere, 0) << "every drive letter is taken";
  const std::wstring lost = std::wstring(1, nowhere) + L":\\Lost Folder";
  const struct {
    const char* label;
    std::wstring a, b;
    bool same;
  } cases[] = {
      {"8.3 folder", short_folder + L"\\Missing Name.prg", missing, true},
      {"8.3 folder, another letter case", short_folder + L"\\MISSING NAME.PRG", missing, true},
      {"another drive letter", L"X:\\Missing Name.prg", missing, true},
      {"a link", link + L"\\Missing Name.prg", missing, true},
      {"\\\\?\\ path", L"\\\\?\\" + missing, missing, true},
      {"missing folders below", L"X:\\Missing Folder\\Missing Name.prg", link + L"\\missing folder\\missing name.prg",
       true},
      {"a folder by its own path", L"X:\\", short_folder + L"\\", true},
      {"a folder as a name, by its long spelling", short_folder, folder, true},
      {"a file that exists", L"X:\\present.prg", link + L"\\PRESENT.PRG", true},
      {"a folder of the same name elsewhere", twin + L"\\Missing Name.prg", missing, false},
      {"another name", L"X:\\Other Name.prg", missing, false},
      {"a folder deeper", L"X:\\Missing Folder\\Missing Name.prg", missing, false},
      {"a file that exists, and one not written", folder + L"\\present.prg", missing, false},
      {"no identity, another letter case", lost + L"\\x.prg", kit::upper(lost) + L"\\X.prg", true},
      {"no identity, another name", lost + L"\\x.prg", lost + L"\\y.prg", false},
      {"an empty name", L"", missing, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kit::same_place(c.a, c.b), c.same) << c.label << ": " << kit::narrow(c.a);
    EXPECT_EQ(kit::same_place(c.b, c.a), c.same) << c.label << ", turned round";
  }
  links.remove();
  DeleteFileW((folder + L"\\present.prg").c_str());
  for (const std::wstring& f : {twin, base + L"\\twin", folder, base}) RemoveDirectoryW(f.c_str());
}

// Every part of a path that exists in its long spelling, the rest as it
// stands: a file not yet written, in a folder given by its 8.3 name, shows
// by the folder's long spelling; nothing is looked for above a root.
TEST(KitFiles, ALongFullPathSpellsOutWhatExists) {
  const std::wstring folder = driver::exe_folder() + L"\\long path Long Folder Name";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring file = folder + L"\\Program Name.prg";
  driver::write_bytes(file, "x");
  wchar_t short_folder[MAX_PATH] = {}, short_file[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameW(folder.c_str(), short_folder, MAX_PATH), 0u);
  ASSERT_GT(GetShortPathNameW(file.c_str(), short_file, MAX_PATH), 0u);
  ASSERT_STRNE(short_folder, folder.c_str());
  const std::wstring s = short_folder;
  const std::pair<std::wstring, std::wstring> cases[] = {
      {short_file, file},
      {s + L"\\missing.prg", folder + L"\\missing.prg"},
      {s + L"\\Missing Folder\\sub\\missing.prg", folder + L"\\Missing Folder\\sub\\missing.prg"},
      {s + L"\\..\\long path Long Folder Name\\missing.prg", folder + L"\\missing.prg"},
      {L"C:\\Missing Root Folder\\x.prg", L"C:\\Missing Root Folder\\x.prg"},
      {L"\\\\nowhere\\share\\x.prg", L"\\\\nowhere\\share\\x.prg"},
  };
  for (const auto& [spelling, long_spelling] : cases)
    EXPECT_EQ(kit::long_full_path(spelling), long_spelling) << kit::narrow(spelling);
  DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
}

// An identity that a file system does not really give (an index of zero,
// as some network file systems report for every file) says nothing, so
// that the comparison falls back to the path.
TEST(KitFiles, AnIdentityOfZeroIsUnknown) {
  using Id = std::optional<kit::FileIdentity>;
  const struct {
    Id a, b;
    std::optional<bool> same;
  } cases[] = {
      {kit::FileIdentity{7, 42}, kit::FileIdentity{7, 42}, true},
      {kit::FileIdentity{7, 42}, kit::FileIdentity{7, 43}, false},
      {kit::FileIdentity{7, 42}, kit::FileIdentity{8, 42}, false},
      {kit::FileIdentity{7, 0}, kit::FileIdentity{7, 0}, std::nullopt},
      {kit::FileIdentity{0, 0}, kit::FileIdentity{0, 0}, std::nullopt},
      {kit::FileIdentity{7, 0}, kit::FileIdentity{7, 42}, std::nullopt},
      {kit::FileIdentity{7, 42}, kit::FileIdentity{7, 0}, std::nullopt},
      {kit::FileIdentity{7, 42}, std::nullopt, std::nullopt},
      {std::nullopt, kit::FileIdentity{7, 42}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::same_identity(c.a, c.b), c.same);
}

// A quoted argument comes back whole when a program splits its command
// line, backslashes at its end included.
TEST(KitFiles, AQuotedArgumentArrivesExactly) {
  for (const wchar_t* text :
       {L"C:\\Work\\demo.hbp", L"C:\\FQ\\", L"C:\\", L"sub\\\\", L"\\\\server\\share\\", L"C:\\My Demo\\", L""}) {
    int count = 0;
    const std::wstring line = L"program.exe " + kit::quoted_argument(text) + L" next";
    LPWSTR* args = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_TRUE(args);
    EXPECT_EQ(count, 3) << kit::narrow(line);
    if (count == 3) {
      EXPECT_EQ(std::wstring(args[1]), text) << kit::narrow(line);
      EXPECT_EQ(std::wstring(args[2]), L"next") << kit::narrow(line);
    }
    LocalFree(args);
  }
}

}  // namespace
