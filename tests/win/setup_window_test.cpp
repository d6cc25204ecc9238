// The setup window and the preferences window in-process: SETUP runs on
// the test's thread, a second thread drives the windows by their names as a
// user would, and what they show and change is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "discovery_fixture.h"
#include "driver/driver.h"
#include "kit/fs.h"
#include "kit/gui.h"
#include "kit/text.h"
#include "launcher/runtime.h"
#include "setup/setup.h"
#include "setup/template.h"
#include "setup_layouts.h"

namespace {

using namespace ostrivel;

// SETUP runs in this process, so every window and message box is looked up by this process id.
const DWORD kPid = GetCurrentProcessId();
// SetUp deletes the INI file and the template here before each test, so no test sees another's
// files.
const std::wstring kFolder = L"C:\\ostrivel-tests\\setup";
const std::wstring kExe = kFolder + L"\\Ostrivel.exe";
const std::wstring kTemplate = kFolder + L"\\Template.prg";

using setup_test::Box;
using setup_test::Want;

// Turns the control's rectangle in its parent's client area into a Box. For example, a rectangle
// of 20,10 to 280,206 gives {20, 10, 260, 196}, as Frame_1 of SetUp expects.
Box box_of(HWND control) {
  RECT rc = driver::client_rect_in_parent(control);
  return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

// Each control is looked up by name and radio option. The ASSERT ends the whole check at the first
// control missing. With widest set, the width may run from box.width to widest; it is then set to
// box.width, so the equality tests only the rest. Label_2, for example, may be 74 to 84 wide.
void expect_controls(HWND window, const std::vector<Want>& wants) {
  for (const Want& want : wants) {
    HWND c = driver::control(window, want.name, want.option);
    ASSERT_TRUE(c) << kit::narrow(want.name);
    Box box = box_of(c);
    if (want.widest) {
      EXPECT_GE(box.width, want.box.width) << kit::narrow(want.name);
      EXPECT_LE(box.width, want.widest) << kit::narrow(want.name);
      box.width = want.box.width;
    }
    EXPECT_EQ(box, want.box) << kit::narrow(want.name);
    if (want.text) {
      EXPECT_EQ(driver::text(c), want.text);
    }
  }
}

// Collects the tooltip windows whose owner is owner.
struct FindTooltips {
  HWND owner;
  std::vector<HWND> found;
};

// Always returns TRUE, so the enumeration visits every window of the thread. The class name is
// compared ignoring case.
BOOL CALLBACK take_if_its_tooltip(HWND h, LPARAM lp) {
  auto* f = reinterpret_cast<FindTooltips*>(lp);
  wchar_t cls[64] = {};
  GetClassNameW(h, cls, 64);
  if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0 && GetWindow(h, GW_OWNER) == f->owner) f->found.push_back(h);
  return TRUE;
}

// The tooltip text of a control, read from the window's tooltip control
// that holds its tool.
std::wstring tip(HWND window, HWND control) {
  // Enumerates the windows of the window's own thread, where SETUP runs, not the driving thread.
  FindTooltips f{window, {}};
  EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), take_if_its_tooltip, reinterpret_cast<LPARAM>(&f));
  for (HWND tooltip : f.found) {
    wchar_t text[1024] = {};
    TOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = window;
    // The tool is looked up with the control's handle as its id, so only tools registered by
    // handle are found.
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    ti.lpszText = text;
    // A tooltip that does not hold this tool answers false, and the next one is asked. An empty
    // string means no tooltip holds it, and the tests treat that as no tip.
    if (!SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti))) continue;
    // wParam gives the buffer size in characters, matching the 1024 of text.
    SendMessageW(tooltip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&ti));
    return text;
  }
  return std::wstring();
}

// The background a label paints with, asked of its window as Windows would.
COLORREF background(HWND window, HWND label) {
  // A memory DC stands in for the label's. The window's WM_CTLCOLORSTATIC handling sets the back
  // colour on it, and the message is sent across threads, so it is handled on SETUP's thread
  // before GetBkColor reads the colour.
  HDC dc = CreateCompatibleDC(nullptr);
  SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
  COLORREF c = GetBkColor(dc);
  DeleteDC(dc);
  return c;
}

HCURSOR minion() { return minion_cursor(); }
// The cursor of the label's window class; nullptr means the class sets none.
HCURSOR label_cursor(HWND label) { return reinterpret_cast<HCURSOR>(GetClassLongPtrW(label, GCLP_HCURSOR)); }

// The seven keys of an INI file in their order, as "key=value".
std::vector<std::wstring> ini_lines(const std::wstring& path) {
  const std::string bytes = driver::read_bytes(path);
  std::vector<std::wstring> out;
  if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return out;
  std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(L"\r\n", at);
    std::wstring line = text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    if (line.find(L'=') != std::wstring::npos) out.push_back(line);
    if (end == std::wstring::npos) break;
    at = end + 2;
  }
  return out;
}

