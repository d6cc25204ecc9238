// The setup road as a user meets it: Ostrivel.exe started without a project
// under Wine (which always grants administrator rights), its windows driven
// from outside, the real scripts run by the real CScript, and the files and
// exit code it leaves checked afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <initializer_list>
#include <utility>

#include "driver/driver.h"
#include "program/program_files.h"
#include "kit/fs.h"
#include "kit/text.h"
#include "kit/win.h"

namespace {

const std::wstring kRoot = L"C:\\sp";
const std::string kBom = "\xEF\xBB\xBF";
// The text "Create Template for PRG file" writes, after the BOM.
const std::string kDefaultTemplate =
    "* Main module for <HbpFile> project\r\n"
    "\r\n"
    "#include <hmg.ch>\r\n"
    "\r\n"
    "Function Main()\r\n"
    "DEFINE WINDOW <FileMain> AT 254, 369 WIDTH 550 HEIGHT 350 TITLE \"\" ICON NIL ;\r\n"
    "    MAIN CURSOR NIL\r\n"
    "    \r\n"
    "END WINDOW\r\n"
    "CENTER WINDOW <FileMain>\r\n"
    "ACTIVATE WINDOW <FileMain>\r\n"
    "Return Nil";

std::wstring system_batch() { return driver::native_system_folder() + L"\\Ostrivel.bat"; }

using program_files::copy_file;
using program_files::make_folders;
using program_files::remove_tree;

std::string utf16_file(const std::wstring& text) {
  return "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

class SetupProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // Blanks in the path: the scripts must quote it.
    place_executable(kRoot + L"\\" + kit::widen(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     L" app");
  }
  void TearDown() override { remove_tree(folder_); }

  // Ostrivel.exe, copied into a clean folder of that name.
  void place_executable(const std::wstring& folder) {
    folder_ = folder;
    remove_tree(folder_);
    exe_ = folder_ + L"\\Ostrivel.exe";
    copy_file(driver::exe_folder() + L"\\Ostrivel.exe", exe_);
  }

  std::wstring ini() const { return folder_ + L"\\Ostrivel.ini"; }

  void write_ini(const std::wstring& ide_option, const std::wstring& hmg, const std::wstring& prg_style = L"1") {
    driver::write_bytes(ini(), utf16_file(L"[CONFIGURATIONS]\r\nIDE_Option=" + ide_option + L"\r\nIDE_HMG_Version=" +
                                          hmg + L"\r\nCompile_Mode=2\r\nSet_for_HBP=F\r\nSet_In_Path=F\r\nPrg_Style=" +
                                          prg_style + L"\r\nCreate_Fmg=F\r\n"));
  }

  std::wstring ini_value(const wchar_t* key) const {
    wchar_t buffer[1024] = {};
    GetPrivateProfileStringW(L"CONFIGURATIONS", key, L"(missing)", buffer, 1024, ini().c_str());
    return buffer;
  }

  std::vector<std::wstring> ini_values() const {
    std::vector<std::wstring> out;
    for (const wchar_t* key : {L"IDE_Option", L"IDE_HMG_Version", L"Compile_Mode", L"Set_for_HBP", L"Set_In_Path",
                               L"Prg_Style", L"Create_Fmg"})
      out.push_back(std::wstring(key) + L"=" + ini_value(key));
    return out;
  }

  driver::Process run(const std::wstring& args = L"") { return driver::start(exe_, args, folder_); }

  HWND setup_window(const driver::Process& p) {
    HWND w = driver::wait_window(p.pid(), L"SetUp");
    EXPECT_TRUE(w) << "no setup window";
    return w;
  }

  // Ticks or unticks a check box and waits until the window took it.
  static void set_check(HWND window, const wchar_t* name, bool on) {
    HWND box = driver::control(window, name);
    ASSERT_TRUE(box);
    if (driver::is_checked(box) == on) return;
    driver::click(box);
    ASSERT_TRUE(driver::wait_until([&] { return driver::is_checked(box) == on; }));
  }

  static void ends_with(driver::Process& p, DWORD code, int timeout_ms = 30000) {
    const auto exit = p.wait(timeout_ms);
    ASSERT_TRUE(exit) << "Ostrivel did not end";
    EXPECT_EQ(*exit, code);
  }

  // No script may be left beside the executable, whatever it gave.
  void no_script_left() {
    for (const kit::Entry& e : kit::list(folder_ + L"\\*"))
      EXPECT_FALSE(e.name.size() >= 4 && kit::equal_ignoring_case(e.name.substr(e.name.size() - 4), L".vbs"))
          << kit::narrow(e.name);
  }

  std::wstring folder_, exe_;
};

// --- a first run: no Ostrivel.ini -------------------------------------------

class SetupProgramFirstRun : public SetupProgram {};

TEST_F(SetupProgramFirstRun, ConfirmBeforeAnyChangeSavesTheSevenKeysAndEnds) {
  auto p = run();
  HWND w = setup_window(p);
  ASSERT_TRUE(w);
  EXPECT_FALSE(kit::any_entry_exists(ini())) << "nothing is saved before Confirm";
  driver::click(driver::control(w, L"Button_1"));
  ends_with(p, 0);
  ASSERT_TRUE(kit::any_entry_exists(ini()));
  // The defaults of a first run; the checks as the system stood.
  EXPECT_EQ(ini_values(), (std::vector<std::wstring>{L"IDE_Option=2", L"IDE_HMG_Version=", L"Compile_Mode=2",
                                                     L"Set_for_HBP=F", L"Set_In_Path=F", L"Prg_Style=1",
                                                     L"Create_Fmg=T"}));
}

TEST_F(SetupProgramFirstRun, UntickingTheAssociationExplainsAndDisablesConfirm) {
  auto p = run();
  HWND w = setup_window(p);
  ASSERT_TRUE(w);
  HWND confirm = driver::control(w, L"Button_1");
  set_check(w, L"Check_1", true);
  EXPECT_TRUE(driver::wait_until([&] { return driver::is_enabled(confirm); }));
  driver::click(driver::control(w, L"Check_1"));
  const auto box = driver::wait_message_box(p.pid());
  ASSERT_TRUE(box) << "no information box";
  EXPECT_EQ(box->text,
            L"For the correct use of this application, you must be selected at least the first item of:\r\n\r\n"
            L"\"Set IDE for HBP extension file as associated program\"");
  EXPECT_FALSE(box->yes_no);
  driver::answer(*box, IDOK);
  EXPECT_TRUE(driver::wait_until([&] { return !driver::is_enabled(confirm); }));
  EXPECT_FALSE(driver::is_checked(driver::control(w, L"Check_1")));
  EXPECT_TRUE(p.running()) << "the window stays";
  driver::click(driver::control(w, L"Button_2"));
  ends_with(p, 0);
  EXPECT_FALSE(kit::any_entry_exists(ini())) << "Quit saves nothing";
}

// --- the batch file through the real scripts --------------------------------

class SetupProgramScripts : public SetupProgram {
 protected:
  void SetUp() override {
    SetupProgram::SetUp();
    clear_system_batch();
  }
  void TearDown() override {
    clear_system_batch();
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L".hbp");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Harbour_Project");
    SetupProgram::TearDown();
  }
  // Sets the check boxes and confirms.
  static void confirm(HWND w, std::initializer_list<std::pair<const wchar_t*, bool>> checks) {
    for (const auto& [name, on] : checks) set_check(w, name, on);
    driver::click(driver::control(w, L"Button_1"));
  }
  // The failed-step box that must come, answered with OK; the setup window
  // stays. False (after a failure) when it does not come.
  static bool failure_box_comes(driver::Process& p, const char* why) {
    const auto box = driver::wait_message_box(p.pid(), 30000);
    EXPECT_TRUE(box) << why;
    if (!box) return false;
    EXPECT_EQ(box->title, L"Execution of change without success");
    EXPECT_EQ(box->text, L"Please try again but this time ensure that execution be with administrator rights.");
    driver::answer(*box, IDOK);
    EXPECT_TRUE(driver::wait_until([&] { return !driver::find_message_box(p.pid()); }));
    EXPECT_TRUE(p.running()) << "the window stays after a failure";
    return true;
  }
  static void clear_system_batch() {
    const std::wstring batch = system_batch();
    SetFileAttributesW(batch.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(batch.c_str());
    RemoveDirectoryW(batch.c_str());
    ASSERT_FALSE(kit::any_entry_exists(batch));
  }
};

TEST_F(SetupProgramScripts, ConfirmWritesAndThenRemovesTheBatchFile) {
  write_ini(L"2", L"");
  {
    auto p = run();
    HWND w = setup_window(p);
    ASSERT_TRUE(w);
    confirm(w, {{L"Check_2", true}});
    ends_with(p, 0);
  }
  EXPECT_EQ(driver::read_bytes(system_batch()), "\"" + kit::narrow(exe_) + "\" \"%~1\"");
  no_script_left();
  EXPECT_EQ(ini_value(L"Set_In_Path"), L"T");
  EXPECT_EQ(ini_value(L"IDE_Option"), L"2");

  // A second run finds it in place and takes it away.
  {
    auto p = run();
    HWND w = setup_window(p);
    ASSERT_TRUE(w);
    EXPECT_TRUE(driver::is_checked(driver::control(w, L"Check_2")));
    confirm(w, {{L"Check_2", false}});
    ends_with(p, 0);
  }
  EXPECT_FALSE(kit::any_entry_exists(system_batch()));
  no_script_left();
  EXPECT_EQ(ini_value(L"Set_In_Path"), L"F");
}

TEST_F(SetupProgramScripts, AFailedStepKeepsTheWindowAndTheNextConfirmRetries) {
  write_ini(L"2", L"");
  // A folder where the batch file goes: the script's CreateTextFile fails.
  ASSERT_TRUE(CreateDirectoryW(system_batch().c_str(), nullptr));
  auto p = run();
  HWND w = setup_window(p);
  ASSERT_TRUE(w);
  confirm(w, {{L"Check_2", true}});
  ASSERT_TRUE(failure_box_comes(p, "no failure box"));
  // The settings are saved whatever the steps gave.
  EXPECT_EQ(ini_value(L"Set_In_Path"), L"T");
  no_script_left();
  EXPECT_TRUE(driver::is_visible(w));
  EXPECT_TRUE(driver::is_checked(driver::control(w, L"Check_2")));

  ASSERT_TRUE(RemoveDirectoryW(system_batch().c_str()));
  driver::click(driver::control(w, L"Button_1"));
  ends_with(p, 0);
  EXPECT_EQ(driver::read_bytes(system_batch()), "\"" + kit::narrow(exe_) + "\" \"%~1\"");
  no_script_left();
}

// The script host ends with 0, yet the machine does not show the
// association: another program holds the default verb of Harbour_Project,
// so .hbp files do not open with this executable. That is a failure.
TEST_F(SetupProgramScripts, AnAssociationTheMachineDoesNotShowIsAFailure) {
  write_ini(L"2", L"");
  const std::wstring other = folder_ + L"\\other\\editor.exe";
  copy_file(driver::exe_folder() + L"\\record_args.exe", other);
  driver::set_class_default_value(L"Harbour_Project\\shell", L"edit");
  driver::set_class_default_value(L"Harbour_Project\\shell\\edit\\command", L"\"" + other + L"\" \"%1\"");
  auto p = run();
  HWND w = setup_window(p);
  ASSERT_TRUE(w);
  confirm(w, {{L"Check_1", true}});
  ASSERT_TRUE(failure_box_comes(p, "the association does not show, yet nothing said so"));
  // The script did its part.
  EXPECT_EQ(driver::class_default_value(L"Harbour_Project\\shell\\open\\command"), L"\"" + exe_ + L"\" \"%1\"");
  driver::click(driver::control(w, L"Button_2"));
  ends_with(p, 0);
  no_script_left();
}

// A folder name with letters outside ASCII, as many users' folders have.
// The association holds every letter. The batch file is written by the
// script host in the ANSI code page, here Windows-1252, which has "ç" and
// "ã" but no "Ж": it cannot name the executable, and that failure is shown,
// not passed off as success.
TEST_F(SetupProgramScripts, ANonAsciiFolderKeepsTheAssociationAndReportsTheBatchFile) {
  remove_tree(folder_);
  place_executable(kRoot + L"\\Programa\x00E7\x00E3o \x0416");
  write_ini(L"2", L"");
  {
    auto p = run();
    HWND w = setup_window(p);
    ASSERT_TRUE(w);
    confirm(w, {{L"Check_1", true}, {L"Check_2", true}});
    ASSERT_TRUE(failure_box_comes(p, "a batch file that cannot name the executable, yet nothing said so"));
    driver::click(driver::control(w, L"Button_2"));
    ends_with(p, 0);
  }
  EXPECT_EQ(driver::class_default_value(L"Harbour_Project\\shell\\open\\command"), L"\"" + exe_ + L"\" \"%1\"");
  EXPECT_EQ(driver::class_default_value(L"Harbour_Project\\DefaultIcon"), L"\"" + exe_ + L"\",0");
  no_script_left();

  // The next start finds the association, and no batch file that names it.
  auto p = run();
  HWND w = setup_window(p);
  ASSERT_TRUE(w);
  EXPECT_TRUE(driver::is_checked(driver::control(w, L"Check_1")));
  EXPECT_FALSE(driver::is_checked(driver::control(w, L"Check_2")));
  driver::click(driver::control(w, L"Button_2"));
  ends_with(p, 0);
}

// At a command prompt, as a user types it. The batch file that Confirm
// wrote hands the path on exactly as typed, quoted (with an "&" and two
// blanks in a row) or not, and starts an executable whose folder holds a
// "%". The prompt is the machine's own cmd (64-bit on 64-bit Windows), which
// finds the batch file in the real System32; a 32-bit program's own System32
// (SysWOW64) stays as it was.
TEST_F(SetupProgramScripts, APromptHandsThePathOnAsTyped) {
  remove_tree(folder_);
  place_executable(kRoot + L"\\Tools 100%");
  const std::wstring ide = folder_ + L"\\hmg\\IDE\\IDE.exe";
  copy_file(driver::exe_folder() + L"\\record_args.exe", ide);
  write_ini(L"3", folder_ + L"\\hmg");
  {
    auto p = run();
    HWND w = setup_window(p);
    ASSERT_TRUE(w);
    confirm(w, {{L"Check_2", true}});
    ends_with(p, 0);
  }
  EXPECT_EQ(driver::read_bytes(system_batch()), "\"" + kit::narrow(kRoot) + "\\Tools 100%%\\Ostrivel.exe\" \"%~1\"");
  if (driver::is_wow64()) {
    EXPECT_FALSE(kit::any_entry_exists(kit::system_folder() + L"\\Ostrivel.bat"));
  }

  const std::wstring lab = kRoot + L"\\R&D  Lab", plain = kRoot + L"\\plain";
  for (const std::wstring& folder : {lab, plain}) {
    make_folders(folder);
    driver::write_bytes(folder + L"\\demo.hbp", "demo.prg\r\n");
  }
  struct Case {
    std::wstring typed, project;
  };
  const Case cases[] = {{L"\"" + lab + L"\\demo\"", lab + L"\\demo.hbp"}, {plain + L"\\demo", plain + L"\\demo.hbp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kit::narrow(c.typed));
    DeleteFileW((ide + L".log").c_str());
    auto prompt = driver::start(driver::native_system_folder() + L"\\cmd.exe", L"/c Ostrivel " + c.typed, kRoot);
    ASSERT_TRUE(prompt.wait(30000)) << "the prompt did not end";
    std::string log;
    ASSERT_TRUE(driver::wait_until([&] { return !(log = driver::read_bytes(ide + L".log")).empty(); }, 10000))
        << "the IDE was not started";
    EXPECT_NE(log.find(" \"" + kit::narrow(c.project) + "\"\r\n"), std::string::npos) << log;
  }
  remove_tree(lab);
  remove_tree(plain);
}

// A batch file the file system will not let go (immutable on the Linux side):
// the host still ends with 0, so only the look afterwards tells.
TEST_F(SetupProgramScripts, ABatchFileThatStaysIsAFailure) {
  write_ini(L"2", L"");
  const std::string batch_text = "\"" + kit::narrow(exe_) + "\" \"%1\"";
  driver::write_bytes(system_batch(), batch_text);
  if (!driver::set_unix_immutable(system_batch(), true)) GTEST_SKIP() << "the file system cannot pin a file here";
  struct Unpin {
    ~Unpin() { driver::set_unix_immutable(system_batch(), false); }
  } unpin;
  auto p = run();
  HWND w = setup_window(p);
  ASSERT_TRUE(w);
  ASSERT_TRUE(driver::is_checked(driver::control(w, L"Check_2")));
  confirm(w, {{L"Check_2", false}});
  ASSERT_TRUE(failure_box_comes(p, "the batch file stayed, yet nothing said so"));
  driver::click(driver::control(w, L"Button_2"));
  ends_with(p, 0);
  EXPECT_EQ(driver::read_bytes(system_batch()), batch_text);
  no_script_left();
}

// --- other runs with Ostrivel.ini present -------------------------------------

class SetupProgramRuns : public SetupProgram {};

TEST_F(SetupProgramRuns, SpecificIdeWithoutAFolderIsRefusedAndSavesNothing) {
  write_ini(L"2", L"");
  const std::string before = driver::read_bytes(ini());
  auto p = run();
  HWND w = setup_window(p);
  ASSERT_TRUE(w);
  HWND option = driver::control(w, L"RadioGroup_1", 3);
  driver::click(option);
  ASSERT_TRUE(driver::wait_until([&] { return driver::is_checked(option); }));
  driver::click(driver::control(w, L"Button_1"));
  const auto box = driver::wait_message_box(p.pid());
  ASSERT_TRUE(box) << "no folder message";
  EXPECT_EQ(box->title, L"Specific IDE, not found");
  EXPECT_EQ(box->text,
            L"You must inform where is the IDE been installed.\r\nIn order to make regular usage.\r\n\r\n"
            L"Please inform IDE folder name and confirm.");
  driver::answer(*box, IDOK);
  ASSERT_TRUE(driver::wait_until([&] { return !driver::find_message_box(p.pid()); }));
  EXPECT_TRUE(p.running()) << "the window stays";
  EXPECT_EQ(driver::read_bytes(ini()), before);
  driver::click(driver::control(w, L"Button_2"));
  ends_with(p, 0);
  EXPECT_EQ(driver::read_bytes(ini()), before);
}

// A hidden or system Ostrivel.ini does not count as one at start, so the
// settings would never be read from it. Confirm says so, as Windows
// refuses to create the file over it, and keeps every byte it held.
TEST_F(SetupProgramRuns, AnIniThatNoStartReadsIsReportedAndKept) {
  for (const DWORD attribute : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
    SCOPED_TRACE(attribute);
    SetFileAttributesW(ini().c_str(), FILE_ATTRIBUTE_NORMAL);
    const std::string bytes = utf16_file(L"[Mine]\r\nnote=keep me\r\n");
    driver::write_bytes(ini(), bytes);
    ASSERT_TRUE(SetFileAttributesW(ini().c_str(), attribute));
    auto p = run();
    HWND w = setup_window(p);
    ASSERT_TRUE(w);
    driver::click(driver::control(w, L"Button_1"));
    const auto box = driver::wait_message_box(p.pid());
    ASSERT_TRUE(box) << "no message";
    EXPECT_EQ(box->text, L"Error opening a file INI. DOS ERROR:  5");
    EXPECT_EQ(box->title, L"");
    driver::answer(*box, IDOK);
    ends_with(p, 0);
    EXPECT_EQ(driver::read_bytes(ini()), bytes);
    EXPECT_EQ(GetFileAttributesW(ini().c_str()) & attribute, attribute);
  }
  SetFileAttributesW(ini().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A template with a NUL, which the edit box would show only up to it, is
// not offered for editing: a box says why, and the file keeps every byte.
TEST_F(SetupProgramRuns, ATemplateWithANulIsNotCutByAnEdit) {
  write_ini(L"2", L"", L"2");
  const std::wstring tmpl = folder_ + L"\\Template.prg";
  const std::string bytes("* Main <HbpFile>\r\n\0rest of it\r\n", 31);
  driver::write_bytes(tmpl, bytes);
  auto p = run();
  HWND w = setup_window(p);
  ASSERT_TRUE(w);
  driver::click(driver::control(w, L"Button_3"));
  HWND prefer = driver::wait_window(p.pid(), L"Prefer");
  ASSERT_TRUE(prefer) << "no preferences window";
  driver::click(driver::control(prefer, L"Button_2"));
  const auto box = driver::wait_message_box(p.pid());
  ASSERT_TRUE(box) << "no message";
  EXPECT_FALSE(driver::find_window(p.pid(), L"InputBox"));
  EXPECT_EQ(box->title, L"Template file for PRG generation");
  EXPECT_EQ(box->text.rfind(L"The template cannot be edited here, so it is left as it is:\r\n" + tmpl + L"\r\n", 0), 0u)
      << kit::narrow(box->text);
  driver::answer(*box, IDOK);
  ASSERT_TRUE(driver::wait_until([&] { return driver::is_enabled(prefer); }));
  driver::click(driver::control(prefer, L"Button_5"));
  ASSERT_TRUE(driver::wait_gone(p.pid(), L"Prefer"));
  driver::click(driver::control(w, L"Button_2"));
  ends_with(p, 0);
  EXPECT_EQ(driver::read_bytes(tmpl), bytes);
}

TEST_F(SetupProgramRuns, TheElevatedCopyQuitsWithoutSaving) {
  write_ini(L"1", L"C:\\HMG.3.4.4");
  const std::string before = driver::read_bytes(ini());
  auto p = run(L"/ADMIN");
  HWND w = setup_window(p);
  ASSERT_TRUE(w);
  // A change first, so that Quit has something it could have saved.
  HWND option = driver::control(w, L"RadioGroup_1", 2);
  driver::click(option);
  ASSERT_TRUE(driver::wait_until([&] { return driver::is_checked(option); }));
  driver::click(driver::control(w, L"Button_2"));
  ends_with(p, 0);
  EXPECT_EQ(driver::read_bytes(ini()), before);
}

// --- presses that no mouse can make -------------------------------------------

// UI automation and scripts press buttons by posting BM_CLICK, which
// reaches a button even while it is hidden or disabled, and while a window
// or box that its last press opened is still open. Each such press does
// nothing: a button pressed twice at once acts once, and nothing else.
// A window of the test's own, made the active one while it lives.
class FrontWindow {
 public:
  FrontWindow()
      : hwnd_(CreateWindowExW(0, L"STATIC", L"in front", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, nullptr, nullptr,
                              nullptr, nullptr)) {
    driver::activate(hwnd_);
  }
  ~FrontWindow() { DestroyWindow(hwnd_); }
  FrontWindow(const FrontWindow&) = delete;
  FrontWindow& operator=(const FrontWindow&) = delete;

 private:
  HWND hwnd_;
};

class SetupProgramPresses : public SetupProgram {
 protected:
  void TearDown() override {
    RemoveDirectoryW(system_batch().c_str());
    SetupProgram::TearDown();
  }
};

TEST_F(SetupProgramPresses, AButtonPressedTwiceAtOnceActsOnce) {
  const std::string mine = "* my template <HbpFile>";
  struct Row {
    const char* button;
    bool ini;              // Ostrivel.ini there (the style is the template's)
    bool with_template;    // Template.prg there
    bool batch_in_the_way; // a folder where the batch file belongs: Confirm fails
    // From the setup window to the window that holds the button, as a user goes.
    std::function<HWND(driver::Process&, HWND setup)> reach;
    const wchar_t* control;
    const wchar_t* opens;   // the window the one press opens, or null
    const wchar_t* cancel;  // its button that leaves it
    size_t boxes;           // message boxes the one press shows
    std::string template_after;  // empty: none
    bool behind = false;         // another program's window is the active one
  };
  const auto preferences = [](driver::Process& p, HWND setup) {
    driver::click(driver::control(setup, L"Button_3"));
    return driver::wait_window(p.pid(), L"Prefer");
  };
  const auto setup_itself = [](driver::Process&, HWND setup) { return setup; };
  const auto confirm_disabled = [](driver::Process& p, HWND setup) -> HWND {
    // A first run: unticking nothing but the batch file's box explains the
    // rule and disables Confirm.
    driver::click(driver::control(setup, L"Check_2"));
    const auto box = driver::wait_message_box(p.pid());
    if (!box) return nullptr;
    driver::answer(*box, IDOK);
    HWND confirm = driver::control(setup, L"Button_1");
    return driver::wait_until([&] { return !driver::is_enabled(confirm); }) ? setup : nullptr;
  };
  const auto batch_ticked = [](driver::Process&, HWND setup) -> HWND {
    set_check(setup, L"Check_2", true);
    return setup;
  };
  const Row rows[] = {
      {"&Preferences", true, false, false, setup_itself, L"Button_3", L"Prefer", L"Button_5", 0, ""},
      {"Edit", true, true, false, preferences, L"Button_2", L"InputBox", L"Button_2", 0, mine},
      {"Create Template for PRG file", true, false, false, preferences, L"Button_1", nullptr, nullptr, 0,
       kBom + kDefaultTemplate},
      {"Delete, answered No", true, true, false, preferences, L"Button_3", nullptr, nullptr, 1, mine},
      {"Confirm while disabled", false, false, false, confirm_disabled, L"Button_1", nullptr, nullptr, 0, ""},
      {"Confirm while its failure box shows", true, false, true, batch_ticked, L"Button_1", nullptr, nullptr, 1, ""},
      // Pressed through the window, not the button, and with no active
      // window of its own: the box then has no owner, so the setup window
      // stays enabled beneath it.
      {"Confirm behind another program, through its window, while its failure box shows", true, false, true, batch_ticked, L"Button_1",
       nullptr, nullptr, 1, "", true},
  };
  // A row that fails stops there; the next one starts afresh.
  const auto press_twice = [&](const Row& row) {
    DeleteFileW(ini().c_str());
    if (row.ini) write_ini(L"2", L"", L"2");
    const std::wstring tmpl = folder_ + L"\\Template.prg";
    DeleteFileW(tmpl.c_str());
    if (row.with_template) driver::write_bytes(tmpl, mine);
    RemoveDirectoryW(system_batch().c_str());
    if (row.batch_in_the_way) {
      ASSERT_TRUE(CreateDirectoryW(system_batch().c_str(), nullptr));
    }

    auto p = run();
    HWND setup = setup_window(p);
    ASSERT_TRUE(setup);
    HWND window = row.reach(p, setup);
    ASSERT_TRUE(window) << "the button's window was not reached";
    const std::string ini_before = driver::read_bytes(ini());
    HWND button = driver::control(window, row.control);
    std::optional<FrontWindow> front;
    if (row.behind) {
      front.emplace();
      ASSERT_TRUE(driver::wait_until([&] { return !driver::active_window(setup); })) << "still active";
    }
    for (int press = 0; press < 2; ++press) {
      if (row.behind) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
      } else {
        driver::click(button);
      }
    }
    ASSERT_TRUE(driver::wait_posted_taken(driver::control(setup, L"Button_2"))) << "the presses were not taken";

    EXPECT_TRUE(p.running()) << "the second press ended the program";
    EXPECT_FALSE(kit::any_entry_exists(folder_ + L"\\ErrorLog.Htm"));
    EXPECT_EQ(driver::message_box_count(p.pid()), row.boxes);
    if (const auto box = driver::find_message_box(p.pid())) {
      EXPECT_NE(box->title, L"Program Error") << kit::narrow(box->text);
      driver::answer(*box, row.boxes && box->yes_no ? IDNO : IDOK);
    }
    if (row.opens) {
      HWND opened = driver::find_window(p.pid(), row.opens);
      ASSERT_TRUE(opened) << "the one press opened nothing";
      driver::click(driver::control(opened, row.cancel));
      ASSERT_TRUE(driver::wait_gone(p.pid(), row.opens));
    } else {
      EXPECT_FALSE(driver::find_window(p.pid(), L"InputBox"));
    }
    EXPECT_TRUE(driver::wait_until([&] { return driver::is_enabled(window); })) << "the window stays disabled";
    EXPECT_EQ(driver::read_bytes(tmpl), row.template_after);
    if (!row.batch_in_the_way) {
      EXPECT_EQ(driver::read_bytes(ini()), ini_before);
    } else {
      EXPECT_EQ(ini_value(L"Set_In_Path"), L"T") << "one Confirm saves all the same";
    }
    no_script_left();
    if (window != setup) {
      driver::click(driver::control(window, L"Button_5"));
      ASSERT_TRUE(driver::wait_gone(p.pid(), L"Prefer"));
    }
    driver::click(driver::control(setup, L"Button_2"));
    ends_with(p, 0);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    press_twice(row);
  }
}

// A press on a control that no mouse or key could reach now: Confirm
// while the preferences disable the setup window, and the form file's box
// while the template style disables it. Each does nothing at all.
TEST_F(SetupProgramPresses, APressOnWhatNoUserCouldReachDoesNothing) {
  struct Row {
    const char* what;
    bool in_setup;  // the control is the setup window's (else the preferences')
    const wchar_t* control;
  };
  const Row rows[] = {
      {"Confirm beneath the preferences", true, L"Button_1"},
      {"Generate FMG file under the template style", false, L"Check_1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    write_ini(L"2", L"", L"2");  // template style: the form file's box is disabled
    const std::string ini_before = driver::read_bytes(ini());
    auto p = run();
    HWND setup = setup_window(p);
    ASSERT_TRUE(setup);
    driver::click(driver::control(setup, L"Button_3"));
    HWND prefer = driver::wait_window(p.pid(), L"Prefer");
    ASSERT_TRUE(prefer);
    HWND control = driver::control(row.in_setup ? setup : prefer, row.control);
    ASSERT_TRUE(control);
    ASSERT_FALSE(driver::is_enabled(row.in_setup ? setup : control)) << "reachable after all";
    const bool checked = driver::is_checked(control);
    driver::click(control);
    ASSERT_TRUE(driver::wait_posted_taken(control)) << "the press was not taken";
    EXPECT_TRUE(p.running());
    EXPECT_EQ(driver::message_box_count(p.pid()), 0u);
    EXPECT_EQ(driver::is_checked(control), checked) << "its state changed";
    EXPECT_TRUE(driver::find_window(p.pid(), L"Prefer"));
    no_script_left();
    // Ok saves what the preferences hold: unchanged by the press.
    driver::click(driver::control(prefer, L"Button_4"));
    ASSERT_TRUE(driver::wait_gone(p.pid(), L"Prefer"));
    EXPECT_EQ(driver::read_bytes(ini()), ini_before);
    driver::click(driver::control(setup, L"Button_2"));
    ends_with(p, 0);
  }
}

// --- end to end: a template made in the preferences, used by a new project ----

class SetupProgramEndToEnd : public SetupProgram {
 protected:
  void TearDown() override {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L".prg");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Ostrivel.TestPrg");
    remove_tree(L"C:\\P");
    SetupProgram::TearDown();
  }
};

TEST_F(SetupProgramEndToEnd, TheTemplateMadeInThePreferencesStartsANewProject) {
  const std::wstring hmg = folder_ + L"\\hmg";
  const std::wstring ide = hmg + L"\\IDE\\IDE.exe";
  copy_file(driver::exe_folder() + L"\\record_args.exe", ide);
  // The program for .prg files; Wine's association queries read the
  // machine's classes.
  const std::wstring prg_app = folder_ + L"\\prgapp\\prgapp.exe";
  copy_file(driver::exe_folder() + L"\\record_args.exe", prg_app);
  const std::wstring prog = L"Ostrivel.TestPrg", command = L"\"" + prg_app + L"\" \"%1\"";
  RegSetKeyValueW(HKEY_CLASSES_ROOT, L".prg", nullptr, REG_SZ, prog.c_str(),
                  static_cast<DWORD>((prog.size() + 1) * sizeof(wchar_t)));
  RegSetKeyValueW(HKEY_CLASSES_ROOT, L"Ostrivel.TestPrg\\shell\\open\\command", nullptr, REG_SZ, command.c_str(),
                  static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  write_ini(L"3", hmg, L"1");

  // The setup: Preferences, the template style, Create, Ok; then Quit.
  const std::wstring tmpl = folder_ + L"\\Template.prg";
  {
    auto p = run();
    HWND w = setup_window(p);
    ASSERT_TRUE(w);
    driver::click(driver::control(w, L"Button_3"));
    HWND prefer = driver::wait_window(p.pid(), L"Prefer");
    ASSERT_TRUE(prefer) << "no preferences window";
    HWND style = driver::control(prefer, L"RadioGroup_1", 2);
    driver::click(style);
    HWND create = driver::control(prefer, L"Button_1");
    ASSERT_TRUE(driver::wait_until([&] { return driver::is_enabled(create); }));
    driver::click(create);
    ASSERT_TRUE(driver::wait_until([&] { return kit::any_entry_exists(tmpl); }));
    driver::click(driver::control(prefer, L"Button_4"));
    ASSERT_TRUE(driver::wait_gone(p.pid(), L"Prefer"));
    EXPECT_EQ(ini_value(L"Prg_Style"), L"2");
    driver::click(driver::control(w, L"Button_2"));
    ends_with(p, 0);
  }
  const std::string bom = kBom, default_text = kDefaultTemplate;
  ASSERT_EQ(driver::read_bytes(tmpl), bom + default_text);
  ASSERT_EQ((bom + default_text).size(), 262u);

  // The project flow on a missing project: the option box, OK.
  make_folders(L"C:\\P");
  {
    auto p = run(L"C:\\P\\demo");
    HWND box = driver::wait_window(p.pid(), L"OPTIONBOX");
    ASSERT_TRUE(box) << "no option box";
    driver::click(driver::control(box, L"OK"));
    ends_with(p, 0);
  }
  std::string want = default_text;
  for (const char* mark : {"<HbpFile>", "<FileMain>"})
    for (size_t at; (at = want.find(mark)) != std::string::npos;) want.replace(at, std::strlen(mark), "demo");
  EXPECT_EQ(driver::read_bytes(L"C:\\P\\demo.prg"), bom + want) << "the template's own BOM, none added";
  std::string log;
  ASSERT_TRUE(driver::wait_until([&] { return !(log = driver::read_bytes(ide + L".log")).empty(); }, 5000));
  EXPECT_NE(log.find(" \"C:\\P\\demo.hbp\"\r\n"), std::string::npos) << log;
}

}  // namespace
