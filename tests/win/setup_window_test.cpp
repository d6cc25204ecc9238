// The setup window and the preferences window in-process: SETUP runs on
// the test's thread, a second thread drives the windows by their names as a
// user would, and what they show and change is checked.
#include <gtest/gtest.h>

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

namespace {

using namespace ostrivel;

const DWORD kPid = GetCurrentProcessId();
const std::wstring kFolder = L"C:\\ostrivel-tests\\setup";
const std::wstring kExe = kFolder + L"\\Ostrivel.exe";
const std::wstring kTemplate = kFolder + L"\\Template.prg";

struct Box {
  int left, top, width, height;
};
Box box_of(HWND control) {
  RECT rc = driver::client_rect_in_parent(control);
  return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}
bool operator==(const Box& a, const Box& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}
std::ostream& operator<<(std::ostream& o, const Box& b) {
  return o << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

// The tooltip text of a control, read from the window's tooltip control.
std::wstring tip(HWND window, HWND control) {
  struct Find {
    HWND owner, found = nullptr;
  } f{window};
  EnumThreadWindows(
      GetWindowThreadProcessId(window, nullptr),
      [](HWND h, LPARAM lp) -> BOOL {
        auto* f = reinterpret_cast<Find*>(lp);
        wchar_t cls[64] = {};
        GetClassNameW(h, cls, 64);
        if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0 && GetWindow(h, GW_OWNER) == f->owner) f->found = h;
        return f->found == nullptr;
      },
      reinterpret_cast<LPARAM>(&f));
  if (!f.found) return std::wstring();
  wchar_t text[1024] = {};
  TOOLINFOW ti = {};
  ti.cbSize = sizeof(ti);
  ti.hwnd = window;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  ti.lpszText = text;
  SendMessageW(f.found, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&ti));
  return text;
}

// The background a label paints with, asked of its window as Windows would.
COLORREF background(HWND window, HWND label) {
  HDC dc = CreateCompatibleDC(nullptr);
  SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
  COLORREF c = GetBkColor(dc);
  DeleteDC(dc);
  return c;
}

HCURSOR minion() { return minion_cursor(); }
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
    DeleteFileW((kFolder + L"\\Ostrivel.ini").c_str());
    SetFileAttributesW(kTemplate.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(kTemplate.c_str());
    CCURPROGRAM = kExe;
    CINIFILE = kFolder + L"\\Ostrivel.ini";
    CAPP.clear();
    LDELTEMP = LUTF = true;
    LISINI = true;
    LISADMIN = LELEVATED = false;
    reset_settings_to_defaults();
  }

  // SETUP here; drive(SetUp) on a second thread; the window is closed after.
  void run(const std::function<void(HWND)>& drive) {
    kit::set_main_release_action([] {});  // also lets the next loop run after the last one ended
    std::thread t([&] {
      HWND w = driver::wait_window(kPid, L"SetUp");
      if (!w) {
        ADD_FAILURE() << "no SetUp window";
        return;
      }
      drive(w);
      if (IsWindow(w)) PostMessageW(w, WM_CLOSE, 0, 0);
    });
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
    EXPECT_EQ(rc.left, (GetSystemMetrics(SM_CXSCREEN) - 306) / 2);
    EXPECT_EQ(rc.top, (GetSystemMetrics(SM_CYSCREEN) - 422) / 2);
    EXPECT_EQ(driver::style(w) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_TRUE(driver::style(w) & WS_SYSMENU);
    struct Want {
      const wchar_t* name;
      int option;
      Box box;
      const wchar_t* text;
    };
    const Want wants[] = {
        {L"Frame_1", 0, {20, 10, 260, 196}, L"Run IDE from"},
        {L"RadioGroup_1", 1, {40, 40, 220, 28}, L"Select HMG installed version"},
        {L"RadioGroup_1", 2, {40, 65, 220, 28}, L"Higher HMG version number"},
        {L"RadioGroup_1", 3, {40, 90, 220, 28}, L"Specific IDE (User default version)"},
        {L"Label_1", 0, {60, 120, 190, 24}, nullptr},
        {L"Button_3", 0, {50, 162, 200, 30}, L"&Preferences"},
        {L"Check_1", 0, {40, 230, 230, 38}, L"Set IDE for HBP extension file as associated program"},
        {L"Check_2", 0, {40, 280, 230, 38}, L"Make this program executable from everywhere (Prompt and Explorer)"},
        {L"Button_1", 0, {30, 350, 100, 28}, L"&Confirm"},
        {L"Button_2", 0, {170, 350, 100, 28}, L"&Quit"},
    };
    for (const Want& want : wants) {
      HWND c = driver::control(w, want.name, want.option);
      ASSERT_TRUE(c) << kit::narrow(want.name);
      EXPECT_EQ(box_of(c), want.box) << kit::narrow(want.name);
      if (want.text) {
        EXPECT_EQ(driver::text(c), want.text);
      }
    }
    for (const wchar_t* check : {L"Check_1", L"Check_2"})
      EXPECT_EQ(driver::style(driver::control(w, check)) & (BS_MULTILINE | BS_CENTER),
                static_cast<DWORD>(BS_MULTILINE | BS_CENTER));
    EXPECT_EQ(tip(w, driver::control(w, L"Button_1")), L"Saves configurations and finish application");
    EXPECT_EQ(tip(w, driver::control(w, L"Button_2")), L"Exit the program leaving any changes");

    // Option 3: the folder compacted, white, its tooltip and the animated cursor.
    HWND label = driver::control(w, L"Label_1");
    const std::wstring shown = driver::text(label);
    EXPECT_NE(shown.find(L"..."), std::wstring::npos) << kit::narrow(shown);
    EXPECT_LT(shown.size(), CNEWIDE->size());
    EXPECT_TRUE(driver::is_checked(driver::control(w, L"RadioGroup_1", 3)));
    EXPECT_EQ(background(w, label), RGB(255, 255, 255));
    EXPECT_EQ(tip(w, label), L"Click here to change it");
    EXPECT_EQ(label_cursor(label), minion());

    // Option 1: grey, no tooltip, no cursor of its own; the text stays.
    driver::click(driver::control(w, L"RadioGroup_1", 1));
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
  EXPECT_FALSE(kit::any_entry_exists(CINIFILE));
  EXPECT_EQ(AINITIAL, (std::vector<bool>{false, false}));
}

TEST_F(SetupWindows, TooltipsOfTheCheckBoxes) {
  const std::wstring batch = kit::system_folder() + L"\\Ostrivel.bat";
  struct Case {
    const char* what;
    std::wstring capp;
    bool lhbp;
    std::string batch;  // empty: none
    std::wstring tip1, tip2;
  };
  const std::wstring other = driver::exe_folder() + L"\\record_args.exe";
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
    EXPECT_TRUE(kit::has_shield(confirm));
    EXPECT_TRUE(driver::is_enabled(confirm));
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
    driver::click(driver::control(w, L"Check_1"));
    EXPECT_TRUE(driver::wait_until([&] { return driver::is_enabled(confirm) && kit::has_shield(confirm); }));
    EXPECT_FALSE(driver::find_message_box(kPid));
    driver::click(driver::control(w, L"Check_2"));  // Check_1 ticked: no box, still enabled
    Sleep(100);
    EXPECT_FALSE(driver::find_message_box(kPid));
    EXPECT_TRUE(driver::is_enabled(confirm));
  });
  EXPECT_FALSE(kit::any_entry_exists(CINIFILE));
}