class SetupWindows : public discovery_test::Machine {
 protected:
  void SetUp() override {
    kit::set_main_release_action([] {});
    kit::balloon_tooltips = true;
    kit::custom_tooltips = true;
    CreateDirectoryW(kFolder.c_str(), nullptr);
    // Clearing the attributes first lets DeleteFileW remove a template an earlier test left
    // read-only or hidden.
    DeleteFileW((kFolder + L"\\Ostrivel.ini").c_str());
    SetFileAttributesW(kTemplate.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(kTemplate.c_str());
    CCURPROGRAM = kExe;
    CINIFILE = kFolder + L"\\Ostrivel.ini";
    // An empty CAPP means no program is associated with ".hbp". The tests change these flags where
    // a case needs it.
    CAPP.clear();
    LDELTEMP = LUTF = true;
    LISINI = true;
    LISADMIN = LELEVATED = false;
    reset_settings_to_defaults();
  }

  // SETUP here; drive(SetUp) on a second thread; the window is closed after.
  void run(const std::function<void(HWND)>& drive) {
    kit::set_main_release_action([] {});  // also lets the next loop run after the last one ended
    // The lambda captures drive by reference; join below keeps it alive until the thread ends.
    std::thread t([&] {
      HWND w = driver::wait_window(kPid, L"SetUp");
      if (!w) {
        ADD_FAILURE() << "no SetUp window";
        return;
      }
      drive(w);
      // Posted, not sent, so the driving thread does not wait for the window. The close ends
      // SETUP's loop, and then join returns.
      if (IsWindow(w)) PostMessageW(w, WM_CLOSE, 0, 0);
    });
    // SETUP blocks this thread until the SetUp window is gone.
    SETUP();
    t.join();
  }
};

TEST_F(SetupWindows, SetupWindowAsBuilt) {
  CNEWIDE = L"C:\\Program Files\\Harbour MiniGUI Extended\\HMG.3.4.4 with a folder name too long to show";
  NOPTIDE = 3;
  run([&](HWND w) {
    EXPECT_EQ(driver::text(w), L" Application Setup");
    RECT rc = driver::outer_rect(w);
    EXPECT_EQ(rc.right - rc.left, 306);
    EXPECT_EQ(rc.bottom - rc.top, 422);
    // The window is centred on the screen with integer halving. On a 1024-wide screen, for
    // example, the left edge is (1024 - 306) / 2 = 359.
    EXPECT_EQ(rc.left, (GetSystemMetrics(SM_CXSCREEN) - 306) / 2);
    EXPECT_EQ(rc.top, (GetSystemMetrics(SM_CYSCREEN) - 422) / 2);
    EXPECT_EQ(driver::style(w) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_TRUE(driver::style(w) & WS_SYSMENU);
    expect_controls(w, setup_test::kSetupControls);
    // Both check boxes are multiline and centred, so their long captions wrap inside their
    // 230-wide boxes.
    for (const wchar_t* check : {L"Check_1", L"Check_2"})
      EXPECT_EQ(driver::style(driver::control(w, check)) & (BS_MULTILINE | BS_CENTER),
                static_cast<DWORD>(BS_MULTILINE | BS_CENTER));
    EXPECT_EQ(tip(w, driver::control(w, L"Button_1")), L"Saves configurations and finish application");
    EXPECT_EQ(tip(w, driver::control(w, L"Button_2")), L"Exit the program leaving any changes");

    // Option 3: the folder compacted, white, its tooltip and the animated cursor.
    HWND label = driver::control(w, L"Label_1");
    const std::wstring shown = driver::text(label);
    EXPECT_NE(shown.find(L"..."), std::wstring::npos) << kit::narrow(shown);
    // The label shows a shortened form of CNEWIDE, with an ellipsis, rather than the whole path.
    EXPECT_LT(shown.size(), CNEWIDE->size());
    EXPECT_TRUE(driver::is_checked(driver::control(w, L"RadioGroup_1", 3)));
    EXPECT_EQ(background(w, label), RGB(255, 255, 255));
    EXPECT_EQ(tip(w, label), L"Click here to change it");
    EXPECT_EQ(label_cursor(label), minion());

    // Option 1: grey, no tooltip, no cursor of its own; the text stays.
    driver::click(driver::control(w, L"RadioGroup_1", 1));
    // The click is handled on SETUP's thread, so the global is polled until it changes.
    ASSERT_TRUE(driver::wait_until([&] { return NOPTIDE == 1; }));
    EXPECT_EQ(background(w, label), RGB(212, 208, 200));
    EXPECT_EQ(tip(w, label), L"");
    EXPECT_EQ(label_cursor(label), nullptr);
    EXPECT_EQ(driver::text(label), shown);
    // A click on the grey label opens nothing.
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), STN_CLICKED), reinterpret_cast<LPARAM>(label));
    Sleep(100);
    EXPECT_FALSE(driver::find_window(kPid, L"HMG_Ver"));
    driver::click(driver::control(w, L"Button_2"));
  });
  // Quit writes no INI file and leaves AINITIAL at both false.
  EXPECT_FALSE(kit::any_entry_exists(CINIFILE));
  EXPECT_EQ(AINITIAL, (std::vector<bool>{false, false}));
}

TEST_F(SetupWindows, TooltipsOfTheCheckBoxes) {
  const std::wstring batch = driver::native_system_folder() + L"\\Ostrivel.bat";
  struct Case {
    const char* what;
    std::wstring capp;
    bool lhbp;
    std::string batch;  // empty: none
    std::wstring tip1, tip2;
  };
  const std::wstring other = driver::exe_folder() + L"\\record_args.exe";
  // Tooltips appear only for another program: an association with it gives Check_1 its tip, and a
  // batch file naming it gives Check_2 its tip. A batch file naming a missing program gives none.
  // Check_1 is ticked as LHBP says.
  const Case cases[] = {
      {"nothing associated", L"", false, "", L"", L""},
      {"this program", kExe, true, "", L"", L""},
      {"another program", other, false, "\"" + kit::narrow(other) + "\" \"%1\"",
       L"Other program is associated with HBP at\r\n" + other, L"Program already is working at everywhere (in PATH)"},
      {"batch naming a missing program", L"", false, "\"C:\\gone\\Ostrivel.exe\" \"%1\"", L"", L""},
  };
  for (const Case& c : cases) {
    CAPP = c.capp;
    LHBP = c.lhbp;
    // Each case starts from no batch file and runs a SETUP of its own.
    DeleteFileW(batch.c_str());
    if (!c.batch.empty()) driver::write_bytes(batch, c.batch);
    run([&](HWND w) {
      EXPECT_EQ(tip(w, driver::control(w, L"Check_1")), c.tip1) << c.what;
      EXPECT_EQ(tip(w, driver::control(w, L"Check_2")), c.tip2) << c.what;
      EXPECT_EQ(driver::is_checked(driver::control(w, L"Check_1")), c.lhbp) << c.what;
    });
  }
  DeleteFileW(batch.c_str());
}

TEST_F(SetupWindows, ShieldAtTheStart) {
  struct Case {
    bool elevated, ini, admin, shield;
  };
  // Read as {elevated, ini, admin, shield}: an elevated run with an INI file shows the shield, and
  // a run without an INI file shows it only for an administrator.
  const Case cases[] = {{true, true, false, true},
                        {false, true, true, false},
                        {false, false, true, true},
                        {false, false, false, false}};
  for (const Case& c : cases) {
    LELEVATED = c.elevated;
    LISINI = c.ini;
    LISADMIN = c.admin;
    run([&](HWND w) {
      EXPECT_EQ(kit::has_shield(driver::control(w, L"Button_1")), c.shield)
          << c.elevated << c.ini << c.admin;
    });
  }
}

TEST_F(SetupWindows, OptionOutsideTheRadioShowsTheDefault) {
  NOPTIDE = 0;
  run([&](HWND w) {
    // NOPTIDE 0 is no option of the group; the second is shown and written back to NOPTIDE.
    EXPECT_TRUE(driver::is_checked(driver::control(w, L"RadioGroup_1", 2)));
    EXPECT_EQ(NOPTIDE, 2);
  });
}

TEST_F(SetupWindows, ChangesMoveTheShieldWithAnIni) {
  run([&](HWND w) {
    HWND confirm = driver::control(w, L"Button_1");
    for (const wchar_t* name : {L"Check_1", L"Check_2"}) {
      HWND check = driver::control(w, name);
      driver::click(check);
      // Ticking a box adds the shield, and unticking it takes the shield off again. After both
      // boxes are toggled twice, AACTUAL equals AINITIAL again.
      EXPECT_TRUE(driver::wait_until([&] { return kit::has_shield(confirm); })) << kit::narrow(name);
      driver::click(check);
      EXPECT_TRUE(driver::wait_until([&] { return !kit::has_shield(confirm); })) << kit::narrow(name);
      EXPECT_TRUE(driver::is_enabled(confirm));
    }
    EXPECT_EQ(AACTUAL, AINITIAL);
  });
}

TEST_F(SetupWindows, FirstRunRule) {
  LISINI = false;
  LISADMIN = true;
  run([&](HWND w) {
    HWND confirm = driver::control(w, L"Button_1");
    // A first run (no INI file) as administrator starts with the shield on an enabled Confirm.
    EXPECT_TRUE(kit::has_shield(confirm));
    EXPECT_TRUE(driver::is_enabled(confirm));
    // Ticking Check_2 alone on a first run raises the system-modal box and leaves Confirm disabled
    // without its shield.
    driver::click(driver::control(w, L"Check_2"));
    auto box = driver::wait_message_box(kPid);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"");
    EXPECT_EQ(box->text,
              L"For the correct use of this application, you must be selected at least the first item of:\r\n\r\n"
              L"\"Set IDE for HBP extension file as associated program\"");
    EXPECT_TRUE(box->system_modal);
    driver::answer(*box, IDOK);
    EXPECT_TRUE(driver::wait_until([&] { return !driver::is_enabled(confirm); }));
    EXPECT_FALSE(kit::has_shield(confirm));
    // Ticking Check_1 enables Confirm and gives it the shield, without any box.
    driver::click(driver::control(w, L"Check_1"));
    EXPECT_TRUE(driver::wait_until([&] { return driver::is_enabled(confirm) && kit::has_shield(confirm); }));
    EXPECT_FALSE(driver::find_message_box(kPid));
    driver::click(driver::control(w, L"Check_2"));  // Check_1 ticked: no box, still enabled
    Sleep(100);
    EXPECT_FALSE(driver::find_message_box(kPid));
    EXPECT_TRUE(driver::is_enabled(confirm));
  });
  // No INI file: Confirm was never pressed.
  EXPECT_FALSE(kit::any_entry_exists(CINIFILE));
}

TEST_F(SetupWindows, OptionThreeWithoutFolderSavesNothing) {
  run([&](HWND w) {
    // With option 3 and no folder set, Confirm warns and leaves the window open, and no INI file
    // is written.
    driver::click(driver::control(w, L"RadioGroup_1", 3));
    driver::click(driver::control(w, L"Button_1"));
    auto box = driver::wait_message_box(kPid);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"Specific IDE, not found");
    EXPECT_EQ(box->text,
              L"You must inform where is the IDE been installed.\r\nIn order to make regular usage.\r\n\r\n"
              L"Please inform IDE folder name and confirm.");
    driver::answer(*box, IDOK);
    Sleep(50);
    EXPECT_TRUE(IsWindow(w));
  });
  EXPECT_FALSE(kit::any_entry_exists(CINIFILE));
}

TEST_F(SetupWindows, ConfirmWithoutChangesSavesAndEnds) {
  run([&](HWND w) {
    driver::click(driver::control(w, L"RadioGroup_1", 1));
    // With no box ticked there is nothing for the scripts to do. Confirm ends the window, writes
    // the seven keys and leaves no batch file.
    driver::click(driver::control(w, L"Button_1"));
    EXPECT_TRUE(driver::wait_gone(kPid, L"SetUp"));
  });
  EXPECT_EQ(ini_lines(CINIFILE),
            (std::vector<std::wstring>{L"IDE_Option=1", L"IDE_HMG_Version=", L"Compile_Mode=2", L"Set_for_HBP=F",
                                       L"Set_In_Path=F", L"Prg_Style=1", L"Create_Fmg=T"}));
  EXPECT_FALSE(kit::any_entry_exists(driver::native_system_folder() + L"\\Ostrivel.bat"));
}