TEST_F(SetupWindows, OptionThreeWithoutFolderSavesNothing) {
  run([&](HWND w) {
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
    driver::click(driver::control(w, L"Button_1"));
    EXPECT_TRUE(driver::wait_gone(kPid, L"SetUp"));
  });
  EXPECT_EQ(ini_lines(CINIFILE),
            (std::vector<std::wstring>{L"IDE_Option=1", L"IDE_HMG_Version=", L"Compile_Mode=2", L"Set_for_HBP=F",
                                       L"Set_In_Path=F", L"Prg_Style=1", L"Create_Fmg=T"}));
  EXPECT_FALSE(kit::any_entry_exists(kit::system_folder() + L"\\Ostrivel.bat"));
}

TEST_F(SetupWindows, LabelPicksAFolderInTheInstallationWindow) {
  const std::wstring hmg = L"C:\\HMG.3.4.4 installed in a folder whose name is long";
  discovery_test::HmgFolder spec;
  spec.path = hmg;
  spec.version = "HMG 3.4.4";
  folder(spec);
  CNEWIDE = L"C:\\Old";
  NOPTIDE = 3;
  run([&](HWND w) {
    HWND label = driver::control(w, L"Label_1");
    auto click_label = [&] {
      PostMessageW(w, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), STN_CLICKED), reinterpret_cast<LPARAM>(label));
    };
    // Left with Esc: the folder stays.
    click_label();
    HWND versions = driver::wait_window(kPid, L"HMG_Ver");
    ASSERT_TRUE(versions);
    click_label();  // a second click opens no second window
    Sleep(100);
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
    driver::key(grid, VK_RETURN);
    ASSERT_TRUE(driver::wait_gone(kPid, L"HMG_Ver"));
    ASSERT_TRUE(driver::wait_until([&] { return CNEWIDE && kit::equal_ignoring_case(*CNEWIDE, hmg); }));
    const std::wstring shown = driver::text(label);
    EXPECT_NE(shown.find(L"..."), std::wstring::npos) << kit::narrow(shown);
    EXPECT_NE(shown, *CNEWIDE);
  });
}

}  // namespace