TEST_F(SetupWindows, LabelPicksAFolderInTheInstallationWindow) {
  const std::wstring hmg = L"C:\\HMG.3.4.4 installed in a folder whose name is long";
  discovery_test::HmgFolder def;
  def.path = hmg;
  def.version = "HMG 3.4.4";
  // The fixture's discovery sees one installation, at hmg, so the grid below lists a single row.
  folder(def);
  CNEWIDE = L"C:\\Old";
  NOPTIDE = 3;
  run([&](HWND w) {
    HWND label = driver::control(w, L"Label_1");
    auto click_label = [&] {
      // Posted, not sent: the label's click opens HMG_Ver and runs its loop, and a sent message
      // would hold the driving thread until then.
      PostMessageW(w, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), STN_CLICKED), reinterpret_cast<LPARAM>(label));
    };
    // Left with Esc: the folder stays.
    click_label();
    HWND versions = driver::wait_window(kPid, L"HMG_Ver");
    ASSERT_TRUE(versions);
    // A second click opens no second window: it brings the open one forward.
    driver::activate(w);
    // The second click only brings the open HMG_Ver window forward, as the check of the active
    // window shows.
    click_label();
    EXPECT_TRUE(driver::wait_until([&] { return driver::active_window(w) == versions; }));
    driver::activate(versions);
    driver::key(versions, VK_ESCAPE);
    ASSERT_TRUE(driver::wait_gone(kPid, L"HMG_Ver"));
    EXPECT_EQ(CNEWIDE, std::optional<std::wstring>(L"C:\\Old"));
    EXPECT_EQ(driver::text(label), L"C:\\Old");
    // A pick: the folder, compacted in the label.
    click_label();
    versions = driver::wait_window(kPid, L"HMG_Ver");
    ASSERT_TRUE(versions);
    HWND grid = driver::control(versions, L"Grid_1");
    ASSERT_TRUE(driver::wait_until([&] { return driver::list_count(grid) == 1; }));
    SetForegroundWindow(versions);
    SetFocus(grid);
    // Enter on the grid's only row picks it. The path is compared ignoring case, and the label
    // shows a shortened form of it.
    driver::key(grid, VK_RETURN);
    ASSERT_TRUE(driver::wait_gone(kPid, L"HMG_Ver"));
    ASSERT_TRUE(driver::wait_until([&] { return CNEWIDE && kit::equal_ignoring_case(*CNEWIDE, hmg); }));
    const std::wstring shown = driver::text(label);
    EXPECT_NE(shown.find(L"..."), std::wstring::npos) << kit::narrow(shown);
    EXPECT_NE(shown, *CNEWIDE);
  });
}

TEST_F(SetupWindows, ConfirmRunsTheRealScriptsAndRetriesAFailure) {
  const std::wstring batch = driver::native_system_folder() + L"\\Ostrivel.bat";
  CopyFileW((driver::exe_folder() + L"\\Ostrivel.exe").c_str(), kExe.c_str(), FALSE);
  // A folder in the batch file's place: CreateAsAdmin.vbs fails.
  ASSERT_TRUE(CreateDirectoryW(batch.c_str(), nullptr));
  run([&](HWND w) {
    driver::click(driver::control(w, L"Check_1"));
    driver::click(driver::control(w, L"Check_2"));
    ASSERT_TRUE(driver::wait_until([&] { return LHBP && LINPATH; }));
    for (int attempt = 0; attempt < 2; ++attempt) {
      // The INI file is deleted before each Confirm, so its presence afterwards shows it was
      // written on that attempt, before the failing script.
      DeleteFileW(CINIFILE.c_str());
      driver::click(driver::control(w, L"Button_1"));
      // 20000 ms, since the script host really runs.
      auto box = driver::wait_message_box(kPid, 20000);
      ASSERT_TRUE(box);
      EXPECT_EQ(box->title, L"Execution of change without success");
      EXPECT_EQ(box->text, L"Please try again but this time ensure that execution be with administrator rights.");
      driver::answer(*box, IDOK);
      EXPECT_TRUE(IsWindow(w));
      EXPECT_EQ(ini_lines(CINIFILE).at(3), L"Set_for_HBP=T");
      EXPECT_EQ(ini_lines(CINIFILE).at(4), L"Set_In_Path=T");
    }
    // A failed attempt leaves AINITIAL at both false, so the next Confirm runs both scripts again.
    EXPECT_EQ(AINITIAL, (std::vector<bool>{false, false}));
    // The association step ran each time, whatever the batch file's gave.
    wchar_t buf[1024] = {};
    DWORD size = sizeof(buf);
    EXPECT_EQ(RegGetValueW(HKEY_CLASSES_ROOT, L"Harbour_Project\\shell\\open\\command", nullptr, RRF_RT_REG_SZ,
                           nullptr, buf, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(buf), L"\"" + kExe + L"\" \"%1\"");
    // With the folder gone, the third Confirm succeeds and the window ends.
    RemoveDirectoryW(batch.c_str());
    driver::click(driver::control(w, L"Button_1"));
    EXPECT_TRUE(driver::wait_gone(kPid, L"SetUp", 20000));
  });
  EXPECT_EQ(driver::read_bytes(batch), "\"" + kit::narrow(kExe) + "\" \"%~1\"");
  EXPECT_EQ(ini_lines(CINIFILE).size(), 7u);
  // Both helper scripts were deleted after they ran.
  EXPECT_FALSE(kit::any_entry_exists(kFolder + L"\\CreateAsAdmin.vbs"));
  EXPECT_FALSE(kit::any_entry_exists(kFolder + L"\\Harbour_Project.vbs"));
  DeleteFileW(batch.c_str());
}

// --- Preferences ----------------------------------------------------------------

class SetupPrefer : public SetupWindows {
 protected:
  // Opens the preferences from SetUp and hands Prefer to drive.
  void prefer(const std::function<void(HWND setup, HWND prefer)>& drive) {
    // Press &Preferences on SetUp, then hand both windows to drive. Waiting for Prefer to be gone
    // makes sure it has closed before run closes SetUp.
    run([&](HWND w) {
      driver::click(driver::control(w, L"Button_3"));
      HWND p = driver::wait_window(kPid, L"Prefer");
      if (!p) {
        ADD_FAILURE() << "no Prefer window";
        return;
      }
      drive(w, p);
      if (IsWindow(p)) PostMessageW(p, WM_CLOSE, 0, 0);
      driver::wait_gone(kPid, L"Prefer");
    });
  }
};

TEST_F(SetupPrefer, WindowAsBuiltOverTheSetup) {
  NOPTIDE = 1;
  prefer([&](HWND setup, HWND p) {
    EXPECT_EQ(driver::text(p), L"Preferences to generate files");
    RECT s = driver::outer_rect(setup), r = driver::outer_rect(p);
    // Prefer opens 152 right of and 86 below SetUp's outer corner, and SetUp stays disabled while
    // Prefer is open.
    EXPECT_EQ(r.left, s.left + 152);
    EXPECT_EQ(r.top, s.top + 86);
    EXPECT_EQ(r.right - r.left, 326);
    EXPECT_EQ(r.bottom - r.top, 350);
    EXPECT_EQ(driver::style(p) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_FALSE(driver::is_enabled(setup));
    expect_controls(p, setup_test::kPreferControls);
    // The label cursor is cleared while the window is shown...
    EXPECT_EQ(label_cursor(driver::control(p, L"Label_2")), nullptr);
    driver::click(driver::control(p, L"Button_5"));
    ASSERT_TRUE(driver::wait_gone(kPid, L"Prefer"));
    // ...and is the animated cursor after, whatever the setup's option.
    EXPECT_TRUE(driver::wait_until([&] { return driver::is_enabled(setup); }));
    // Even with option 1, where SetupWindowAsBuilt found no cursor on Label_1, the label has the
    // animated cursor after Prefer closes.
    EXPECT_EQ(label_cursor(driver::control(setup, L"Label_1")), minion());
  });
}

// The keyboard focus as a dialog keeps it: each window opens on its first
// tab stop, and the control whose press opened a window or a box has the
// focus again once that one closes.
TEST_F(SetupPrefer, TheFocusIsWhereADialogKeepsIt) {
  // Style 2 with a template on disk, so Prefer shows the Edit and Delete buttons.
  NOPTPRG = 2;
  driver::write_bytes(kTemplate, "* mine");
  run([&](HWND setup) {
    // Polls for up to 5000 ms, since focus moves on SETUP's thread.
    const auto focus_on = [](HWND window, HWND want) {
      return driver::wait_until([&] { return driver::focus(window) == want; }, 5000);
    };
    EXPECT_TRUE(focus_on(setup, driver::control(setup, L"RadioGroup_1", 2))) << "SetUp: its selected option";
    driver::click(driver::control(setup, L"Button_3"));
    HWND p = driver::wait_window(kPid, L"Prefer");
    ASSERT_TRUE(p);
    EXPECT_TRUE(focus_on(p, driver::control(p, L"RadioGroup_1", 2))) << "Prefer: its selected option";
    struct Press {
      const char* what;
      const wchar_t* button;
      const wchar_t* opens;  // a window, or null for a message box
      const wchar_t* first;  // the opened window's control with the focus
      const wchar_t* leave;  // its button that closes it
    };
    // Delete answered No keeps the template, so the Delete button stays shown for the focus check.
    const Press presses[] = {
        {"Edit", L"Button_2", L"InputBox", L"Edit_1", L"Button_2"},
        {"Delete, answered No", L"Button_3", nullptr, nullptr, nullptr},
    };
    for (const Press& press : presses) {
      SCOPED_TRACE(press.what);
      HWND button = driver::control(p, press.button);
      driver::click(button);
      if (press.opens) {
        HWND opened = driver::wait_window(kPid, press.opens);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(focus_on(opened, driver::control(opened, press.first)));
        driver::click(driver::control(opened, press.leave));
        ASSERT_TRUE(driver::wait_gone(kPid, press.opens));
      } else {
        const auto box = driver::wait_message_box(kPid);
        ASSERT_TRUE(box);
        // No: the template stays, and the focus must come back to Delete.
        driver::answer(*box, IDNO);
      }
      EXPECT_TRUE(focus_on(p, button)) << "the pressed button has the focus again";
    }
    driver::click(driver::control(p, L"Button_5"));
    ASSERT_TRUE(driver::wait_gone(kPid, L"Prefer"));
    EXPECT_TRUE(focus_on(setup, driver::control(setup, L"Button_3"))) << "SetUp: &Preferences again";
    // The installation window, opened by the folder label (which takes no
    // focus) and left with Esc: SetUp is active again, the option the
    // user picked last has the focus.
    HWND specific = driver::control(setup, L"RadioGroup_1", 3);
    // The click moves the focus to option 3, and the label, which takes no focus, then opens the
    // installation window.
    driver::click(specific);
    EXPECT_TRUE(focus_on(setup, specific));
    HWND label = driver::control(setup, L"Label_1");
    PostMessageW(setup, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), STN_CLICKED), reinterpret_cast<LPARAM>(label));
    HWND versions = driver::wait_window(kPid, L"HMG_Ver");
    ASSERT_TRUE(versions);
    EXPECT_TRUE(focus_on(versions, driver::control(versions, L"Grid_1")));
    driver::key(versions, VK_ESCAPE);
    ASSERT_TRUE(driver::wait_gone(kPid, L"HMG_Ver"));
    EXPECT_TRUE(driver::wait_until([&] { return driver::active_window(setup) == setup; })) << "SetUp is not active";
    EXPECT_TRUE(focus_on(setup, specific)) << "SetUp: the option picked last";
  });
}

TEST_F(SetupPrefer, StyleRowsFollowTheTemplateOnDisk) {
  LFMG = true;
  prefer([&](HWND, HWND p) {
    auto state = [&](const wchar_t* name) {
      HWND c = driver::control(p, name);
      return std::string(driver::is_visible(c) ? "shown" : "hidden") + (driver::is_enabled(c) ? "+on" : "+off");
    };
    // The row follows the template on disk. When it exists, Create is hidden and the Edit row
    // shown; otherwise the other way round. Both are enabled only for style 2. Check_1 is enabled
    // only for style 1, yet stays ticked.
    auto expect_row = [&](bool exists, int style) {
      const std::string tpl = style == 2 ? "+on" : "+off";
      EXPECT_EQ(state(L"Button_1"), (exists ? "hidden" : "shown") + tpl) << exists << style;
      for (const wchar_t* name : {L"Frame_2", L"Button_2", L"Label_1", L"Button_3"})
        EXPECT_EQ(state(name), (exists ? "shown" : "hidden") + tpl) << kit::narrow(name) << exists << style;
      EXPECT_EQ(driver::is_enabled(driver::control(p, L"Check_1")), style != 2);
      EXPECT_TRUE(driver::is_checked(driver::control(p, L"Check_1")));  // the tick stays
      EXPECT_EQ(NOPTPRG, style);
    };
    expect_row(false, 1);
    driver::click(driver::control(p, L"RadioGroup_1", 2));
    ASSERT_TRUE(driver::wait_until([&] { return NOPTPRG == 2; }));
    expect_row(false, 2);
    // Create writes default_template_text(true), after which the Edit row replaces Create.
    driver::click(driver::control(p, L"Button_1"));  // create
    ASSERT_TRUE(driver::wait_until([&] { return driver::is_visible(driver::control(p, L"Button_2")); }));
    expect_row(true, 2);
    EXPECT_EQ(driver::read_bytes(kTemplate), default_template_text(true));
    EXPECT_EQ(driver::read_bytes(kTemplate).size(), 262u);
    driver::click(driver::control(p, L"RadioGroup_1", 1));
    ASSERT_TRUE(driver::wait_until([&] { return NOPTPRG == 1; }));
    expect_row(true, 1);
    driver::click(driver::control(p, L"RadioGroup_2", 1));
    ASSERT_TRUE(driver::wait_until([&] { return NOPTMODE == 1; }));
    driver::click(driver::control(p, L"Button_5"));  // Cancel keeps the live changes
  });
  // NOPTMODE keeps the value set while Prefer was open, and Cancel writes no INI file.
  EXPECT_EQ(NOPTMODE, 1);
  EXPECT_FALSE(kit::any_entry_exists(CINIFILE));
}

TEST_F(SetupPrefer, HiddenTemplateCountsAsMissing) {
  driver::write_bytes(kTemplate, "hidden");
  // A hidden template counts as none: Create is shown and Edit hidden.
  SetFileAttributesW(kTemplate.c_str(), FILE_ATTRIBUTE_HIDDEN);
  NOPTPRG = 2;
  prefer([&](HWND, HWND p) {
    EXPECT_TRUE(driver::is_visible(driver::control(p, L"Button_1")));
    EXPECT_FALSE(driver::is_visible(driver::control(p, L"Button_2")));
  });
}

TEST_F(SetupPrefer, EditAndDeleteTheTemplate) {
  const std::string old = default_template_text(true);
  NOPTPRG = 2;
  driver::write_bytes(kTemplate, old);
  // What each way of leaving the input box writes.
  struct Case {
    const char* what;
    std::function<void(HWND box, HWND edit)> leave;
    std::string written;
  };
  auto type = [](HWND edit, const wchar_t* text) { SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); };
  // The cases run in order on one template. Cancel, Esc, closing the box and a blank answer all
  // leave the file as it was. Ok writes the box's leading U+FEFF as the UTF-8 mark EF BB BF,
  // followed by the text. Ctrl+W also saves the box's text.
  const Case cases[] = {
      {"cancel", [](HWND box, HWND) { driver::click(driver::control(box, L"Button_2")); }, old},
      {"esc", [](HWND box, HWND) { driver::key(box, VK_ESCAPE); }, old},
      {"close box", [](HWND box, HWND) { PostMessageW(box, WM_CLOSE, 0, 0); }, old},
      {"blank answer",
       [&](HWND box, HWND edit) {
         type(edit, L" \r\n\t");
         driver::click(driver::control(box, L"Button_1"));
       },
       old},
      {"ok",
       [&](HWND box, HWND edit) {
         type(edit, L"\xFEFF* <HbpFile>\r\nReturn Nil");
         driver::click(driver::control(box, L"Button_1"));
       },
       "\xEF\xBB\xBF* <HbpFile>\r\nReturn Nil"},
      {"only the BOM, by Ctrl+W",
       [&](HWND, HWND edit) {
         type(edit, L"\xFEFF");
         // What Ctrl+W leaves once translated: the control character 23.
         PostMessageW(edit, WM_CHAR, 0x17, 1);
         // The box closes on Ctrl+W by itself, so the case waits here.
         driver::wait_gone(kPid, L"InputBox");
       },
       "\xEF\xBB\xBF"},
  };
  prefer([&](HWND, HWND p) {
    std::string current = old;
    for (const Case& c : cases) {
      driver::click(driver::control(p, L"Button_2"));
      HWND box = driver::wait_window(kPid, L"InputBox");
      ASSERT_TRUE(box) << c.what;
      HWND edit = driver::control(box, L"Edit_1");
      EXPECT_EQ(driver::text(box), L"Template file for PRG generation");
      RECT r = driver::outer_rect(box), pr = driver::outer_rect(p);
      EXPECT_EQ(r.right - r.left, 600);
      // The box is centred over Prefer horizontally, with midpoints rounded down.
      EXPECT_EQ((r.left + r.right) / 2, (pr.left + pr.right) / 2);
      EXPECT_EQ(box_of(edit).width, 570);
      EXPECT_EQ(box_of(edit).height, 176);
      EXPECT_EQ(driver::text(edit), kit::widen(current)) << c.what;
      EXPECT_FALSE(driver::is_enabled(p));
      driver::activate(box);
      c.leave(box, edit);
      ASSERT_TRUE(driver::wait_gone(kPid, L"InputBox")) << c.what;
      EXPECT_TRUE(driver::wait_until([&] { return driver::read_bytes(kTemplate) == c.written; })) << c.what;
      // The next case's box must show what this case left on disk.
      current = driver::read_bytes(kTemplate);
    }
    // A save leaves no temporary file beside the template.
    EXPECT_FALSE(kit::any_entry_exists(kTemplate + L".new"));
    // Delete: No keeps it, Yes removes it and brings back "Create".
    for (int answer : {IDNO, IDYES}) {
      // No keeps the file; Yes deletes it and brings back Create.
      driver::click(driver::control(p, L"Button_3"));
      auto q = driver::wait_message_box(kPid);
      ASSERT_TRUE(q);
      EXPECT_EQ(q->title, L"Found: Template.prg");
      EXPECT_EQ(q->text, L"Are you sure to delete file ?");
      EXPECT_TRUE(q->yes_no);
      driver::answer(*q, answer);
      EXPECT_TRUE(driver::wait_until([&] { return kit::file_exists(kTemplate) == (answer == IDNO); }));
    }
    EXPECT_TRUE(driver::wait_until([&] { return driver::is_visible(driver::control(p, L"Button_1")); }));
  });
}

// Edit on the template as it stands; the box is handed to `in_box`, which
// leaves it. Returns once the action has gone on to a message box or to its
// end: a message sent to Prefer is handled only by the next message loop of
// its thread, which is either a box's or Prefer's own.
void edit_template(HWND prefer, const std::function<void(HWND box, HWND edit)>& in_box) {
  driver::click(driver::control(prefer, L"Button_2"));
  HWND box = driver::wait_window(kPid, L"InputBox");
  if (!box) {
    ADD_FAILURE() << "no InputBox";
    return;
  }
  in_box(box, driver::control(box, L"Edit_1"));
  EXPECT_TRUE(driver::wait_gone(kPid, L"InputBox"));
  DWORD_PTR ignored = 0;
  // The WM_NULL comes back only once Prefer's thread pumps messages again, as the comment above
  // says. 10000 ms caps the wait, and the result is ignored.
  SendMessageTimeoutW(prefer, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

void set_text(HWND edit, const std::wstring& text) {
  // WM_SETTEXT replaces the whole text of the edit control at once.
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Each encoding that Windows editors save shows its letters in the box,
// and a line added there is written back in the same encoding.
TEST_F(SetupPrefer, ATemplateIsEditedInItsOwnEncoding) {
  NOPTPRG = 2;
  driver::write_bytes(kTemplate, "* there when the window opens: Edit is shown");
  struct Case {
    const char* what;
    std::string bytes;
    std::wstring shown;
    std::string written;  // after "\r\nReturn Nil" is added
  };
  // Each case rewrites the template, shows its letters, and gets the same encoding back with the
  // added line. For UTF-16BE each character's high byte comes first, so CR is 00 0D. With a UTF-8
  // mark the box shows U+FEFF first.
  const Case cases[] = {
      {"ansi", "* Caf\xE9 <HbpFile>", L"* Caf\x00E9 <HbpFile>", "* Caf\xE9 <HbpFile>\r\nReturn Nil"},
      {"utf-16le", std::string("\xFF\xFE*\0 \0\x16\x04", 8), L"* \x0416",
       std::string("\xFF\xFE*\0 \0\x16\x04\r\0\n\0R\0e\0t\0u\0r\0n\0 \0N\0i\0l\0", 32)},
      {"utf-16be", std::string("\xFE\xFF\0*\0 \x04\x16", 8), L"* \x0416",
       std::string("\xFE\xFF\0*\0 \x04\x16\0\r\0\n\0R\0e\0t\0u\0r\0n\0 \0N\0i\0l", 32)},
      {"utf-8 bom", "\xEF\xBB\xBF* A\xC3\xA7\xC3\xA3o", L"\xFEFF* A\x00E7\x00E3o",
       "\xEF\xBB\xBF* A\xC3\xA7\xC3\xA3o\r\nReturn Nil"},
  };
  prefer([&](HWND, HWND p) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      driver::write_bytes(kTemplate, c.bytes);
      edit_template(p, [&](HWND box, HWND edit) {
        EXPECT_EQ(driver::text(edit), c.shown);
        set_text(edit, c.shown + L"\r\nReturn Nil");
        driver::click(driver::control(box, L"Button_1"));
      });
      // A save that keeps the encoding raises no message box.
      EXPECT_FALSE(driver::find_message_box(kPid));
      EXPECT_EQ(driver::read_bytes(kTemplate), c.written);
    }
  });
}

// A template that the box cannot show whole (a NUL in it, in UTF-8 or in
// the ANSI code page, UTF-16 without a byte-order mark, a byte that is no
// UTF-8 after its mark) is not offered for editing: a box says why, and
// the file keeps its bytes.
TEST_F(SetupPrefer, ATemplateTheBoxCannotShowWholeIsLeftAsItIs) {
  NOPTPRG = 2;
  std::string utf16_without_mark;
  // Pairs each character of the default template with a NUL: UTF-16LE text without a byte-order
  // mark.
  for (const char c : default_template_text(false)) utf16_without_mark += std::string{c, '\0'};
  // In order: a NUL in UTF-8 text, a NUL after an ANSI letter, UTF-16 without a mark, and a 0xFF
  // byte after the UTF-8 mark.
  const std::string cases[] = {
      std::string("* Main\r\n\0* after the NUL\r\nReturn Nil", 38),
      std::string("* Caf\xE9\0tail", 11),
      utf16_without_mark,
      "\xEF\xBB\xBF* A\xC3\xA7\xC3\xA3o \xFF",
  };
  driver::write_bytes(kTemplate, "* there when the window opens: Edit is shown");
  prefer([&](HWND, HWND p) {
    for (const std::string& bytes : cases) {
      SCOPED_TRACE(bytes.substr(0, 8));
      driver::write_bytes(kTemplate, bytes);
      driver::click(driver::control(p, L"Button_2"));
      const auto message = driver::wait_message_box(kPid);
      ASSERT_TRUE(message);
      // Only the message box opens; no input box is offered.
      EXPECT_FALSE(driver::find_window(kPid, L"InputBox"));
      EXPECT_EQ(message->title, L"Template file for PRG generation");
      EXPECT_EQ(message->text,
                L"The template cannot be edited here, so it is left as it is:\r\n" + kTemplate +
                    L"\r\n\r\nIt holds a NUL, or bytes that are no text in its encoding (such as UTF-16 without a "
                    L"byte-order mark), which the edit box cannot show; an edit would lose them.");
      driver::answer(*message, IDOK);
      // Prefer is enabled again after the message, and the file keeps every byte.
      EXPECT_TRUE(driver::wait_until([&] { return driver::is_enabled(p); }));
      EXPECT_EQ(driver::read_bytes(kTemplate), bytes);
    }
  });
}

// The save writes a new file of its own beside the template: a user's file
// that bears the name it would take first (an ordinary, writable one), and
// a folder that bears the next, are left as they are, and nothing else is
// left behind.
TEST_F(SetupPrefer, TheSaveTouchesNothingBesideTheTemplate) {
  NOPTPRG = 2;
  driver::write_bytes(kTemplate, "* mine");
  // The user's file takes the name ".new" and the folder takes ".new2"; the save goes past both
  // and leaves them alone.
  const std::wstring theirs = kTemplate + L".new", folder = kTemplate + L".new2";
  driver::write_bytes(theirs, "* their own file");
  CreateDirectoryW(folder.c_str(), nullptr);
  const auto names = [] {
    std::vector<std::wstring> out;
    for (const kit::Entry& e : kit::list(kFolder + L"\\*")) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
  };
  // Sorted names before and after must match, so the save leaves no file of its own behind.
  const std::vector<std::wstring> before = names();
  prefer([&](HWND, HWND p) {
    edit_template(p, [&](HWND box, HWND edit) {
      set_text(edit, L"* edited");
      driver::click(driver::control(box, L"Button_1"));
    });
    EXPECT_FALSE(driver::find_message_box(kPid));
  });
  EXPECT_EQ(driver::read_bytes(kTemplate), "* edited");
  // The rewritten template is not left read-only.
  EXPECT_EQ(GetFileAttributesW(kTemplate.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(driver::read_bytes(theirs), "* their own file");
  EXPECT_TRUE(kit::folder_exists(folder));
  EXPECT_EQ(names(), before);
  DeleteFileW(theirs.c_str());
  RemoveDirectoryW(folder.c_str());
}

// While the box is open another editor saves the template. Leaving the box
// without a change keeps what that editor saved.
TEST_F(SetupPrefer, WhatAnotherEditorSavedMeanwhileStays) {
  NOPTPRG = 2;
  driver::write_bytes(kTemplate, "* mine");
  prefer([&](HWND, HWND p) {
    for (const char* way : {"cancel", "ok unchanged"}) {
      SCOPED_TRACE(way);
      const std::string theirs = std::string("* saved elsewhere, ") + way;
      // The other editor writes while the box is open, after the template was read. Cancel and an
      // unchanged Ok both leave that editor's text in place.
      edit_template(p, [&](HWND box, HWND) {
        driver::write_bytes(kTemplate, theirs);
        driver::click(driver::control(box, std::string(way) == "cancel" ? L"Button_2" : L"Button_1"));
      });
      EXPECT_EQ(driver::read_bytes(kTemplate), theirs);
    }
  });
}

// A save that fails says so, and the template stays as it was.
TEST_F(SetupPrefer, ASaveThatFailsIsReported) {
  NOPTPRG = 2;
  driver::write_bytes(kTemplate, "* mine");
  prefer([&](HWND, HWND p) {
    kit::UniqueHandle held;
    edit_template(p, [&](HWND box, HWND edit) {
      // Held by another program while the box is open, after the template was read.
      held.reset(CreateFileW(kTemplate.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
      EXPECT_TRUE(held);
      set_text(edit, L"* edited");
      driver::click(driver::control(box, L"Button_1"));
    });
    const auto message = driver::wait_message_box(kPid);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->title, L"Template file for PRG generation");
    // rfind at 0 returns 0 only when the text starts with this prefix; the reason that follows it
    // is not checked.
    EXPECT_EQ(message->text.rfind(L"The file " + kTemplate + L" could not be written.\r\n\r\n", 0), 0u)
        << kit::narrow(message->text);
    driver::answer(*message, IDOK);
    held.reset();
    // The failed save leaves the old text and no ".new" file.
    EXPECT_EQ(driver::read_bytes(kTemplate), "* mine");
    EXPECT_FALSE(kit::any_entry_exists(kTemplate + L".new"));
  });
}

// "Create Template for PRG file" is offered while a hidden Template.prg or a
// folder of that name stands there, but never replaces it: it says so.
TEST_F(SetupPrefer, CreateNeverReplacesWhatStandsThere) {
  NOPTPRG = 2;
  struct Case {
    const char* what;
    bool folder;
    const wchar_t* reason;
  };
  // In both cases Create stays offered, and its message names the file and the reason. Afterwards
  // the hidden file keeps its bytes and its attribute, and the folder stays.
  const Case cases[] = {
      {"hidden file", false, L"A hidden or system file of that name is in the way."},
      {"folder", true, L"A folder of that name is in the way."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.folder) {
      CreateDirectoryW(kTemplate.c_str(), nullptr);
    } else {
      driver::write_bytes(kTemplate, "* my hidden text");
      SetFileAttributesW(kTemplate.c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    prefer([&](HWND, HWND p) {
      driver::click(driver::control(p, L"Button_1"));
      const auto message = driver::wait_message_box(kPid);
      ASSERT_TRUE(message);
      EXPECT_EQ(message->title, L"Template file for PRG generation");
      EXPECT_EQ(message->text, L"The file " + kTemplate + L" could not be written.\r\n\r\n" + c.reason);
      driver::answer(*message, IDOK);
      EXPECT_TRUE(driver::wait_until([&] { return driver::is_enabled(p); }));
      EXPECT_TRUE(driver::is_visible(driver::control(p, L"Button_1")));
    });
    if (c.folder) {
      EXPECT_TRUE(kit::folder_exists(kTemplate));
      RemoveDirectoryW(kTemplate.c_str());
    } else {
      EXPECT_EQ(driver::read_bytes(kTemplate), "* my hidden text");
      EXPECT_NE(GetFileAttributesW(kTemplate.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
      SetFileAttributesW(kTemplate.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(kTemplate.c_str());
    }
  }
}

TEST_F(SetupPrefer, OkOnAFirstRunWritesAllSevenKeys) {
  LISINI = false;
  LISADMIN = true;
  // A NOPTPRG of 0 shows as style 2. A NOPTMODE between the options shows as the second, and both
  // are saved as 2.
  NOPTPRG = 0;  // read from a file without Prg_Style: shown as the template style
  NOPTMODE = 2.5;
  prefer([&](HWND, HWND p) {
    EXPECT_TRUE(driver::is_checked(driver::control(p, L"RadioGroup_1", 2)));
    EXPECT_TRUE(driver::is_checked(driver::control(p, L"RadioGroup_2", 2)));
    // The form file's box is for the other style: there and back.
    for (int style : {1, 2}) {
      driver::click(driver::control(p, L"RadioGroup_1", style));
      ASSERT_TRUE(driver::wait_until([&] { return NOPTPRG == style; }));
      // Check_1 is enabled only while style 1 is picked, so the form file's box is unticked there
      // before going back to style 2.
      if (style == 1) {
        driver::click(driver::control(p, L"Check_1"));
        ASSERT_TRUE(driver::wait_until([&] { return !LFMG; }));
      }
    }
    // Ok on a first run writes all seven keys, style 2 with the form file off, although the INI
    // file did not exist.
    driver::click(driver::control(p, L"Button_4"));
    ASSERT_TRUE(driver::wait_gone(kPid, L"Prefer"));
  });
  EXPECT_EQ(ini_lines(CINIFILE),
            (std::vector<std::wstring>{L"IDE_Option=2", L"IDE_HMG_Version=", L"Compile_Mode=2", L"Set_for_HBP=F",
                                       L"Set_In_Path=F", L"Prg_Style=2", L"Create_Fmg=F"}));
}

}  // namespace
