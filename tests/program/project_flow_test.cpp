// The project flow as a user meets it: Ostrivel.exe started on a project
// under Wine, with stand-ins for the IDE executables and for the program
// that opens .prg files, each recording its command line and current folder.
#include <gtest/gtest.h>

#include <ctime>
#include <cwchar>
#include <optional>
#include <regex>

#include "driver/driver.h"
#include "kit/fs.h"
#include "kit/text.h"
#include "kit/win.h"
#include "program/program_files.h"

namespace {

using namespace std::string_literals;

const std::wstring kRoot = L"C:\\pf";
const std::string kBom = "\xEF\xBB\xBF";

using program_files::copy_file;
using program_files::make_folders;
using program_files::remove_tree;

// What a stand-in recorded: the parameters behind its own quoted path, the
// arguments as a Windows program splits them, its current folder and the
// handover mark it inherited; one entry per start.
struct Start {
  std::wstring parameters;
  std::vector<std::wstring> args;
  std::wstring cwd;
  std::wstring mark;
};

std::vector<Start> starts_of(const std::wstring& exe) {
  std::vector<Start> out;
  const std::wstring log = kit::widen(kit::read_file_or_empty(exe + L".log"));
  size_t pos = 0;
  // One entry: "cmdline=", any number of "arg=", "cwd=", "mark=".
  auto line = [&](const wchar_t* key) -> std::optional<std::wstring> {
    const size_t n = std::wcslen(key);
    if (log.compare(pos, n, key) != 0) return std::nullopt;
    const size_t end = log.find(L"\r\n", pos);
    std::wstring value = log.substr(pos + n, end - pos - n);
    pos = end == std::wstring::npos ? log.size() : end + 2;
    return value;
  };
  while (const std::optional<std::wstring> cmd = line(L"cmdline=")) {
    // The program part: quoted or up to the first blank.
    size_t cut = !cmd->empty() && (*cmd)[0] == L'"' ? cmd->find(L'"', 1) + 1 : cmd->find(L' ');
    if (cut == std::wstring::npos || cut > cmd->size()) cut = cmd->size();
    while (cut < cmd->size() && (*cmd)[cut] == L' ') ++cut;
    Start s;
    s.parameters = cmd->substr(cut);
    while (const std::optional<std::wstring> arg = line(L"arg=")) s.args.push_back(*arg);
    s.cwd = line(L"cwd=").value_or(L"?");
    s.mark = line(L"mark=").value_or(L"?");
    out.push_back(s);
  }
  return out;
}

std::string utf16_file(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (wchar_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  return bytes;
}

std::vector<std::wstring> names_in(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const auto& e : kit::list(folder + L"\\*")) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

struct Settings {
  std::wstring ide_option = L"3";
  std::wstring hmg;  // IDE_HMG_Version; empty: the case's own HMG folder
  std::wstring mode = L"2";
  std::wstring prg_style = L"1";
  std::wstring fmg = L"T";
};

class ProjectFlow : public ::testing::Test {
 protected:
  // The program for .prg files. Wine's association queries read the
  // machine's classes, so it goes to HKEY_CLASSES_ROOT itself.
  void register_prg(bool on) {
    if (!on) {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, L".prg");
      RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Ostrivel.TestPrg");
      return;
    }
    const std::wstring prog = L"Ostrivel.TestPrg";
    const std::wstring command = L"\"" + prg_app_ + L"\" \"%1\"";
    RegSetKeyValueW(HKEY_CLASSES_ROOT, L".prg", nullptr, REG_SZ, prog.c_str(),
                    static_cast<DWORD>((prog.size() + 1) * sizeof(wchar_t)));
    RegSetKeyValueW(HKEY_CLASSES_ROOT, L"Ostrivel.TestPrg\\shell\\open\\command", nullptr, REG_SZ, command.c_str(),
                    static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    wchar_t found[2048] = {};
    DWORD size = 2048;
    ASSERT_EQ(AssocQueryStringW(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, L".PRG", nullptr, found, &size), S_OK);
    ASSERT_TRUE(kit::equal_ignoring_case(found, prg_app_)) << kit::narrow(found);
  }

  void SetUp() override {
    case_ = kRoot + L"\\" + kit::widen(::testing::UnitTest::GetInstance()->current_test_info()->name());
    remove_tree(case_);
    app_ = case_ + L"\\app\\Ostrivel.exe";
    copy_file(driver::exe_folder() + L"\\Ostrivel.exe", app_);
    hmg_ = case_ + L"\\hmg";
    ide(L"IDE\\IDE.exe");
    ide(L"IDE_ANSI\\IDE_ANSI.exe");
    work_ = case_ + L"\\work";
    make_folders(work_);
    // A program for .prg files of the case's own, so that a late start of
    // an earlier case cannot show up here.
    prg_app_ = case_ + L"\\prgapp\\prgapp.exe";
    copy_file(driver::exe_folder() + L"\\record_args.exe", prg_app_);
    register_prg(true);
  }

  void TearDown() override {
    for (const auto& f : extra_) remove_tree(f);
    remove_tree(case_);
  }

  // An HMG copy in the root of the executable's drive, as the discovery
  // finds one there; removed after the case.
  void hmg_copy(const std::wstring& folder, const std::string& version) {
    extra_.push_back(folder);
    copy_file(driver::exe_folder() + L"\\record_args.exe", folder + L"\\IDE\\IDE.exe");
    make_folders(folder + L"\\INCLUDE");
    driver::write_bytes(folder + L"\\Version.txt", version);
    driver::write_bytes(folder + L"\\ChangeLog.txt", "log");
  }

  void ide(const std::wstring& relative) {
    copy_file(driver::exe_folder() + L"\\record_args.exe", hmg_ + L"\\" + relative);
  }

  void settings(const Settings& s) {
    const std::wstring text = L"[CONFIGURATIONS]\r\nIDE_Option=" + s.ide_option + L"\r\nIDE_HMG_Version=" +
                              (s.hmg.empty() ? hmg_ : s.hmg) + L"\r\nCompile_Mode=" + s.mode +
                              L"\r\nSet_for_HBP=F\r\nSet_In_Path=F\r\nPrg_Style=" + s.prg_style + L"\r\nCreate_Fmg=" +
                              s.fmg + L"\r\n";
    driver::write_bytes(case_ + L"\\app\\Ostrivel.ini", utf16_file(text));
  }

  driver::Process run(const std::wstring& args, const std::wstring& cwd = L"") {
    return driver::start(app_, args, cwd.empty() ? work_ : cwd);
  }

  static void ends_with_zero(driver::Process& p) {
    auto code = p.wait();
    ASSERT_TRUE(code) << "Ostrivel did not end";
    EXPECT_EQ(*code, 0u);
  }

  // Waits for the starts that a run made (they are not waited for).
  std::vector<Start> wait_starts(const std::wstring& exe, size_t n = 1) {
    std::vector<Start> s;
    driver::wait_until([&] { return (s = starts_of(exe)).size() >= n; }, 5000);
    return s;
  }

  // Clears what the stand-ins recorded, for the next run of the same case.
  void forget_starts(std::vector<std::wstring> more = {}) {
    more.push_back(hmg_ + L"\\IDE\\IDE.exe");
    more.push_back(hmg_ + L"\\IDE_ANSI\\IDE_ANSI.exe");
    more.push_back(prg_app_);
    for (const auto& exe : more) DeleteFileW((exe + L".log").c_str());
  }

  // Nothing may start late: give a stray start the time it would need.
  void nothing_started() {
    Sleep(300);
    EXPECT_TRUE(starts_of(hmg_ + L"\\IDE\\IDE.exe").empty());
    EXPECT_TRUE(starts_of(hmg_ + L"\\IDE_ANSI\\IDE_ANSI.exe").empty());
    EXPECT_TRUE(starts_of(prg_app_).empty());
  }

  // The IDE and the .prg program each got exactly this one path, quoted;
  // the IDE without a handover mark.
  void started_with(const std::wstring& ide_exe, const std::wstring& project, const std::wstring& main_file) {
    auto ide_starts = wait_starts(ide_exe);
    ASSERT_EQ(ide_starts.size(), 1u) << kit::narrow(ide_exe);
    EXPECT_EQ(ide_starts[0].args, std::vector<std::wstring>{project});
    EXPECT_EQ(ide_starts[0].parameters, kit::quoted_argument(project));
    EXPECT_EQ(ide_starts[0].mark, L"");
    auto prg = wait_starts(prg_app_);
    ASSERT_EQ(prg.size(), 1u);
    EXPECT_EQ(prg[0].args, std::vector<std::wstring>{main_file});
    EXPECT_EQ(prg[0].parameters, kit::quoted_argument(main_file));
  }

  std::wstring case_, app_, hmg_, work_, prg_app_;
  std::vector<std::wstring> extra_;
};

// --- opening an existing project --------------------------------------------

TEST_F(ProjectFlow, RoadOfATypicalRequestTakesTheHighestVersion) {
  // Two HMG copies in the root of the executable's drive; the higher one wins.
  hmg_copy(L"C:\\HMG.pf.old", "HMG 3.1.0");
  hmg_copy(L"C:\\HMG.pf.new", "HMG 3.4.4");
  Settings s;
  s.ide_option = L"2";
  settings(s);
  driver::write_bytes(work_ + L"\\demo.hbp", "Main.prg\r\n");
  auto p = run(L"\"" + work_ + L"\\demo.hbp\"", case_);
  ends_with_zero(p);
  started_with(L"C:\\HMG.pf.new\\IDE\\IDE.exe", work_ + L"\\demo.hbp", work_ + L"\\Main.prg");
  EXPECT_TRUE(starts_of(L"C:\\HMG.pf.old\\IDE\\IDE.exe").empty());
  // Neither start is given a working folder: both inherit Ostrivel's.
  EXPECT_EQ(wait_starts(L"C:\\HMG.pf.new\\IDE\\IDE.exe")[0].cwd, case_);
  EXPECT_EQ(wait_starts(prg_app_)[0].cwd, case_);
}

// HMG's installer registers a copy in the 32-bit view of the uninstall
// list, and that view is the one read, whatever the build's width: a
// higher version in the 64-bit view is not taken.
TEST_F(ProjectFlow, RegisteredCopiesComeFromThe32BitView) {
  const std::wstring in32 = case_ + L"\\reg32", in64 = case_ + L"\\reg64";
  const wchar_t* const list = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OstrivelTestHmg";
  struct Entry {
    REGSAM view;
    std::wstring name, folder;
  };
  const Entry entries[] = {{KEY_WOW64_32KEY, L"HMG 3.4.3", in32}, {KEY_WOW64_64KEY, L"HMG 3.4.4", in64}};
  for (const Entry& e : entries) {
    copy_file(driver::exe_folder() + L"\\record_args.exe", e.folder + L"\\IDE\\IDE.exe");
    kit::RegKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, list, 0, nullptr, 0, KEY_ALL_ACCESS | e.view, nullptr, key.out(),
                              nullptr),
              ERROR_SUCCESS);
    for (const auto& [value, text] : {std::pair<const wchar_t*, std::wstring>{L"HelpLink", L"http://www.hmgforum.com/"},
                                      {L"DisplayName", e.name},
                                      {L"InstallLocation", e.folder}})
      RegSetValueExW(key.get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  Settings s;
  s.ide_option = L"2";
  settings(s);
  driver::write_bytes(work_ + L"\\demo.hbp", "Main.prg\r\n");
  auto p = run(L"demo");
  ends_with_zero(p);
  for (const Entry& e : entries) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, list, e.view, 0);
  started_with(kit::upper(in32) + L"\\IDE\\IDE.exe", work_ + L"\\demo.hbp", work_ + L"\\Main.prg");
  EXPECT_TRUE(starts_of(in64 + L"\\IDE\\IDE.exe").empty());
}

TEST_F(ProjectFlow, InstallationWindowChoosesTheFolder) {
  const std::wstring folder = L"C:\\HMG.pf.pick";
  hmg_copy(folder, "HMG 3.4.4");
  Settings s;
  s.ide_option = L"1";
  settings(s);
  driver::write_bytes(work_ + L"\\demo.hbp", "Main.prg\r\n");
  {
    auto p = run(L"demo");
    HWND window = driver::wait_window(p.pid(), L"HMG_Ver");
    ASSERT_TRUE(window);
    HWND grid = driver::control(window, L"Grid_1");
    ASSERT_TRUE(driver::wait_until([&] { return driver::list_selected(grid) == 0; }));
    driver::activate(window);
    driver::key(window, VK_RETURN);
    ends_with_zero(p);
    started_with(folder + L"\\IDE\\IDE.exe", work_ + L"\\demo.hbp", work_ + L"\\Main.prg");
  }
  // Leaving the window without a choice: no folder.
  forget_starts({folder + L"\\IDE\\IDE.exe"});
  auto p = run(L"demo");
  HWND window = driver::wait_window(p.pid(), L"HMG_Ver");
  ASSERT_TRUE(window);
  driver::activate(window);
  ASSERT_TRUE(driver::wait_until([&] { return GetForegroundWindow() == window; }));
  driver::key(window, VK_ESCAPE);
  auto box = driver::wait_message_box(p.pid());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title, L"Aborted program execution");
  driver::answer(*box, IDOK);
  ends_with_zero(p);
  Sleep(300);
  EXPECT_TRUE(starts_of(folder + L"\\IDE\\IDE.exe").empty());
  EXPECT_TRUE(starts_of(prg_app_).empty());
}

TEST_F(ProjectFlow, ProjectTextGivesFolderAndFile) {
  settings({});
  struct Case {
    std::wstring args;
    std::wstring file;
    std::wstring ide_gets;
    std::wstring prg_gets;
  };
  const std::vector<Case> cases = {
      {L"\"" + work_ + L"\\demo\"", work_ + L"\\demo.hbp", work_ + L"\\demo.hbp", work_ + L"\\Main.prg"},
      {L"demo.HBP", work_ + L"\\demo.HBP", work_ + L"\\demo.HBP", work_ + L"\\Main.prg"},
      {L"demo", work_ + L"\\demo.hbp", work_ + L"\\demo.hbp", work_ + L"\\Main.prg"},
      {L"x.prg", work_ + L"\\x.prg.hbp", work_ + L"\\x.prg.hbp", work_ + L"\\Main.prg"},
      {L"\"" + work_ + L"\\Old.hbp files\\demo\"", work_ + L"\\Old.hbp files\\demo", work_ + L"\\Old.hbp files\\demo",
       work_ + L"\\Old.hbp files\\Main.prg"},
      // A relative folder stays relative; the IDE resolves it in the folder it inherits.
      {L"sub\\demo", work_ + L"\\sub\\demo.hbp", L"sub\\demo.hbp", L"sub\\Main.prg"},
      // Unquoted blanks are rebuilt; non-ASCII letters pass unchanged.
      {L"My Caf\u00E9\\d\u00E9mo", work_ + L"\\My Caf\u00E9\\d\u00E9mo.hbp", L"My Caf\u00E9\\d\u00E9mo.hbp",
       L"My Caf\u00E9\\Main.prg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kit::narrow(c.args));
    make_folders(kit::folder_part(c.file));
    driver::write_bytes(c.file, "Main.prg\r\n");
    auto p = run(c.args);
    ends_with_zero(p);
    started_with(hmg_ + L"\\IDE\\IDE.exe", c.ide_gets, c.prg_gets);
    EXPECT_EQ(wait_starts(hmg_ + L"\\IDE\\IDE.exe")[0].cwd, work_);
    DeleteFileW(c.file.c_str());
    forget_starts();
  }
}

TEST_F(ProjectFlow, ProjectFileNamesTheMainProgram) {
  settings({});
  struct Case {
    std::string bytes;
    std::wstring main_file;  // what the program for .prg files gets, quoted
  };
  const Case cases[] = {
      {"\r\n\r\nMain.prg\r\nother.prg\r\n", work_ + L"\\Main.prg"},
      {"  Main.prg  \r\n", work_ + L"\\Main.prg  "},
      // A name in quotes; names that end in a backslash arrive whole.
      {"\"my demo.prg\"\r\n", work_ + L"\\my demo.prg"},
      {"", work_ + L"\\"},
      {"sub\\\r\n", work_ + L"\\sub\\"},
      {"Ma\0in.prg\r\n"s, work_ + L"\\Ma"},  // the parameter keeps its closing quote
      // A quote in the line would end the parameter and pass switches on.
      {"Main.prg\" /p \"\\\\server\\share\\x.prg\r\n", work_ + L"\\Main.prg"},
      // A name with a drive is not joined to the project folder.
      {"C:\\Other\\x.prg\r\n", L"C:\\Other\\x.prg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    driver::write_bytes(work_ + L"\\demo.hbp", c.bytes);
    auto p = run(L"demo");
    ends_with_zero(p);
    started_with(hmg_ + L"\\IDE\\IDE.exe", work_ + L"\\demo.hbp", c.main_file);
    forget_starts();
  }
}

TEST_F(ProjectFlow, MissingFolderOrIdeStopsWithItsMessage) {
  driver::write_bytes(work_ + L"\\demo.hbp", "Main.prg\r\n");
  struct Case {
    Settings s;
    const wchar_t* title;
    std::wstring text;
  };
  Settings none;
  none.ide_option = L"0";
  Settings gone;
  gone.hmg = kRoot + L"\\gone";
  Settings blank;
  blank.hmg = L" ";
  Settings highest;  // no HMG copy on this machine
  highest.ide_option = L"2";
  const std::wstring no_folder = L"The IDE version has not been defined.\r\n\r\nPlease run " + app_ +
                                 L"\r\nagain after set it up ther application and try again.";
  const std::wstring missing = kRoot + L"\\gone\\IDE\\IDE.exe";
  const Case cases[] = {
      {none, L"Aborted program execution", no_folder},
      {blank, L"Aborted program execution", no_folder},
      {highest, L"Aborted program execution", no_folder},
      {gone, L"Interrupted program",
       L"The indicated IDE of " + missing + L" was not found.\r\nCheck for " + missing + L"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kit::narrow(c.s.ide_option + L" " + c.s.hmg));
    settings(c.s);
    auto p = run(L"demo");
    auto box = driver::wait_message_box(p.pid());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, c.title);
    EXPECT_EQ(box->text, c.text);
    EXPECT_TRUE(box->system_modal);
    driver::answer(*box, IDOK);
    ends_with_zero(p);
    nothing_started();
  }
}

TEST_F(ProjectFlow, ATextWithoutANameStopsWithNothingWritten) {
  settings({});
  for (const std::wstring& text : {work_ + L"\\", work_ + L"\\.HBP"}) {
    SCOPED_TRACE(kit::narrow(text));
    auto p = run(L"\"" + text + L"\"");
    auto box = driver::wait_message_box(p.pid());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"No project name");
    EXPECT_EQ(box->text, L"There is no project name in " + text);
    EXPECT_TRUE(box->system_modal);
    EXPECT_FALSE(driver::find_window(p.pid(), L"OPTIONBOX"));
    driver::answer(*box, IDOK);
    ends_with_zero(p);
    nothing_started();
    EXPECT_TRUE(names_in(work_).empty());
  }
}

TEST_F(ProjectFlow, EachModeFallsBackToTheOtherIde) {
  settings({});
  driver::write_bytes(work_ + L"\\demo.hbp", "Main.prg\r\n");
  struct Case {
    const wchar_t* mode;
    const wchar_t* remove;
    const wchar_t* started;
  };
  const Case cases[] = {
      {L"1", nullptr, L"IDE_ANSI\\IDE_ANSI.exe"},
      {L"2", nullptr, L"IDE\\IDE.exe"},
      {L"1", L"IDE_ANSI\\IDE_ANSI.exe", L"IDE\\IDE.exe"},
      {L"2", L"IDE\\IDE.exe", L"IDE_ANSI\\IDE_ANSI.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kit::narrow(std::wstring(c.mode) + L" " + c.started));
    ide(L"IDE\\IDE.exe");
    ide(L"IDE_ANSI\\IDE_ANSI.exe");
    if (c.remove) DeleteFileW((hmg_ + L"\\" + c.remove).c_str());
    Settings s;
    s.mode = c.mode;
    settings(s);
    auto p = run(L"demo");
    ends_with_zero(p);
    started_with(hmg_ + L"\\" + c.started, work_ + L"\\demo.hbp", work_ + L"\\Main.prg");
    for (const wchar_t* exe : {L"\\IDE\\IDE.exe", L"\\IDE_ANSI\\IDE_ANSI.exe"}) {
      if (std::wstring(L"\\") + c.started != exe) {
        EXPECT_TRUE(starts_of(hmg_ + exe).empty());
      }
    }
    forget_starts();
  }
}

TEST_F(ProjectFlow, WithoutAProgramForPrgFilesTheIdeStillStarts) {
  settings({});
  driver::write_bytes(work_ + L"\\demo.hbp", "Main.prg\r\n");
  register_prg(false);
  auto p = run(L"demo");
  auto code = p.wait();
  register_prg(true);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0u);
  auto starts = wait_starts(hmg_ + L"\\IDE\\IDE.exe");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].parameters, L"\"" + work_ + L"\\demo.hbp\"");
  EXPECT_FALSE(driver::find_message_box(p.pid()));
}

// .prg files that open with Ostrivel itself (a mistaken "always open with"),
// by whatever spelling the shell gives back, through its batch file, or
// through a launcher that makes a project of the file: the chain ends at
// once. Every start is traced, so an Ostrivel that ends without a trace of
// its own is counted too. An Ostrivel waiting in its option box is the
// chain going on.
TEST_F(ProjectFlow, APrgAssociationLeadingBackHereEndsTheChain) {
  settings({});
  driver::write_bytes(work_ + L"\\demo.hbp", "demo.prg\r\n");
  wchar_t short_name[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameW(app_.c_str(), short_name, MAX_PATH), 0u);
  ASSERT_FALSE(kit::equal_ignoring_case(short_name, app_)) << "no short name to try";
  // Where a program of this width finds System32, as Ostrivel will; the
  // batch file also notes that it ran. The launcher opens the project of
  // a program file, whatever it is given.
  const std::wstring batch = kit::system_folder() + L"\\Ostrivel.bat", ran = case_ + L"\\batch ran.txt";
  const std::wstring launcher = case_ + L"\\tools\\proj.cmd", slow = case_ + L"\\tools\\slow.cmd";
  make_folders(kit::folder_part(launcher));
  const std::string open_project = "@\"" + kit::narrow(app_) + "\" \"%~dpn1.hbp\"\r\n";
  driver::write_bytes(launcher, open_project);
  // The same after a wait past the 5 s that a handover counts for.
  const std::string wait = "@\"" + kit::narrow(driver::exe_folder()) + "\\wait_ms.exe\" 6000\r\n";
  driver::write_bytes(slow, wait + open_project);
  // The same, but handing on the project in its folder's 8.3 spelling, for
  // a main program file not yet written: a missing file has no identity,
  // so only its folder's long spelling shows it for the file handed over.
  const std::wstring long_folder = case_ + L"\\Long Project Folder";
  make_folders(long_folder);
  driver::write_bytes(long_folder + L"\\demo.hbp", "demo.prg\r\n");
  wchar_t short_folder[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameW(long_folder.c_str(), short_folder, MAX_PATH), 0u);
  ASSERT_FALSE(kit::equal_ignoring_case(short_folder, long_folder)) << "no short name to try";
  const std::wstring slow_short = case_ + L"\\tools\\slow short.cmd";
  driver::write_bytes(slow_short, wait + "@\"" + kit::narrow(app_) + "\" \"%~dpns1.hbp\"\r\n");
  // The same through other paths to that folder, the file still missing: a
  // drive letter that stands for it, a link to it, a "\\?\" path; and the
  // other way round, from the drive letter to the folder's own path.
  const std::wstring link = case_ + L"\\J";
  driver::Links links;
  ASSERT_TRUE(links.drive(L'X', long_folder)) << "no drive letter X: to make";
  ASSERT_TRUE(links.folder(link, long_folder)) << "no link to make";
  const auto slow_to = [&](const std::wstring& name, const std::wstring& project) {
    const std::wstring script = case_ + L"\\tools\\" + name + L".cmd";
    driver::write_bytes(script, wait + "@\"" + kit::narrow(app_) + "\" \"" + kit::narrow(project) + "\"\r\n");
    return script;
  };
  const std::wstring by_drive = L"X:\\demo.hbp", by_link = link + L"\\demo.hbp";
  const std::wstring prefixed = L"\\\\?\\" + long_folder + L"\\demo.hbp", own = long_folder + L"\\demo.hbp";
  struct Case {
    const char* spelling;
    std::wstring program;
    size_t ostrivels, ides;         // started in all
    std::wstring folder = {};       // of the project; empty: work_
    std::wstring handed_back = {};  // the project as the launcher gives it, when it names one
    std::wstring start_in = {};     // of the first start; empty: the project's folder
  };
  const Case cases[] = {
      {"other letter case", kit::upper(app_), 1, 1},
      {"8.3 short name", short_name, 1, 1},
      {"\\\\?\\ prefix", L"\\\\?\\" + app_, 1, 1},
      {"batch file", batch, 2, 1},
      {"launcher that opens the project", launcher, 2, 2},
      {"launcher that waits, then opens the project", slow, 2, 2},
      {"launcher that waits, then opens the project by its 8.3 folder", slow_short, 2, 2, long_folder,
       std::wstring(short_folder) + L"\\demo.hbp"},
      {"launcher that waits, then opens the project through a drive letter", slow_to(L"drive", by_drive), 2, 2,
       long_folder, by_drive},
      {"launcher that waits, then opens the project through a link", slow_to(L"link", by_link), 2, 2, long_folder,
       by_link},
      {"launcher that waits, then opens the project by a \\\\?\\ path", slow_to(L"prefixed", prefixed), 2, 2,
       long_folder, prefixed},
      {"started through a drive letter, launcher that waits, then opens the project by the folder's own path",
       slow_to(L"own", own), 2, 2, long_folder, own, L"X:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    const std::wstring folder = c.folder.empty() ? work_ : c.folder;
    driver::write_bytes(batch, "@echo %~1>>\"" + kit::narrow(ran) + "\"\r\n\"" + kit::narrow(app_) + "\" \"%~1\"");
    driver::associate(L".prg", L"\"" + c.program + L"\" \"%1\"");
    driver::TracedRun run(app_, L"demo", c.start_in.empty() ? folder : c.start_in);
    bool asked = false;
    const bool ended = driver::wait_until(
        [&] {
          if (HWND again = driver::find_window(0, L"OPTIONBOX")) {
            asked = true;
            PostMessageW(again, WM_CLOSE, 0, 0);
          }
          return run.wait(0);
        },
        20000);
    EXPECT_TRUE(ended) << "the chain went on for 20 s";
    EXPECT_FALSE(asked) << "Ostrivel started itself on the main program file";
    EXPECT_EQ(run.exit_code(), 0u);
    EXPECT_EQ(run.started(L"Ostrivel.exe"), c.ostrivels);
    const std::vector<Start> ides = starts_of(hmg_ + L"\\IDE\\IDE.exe");
    EXPECT_EQ(ides.size(), c.ides);
    for (const Start& ide : ides) {
      // By the spelling the launcher gave.
      ASSERT_EQ(ide.args.size(), 1u);
      EXPECT_TRUE(kit::same_file(ide.args[0], folder + L"\\demo.hbp")) << kit::narrow(ide.args[0]);
      EXPECT_EQ(ide.mark, L"") << "the IDE inherited the handover";
    }
    if (!c.handed_back.empty() && ides.size() == 2) {
      EXPECT_EQ(ides[1].args[0], c.handed_back) << "the launcher's path did not come through";
    }
    EXPECT_TRUE(starts_of(prg_app_).empty());
    if (c.program == batch) {
      EXPECT_EQ(driver::read_bytes(ran), kit::narrow(work_) + "\\demo.prg\r\n") << "the batch file did not run";
    }
    DeleteFileW(batch.c_str());
    DeleteFileW(ran.c_str());
    forget_starts();
  }
}

// The handover mark counts for a start that comes within 5 s, as a
// launcher's does: started on the file handed over, Ostrivel ends at once;
// on anything else, it starts the IDE and hands nothing on. Later, a start
// whose main program file was handed over starts the IDE, but does not
// hand the file again to the program that holds it; any other start that
// a person makes from inside that program, which inherited the mark, is a
// start like any other. Each mark is made as its case runs.
TEST_F(ProjectFlow, AHandoverMarkCountsOnlyForAStartSoonAfter) {
  settings({});
  driver::write_bytes(work_ + L"\\demo.hbp", "demo.prg\r\n");
  driver::write_bytes(case_ + L"\\work.hbp", "demo.prg\r\n");
  driver::write_bytes(case_ + L"\\empty.hbp", "\r\n");
  struct Case {
    const char* label;
    long long age_ms;  // negative: a mark from the future
    std::wstring handed, args, project;
    size_t ides, prgs;
  };
  const std::wstring demo = L"\"" + work_ + L"\\demo\"";
  const Case cases[] = {
      {"the file handed over, at once", 0, work_ + L"\\demo", demo, L"", 0, 0},
      {"the file handed over, by a \\\\?\\ spelling, at once", 0, work_ + L"\\demo.hbp",
       L"\"\\\\?\\" + work_ + L"\\demo.hbp\"", L"", 0, 0},
      {"the file handed over, later", 6000, work_ + L"\\demo", demo, work_ + L"\\demo.hbp", 1, 1},
      {"its main program file handed over, later", 6000, work_ + L"\\demo.prg", demo, work_ + L"\\demo.hbp", 1, 0},
      {"another project, later", 6000, work_ + L"\\other.prg", demo, work_ + L"\\demo.hbp", 1, 1},
      {"a mark from the future", -60000, work_ + L"\\demo", demo, work_ + L"\\demo.hbp", 1, 1},
      {"another project, at once", 0, work_ + L"\\other.prg", demo, work_ + L"\\demo.hbp", 1, 0},
      // An empty first line hands over the folder: a folder is no file.
      {"the folder handed over", 0, work_ + L"\\", L"\"" + work_ + L"\"", case_ + L"\\work.hbp", 1, 0},
      {"the folder handed over, later, as its main program file", 6000, case_ + L"\\", L"\"" + case_ + L"\\empty\"",
       case_ + L"\\empty.hbp", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ULONGLONG now = GetTickCount64();
    ASSERT_GT(now, 60000u);
    const std::wstring mark = std::to_wstring(now - c.age_ms) + L" " + c.handed;
    SetEnvironmentVariableW(L"OSTRIVEL_HANDED_OVER", mark.c_str());
    auto p = run(c.args);
    SetEnvironmentVariableW(L"OSTRIVEL_HANDED_OVER", nullptr);
    ends_with_zero(p);
    if (c.ides) wait_starts(hmg_ + L"\\IDE\\IDE.exe");
    if (c.prgs) wait_starts(prg_app_);
    Sleep(300);
    EXPECT_FALSE(driver::find_window(0, L"OPTIONBOX"));
    const std::vector<Start> ides = starts_of(hmg_ + L"\\IDE\\IDE.exe"), prgs = starts_of(prg_app_);
    ASSERT_EQ(ides.size(), c.ides);
    ASSERT_EQ(prgs.size(), c.prgs);
    if (c.ides) {
      EXPECT_EQ(ides[0].args, std::vector<std::wstring>{c.project});
      EXPECT_EQ(ides[0].mark, L"");
    }
    // The program for .prg files gets a fresh mark of its own.
    if (c.prgs) {
      EXPECT_TRUE(kit::contains(prgs[0].mark, L" " + work_ + L"\\demo.prg")) << kit::narrow(prgs[0].mark);
    }
    forget_starts();
  }
}

// --- creating a missing project ------------------------------------------------

// The form file's line 2 carries the local date and time of its writing.
void expect_form_file(const std::wstring& path, std::time_t before, std::time_t after) {
  const std::string bytes = driver::read_bytes(path);
  const std::regex shape(
      "\xEF\xBB\xBF\\* HMG-IDE UNICODE Form Designer Generated Code\r\n"
      "\\* Generated by Ostrivel on (\\d\\d)/(\\d\\d)/(\\d\\d\\d\\d) at (\\d\\d):(\\d\\d)h\\.\r\n\r\n"
      "DEFINE WINDOW TEMPLATE AT 254, 369 WIDTH 550 HEIGHT 350 VIRTUAL WIDTH Nil VIRTUAL HEIGHT Nil TITLE \"\" "
      "ICON NIL MAIN CURSOR NIL ON INIT Nil ON RELEASE Nil ON INTERACTIVECLOSE Nil ON MOUSECLICK Nil ON MOUSEDRAG Nil "
      "ON MOUSEMOVE Nil ON SIZE Nil ON MAXIMIZE Nil ON MINIMIZE Nil ON PAINT Nil BACKCOLOR Nil NOTIFYICON NIL "
      "NOTIFYTOOLTIP NIL ON NOTIFYCLICK Nil ON GOTFOCUS Nil ON LOSTFOCUS Nil ON SCROLLUP Nil ON SCROLLDOWN Nil ON "
      "SCROLLLEFT Nil ON SCROLLRIGHT Nil ON HSCROLLBOX Nil ON VSCROLLBOX Nil\r\n\r\nEND WINDOW\r\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(bytes, m, shape)) << bytes;
  std::tm written = {};
  written.tm_mday = std::stoi(m[1]);
  written.tm_mon = std::stoi(m[2]) - 1;
  written.tm_year = std::stoi(m[3]) - 1900;
  written.tm_hour = std::stoi(m[4]);
  written.tm_min = std::stoi(m[5]);
  written.tm_isdst = -1;
  const std::time_t t = std::mktime(&written);
  // Taken between the two moments, to the minute.
  std::tm start = *std::localtime(&before);
  start.tm_sec = 0;
  EXPECT_GE(t, std::mktime(&start));
  EXPECT_LE(t, after);
}

std::string main_text(const std::string& form) {
  return kBom + "#include <hmg.ch>\r\n\r\nFunction Main\r\nLoad Window " + form + "\r\n" + form + ".Center\r\n" + form +
         ".Activate\r\nReturn Nil";
}

class ProjectCreation : public ProjectFlow {
 protected:
  using Pick = std::function<int(const std::vector<std::wstring>&)>;
  static Pick nth(int k) {
    return [k](const std::vector<std::wstring>&) { return k; };
  }
  // Runs Ostrivel on project demo, picks a choice in the box (none: the
  // preselected one stays) and leaves by way ("ok", "cancel", "esc").
  std::vector<std::wstring> create(const Pick& pick = {}, const char* way = "ok",
                                   const std::wstring& project = L"demo") {
    std::vector<std::wstring> texts;
    before_ = std::time(nullptr);
    auto p = run(project);
    HWND box = driver::wait_window(p.pid(), L"OPTIONBOX");
    EXPECT_TRUE(box);
    if (!box) return texts;
    title_ = driver::text(box);
    caption_ = driver::text(driver::control(box, L"Frame_1"));
    for (HWND option : driver::controls(box, L"Radio_1")) texts.push_back(driver::text(option));
    if (const int k = pick ? pick(texts) : 0) {
      HWND option = driver::control(box, L"Radio_1", k);
      driver::click(option);
      EXPECT_TRUE(driver::wait_until([&] { return driver::is_checked(option); }));
    }
    if (std::string(way) == "ok") driver::click(driver::control(box, L"OK"));
    if (std::string(way) == "cancel") driver::click(driver::control(box, L"CANCEL"));
    if (std::string(way) == "esc") {
      driver::activate(box);
      EXPECT_TRUE(driver::wait_until([&] { return GetForegroundWindow() == box; }));
      driver::key(box, VK_ESCAPE);
    }
    ends_with_zero(p);
    after_ = std::time(nullptr);
    return texts;
  }

  std::time_t before_ = 0, after_ = 0;
  std::wstring title_, caption_;
};

TEST_F(ProjectCreation, PreselectedNewProgramWritesFormMainAndProject) {
  settings({});
  const auto choices = create();
  EXPECT_EQ(title_, L"Project \"demo.hbp\" not found");
  EXPECT_EQ(caption_, L"At " + work_);
  EXPECT_EQ(choices, (std::vector<std::wstring>{L"Create new project \"demo\" with new -> Main.prg",
                                                L"Create new project \"demo\" with new -> demo.prg"}));
  EXPECT_EQ(names_in(work_), (std::vector<std::wstring>{L"demo.Fmg", L"demo.hbp", L"demo.prg"}));
  expect_form_file(work_ + L"\\demo.Fmg", before_, after_);
  EXPECT_EQ(driver::read_bytes(work_ + L"\\demo.prg"), main_text("demo"));
  EXPECT_EQ(driver::read_bytes(work_ + L"\\demo.hbp"), "demo.prg\r\n");
  started_with(hmg_ + L"\\IDE\\IDE.exe", work_ + L"\\demo.hbp", work_ + L"\\demo.prg");
}

TEST_F(ProjectCreation, NamesWithBlanksAndAccentsGoIntoTheFilesAsUtf8) {
  settings({});
  const std::wstring folder = work_ + L"\\Caf\u00E9 x";
  make_folders(folder);
  const auto choices = create({}, "ok", L"\"Caf\u00E9 x\\d\u00E9mo 1\"");
  EXPECT_EQ(title_, L"Project \"d\u00E9mo 1.hbp\" not found");
  EXPECT_EQ(caption_, L"At Caf\u00E9 x");  // the folder as the project text gives it
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[1], L"Create new project \"d\u00E9mo 1\" with new -> d\u00E9mo 1.prg");
  EXPECT_EQ(driver::read_bytes(folder + L"\\d\u00E9mo 1.prg"), main_text("d\xC3\xA9mo 1"));
  EXPECT_EQ(driver::read_bytes(folder + L"\\d\u00E9mo 1.hbp"), "d\xC3\xA9mo 1.prg\r\n");
  expect_form_file(folder + L"\\d\u00E9mo 1.Fmg", before_, after_);
  started_with(hmg_ + L"\\IDE\\IDE.exe", L"Caf\u00E9 x\\d\u00E9mo 1.hbp", L"Caf\u00E9 x\\d\u00E9mo 1.prg");
}

TEST_F(ProjectCreation, CancelAndEscWriteAndStartNothing) {
  settings({});
  driver::write_bytes(work_ + L"\\app.prg", "Function Main\r\n");
  for (const char* way : {"cancel", "esc"}) {
    SCOPED_TRACE(way);
    create(nth(2), way);
    EXPECT_EQ(names_in(work_), std::vector<std::wstring>{L"app.prg"});
    nothing_started();
  }
}

TEST_F(ProjectCreation, ExistingProgramsAreOfferedAndKept) {
  // app.prg holds two main-function texts and is offered twice; Main.prg exists,
  // so no new Main.prg is offered; plain.prg has none; hidden.prg is not listed.
  settings({});
  const std::string app = "Function Main()\r\n  Procedure Main\r\n";
  driver::write_bytes(work_ + L"\\app.prg", app);
  driver::write_bytes(work_ + L"\\Main.prg", "function mainform\r\n");
  driver::write_bytes(work_ + L"\\Main.Fmg", "my form");
  driver::write_bytes(work_ + L"\\plain.prg", "? 1\r\n");
  driver::write_bytes(work_ + L"\\hidden.prg", "Function Main\r\n");
  SetFileAttributesW((work_ + L"\\hidden.prg").c_str(), FILE_ATTRIBUTE_HIDDEN);
  std::time_t app_before = 0, app_after = 0;
  for (const wchar_t* file : {L"app.prg", L"Main.prg"}) {
    SCOPED_TRACE(kit::narrow(file));
    auto choices = create([&](const std::vector<std::wstring>& texts) {
      for (size_t k = 0; k < texts.size(); ++k)
        if (texts[k] == L"Create new project \"demo\" with existed -> " + std::wstring(file)) return int(k + 1);
      return 0;
    });
    std::sort(choices.begin(), choices.end() - 1);  // the listing order is the file system's
    EXPECT_EQ(choices, (std::vector<std::wstring>{L"Create new project \"demo\" with existed -> Main.prg",
                                                  L"Create new project \"demo\" with existed -> app.prg",
                                                  L"Create new project \"demo\" with existed -> app.prg",
                                                  L"Create new project \"demo\" with new -> demo.prg"}));
    if (file == std::wstring(L"app.prg")) {
      app_before = before_;
      app_after = after_;
    }
    EXPECT_EQ(driver::read_bytes(work_ + L"\\demo.hbp"), kit::narrow(file) + "\r\n");
    started_with(hmg_ + L"\\IDE\\IDE.exe", work_ + L"\\demo.hbp", work_ + L"\\" + file);
    DeleteFileW((work_ + L"\\demo.hbp").c_str());
    forget_starts();
  }
  // The programs are untouched; the form file is written for app.prg only, the existing one stays.
  EXPECT_EQ(driver::read_bytes(work_ + L"\\app.prg"), app);
  EXPECT_EQ(driver::read_bytes(work_ + L"\\Main.prg"), "function mainform\r\n");
  EXPECT_EQ(driver::read_bytes(work_ + L"\\Main.Fmg"), "my form");
  expect_form_file(work_ + L"\\app.Fmg", app_before, app_after);
}

TEST_F(ProjectCreation, StylesWriteTheirFilesByteForByte) {
  const std::wstring tmpl = case_ + L"\\app\\Template.prg";
  struct Case {
    const wchar_t* style;
    const wchar_t* fmg;
    const char* template_bytes;  // null: no Template.prg
    std::string main;
    bool form;
  };
  const Case cases[] = {
      {L"1", L"T", "T <HbpFile>", main_text("demo"), true},  // the template is for style 2 only
      {L"1", L"F", nullptr, main_text("demo"), false},
      {L"2", L"T", nullptr, main_text("demo"), false},
      {L"2", L"T", "\xEF\xBB\xBF* <HbpFile>\r\n<FileMain>.Activate <hbpfile>\n<FileMain>",
       "\xEF\xBB\xBF* demo\r\ndemo.Activate <hbpfile>\ndemo", false},
      {L"2", L"T", "no placeholders", "no placeholders", false},
      {L"0", L"T", "<HbpFile>", "demo", false},  // a missing Prg_Style reads as 0: the template style
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kit::narrow(std::wstring(c.style) + c.fmg) + (c.template_bytes ? c.template_bytes : "-"));
    Settings s;
    s.prg_style = c.style;
    s.fmg = c.fmg;
    settings(s);
    DeleteFileW(tmpl.c_str());
    if (c.template_bytes) driver::write_bytes(tmpl, c.template_bytes);
    create();
    EXPECT_EQ(driver::read_bytes(work_ + L"\\demo.prg"), c.main);
    EXPECT_EQ(driver::read_bytes(work_ + L"\\demo.hbp"), "demo.prg\r\n");
    EXPECT_EQ(kit::any_entry_exists(work_ + L"\\demo.Fmg"), c.form);
    if (c.form) expect_form_file(work_ + L"\\demo.Fmg", before_, after_);
    started_with(hmg_ + L"\\IDE\\IDE.exe", work_ + L"\\demo.hbp", work_ + L"\\demo.prg");
    remove_tree(work_);
    make_folders(work_);
    forget_starts();
  }
}

// A template that another program holds cannot be read: the creation stops
// with the box that says so, writes nothing and starts nothing (it would
// have given an empty main program, and the IDE would have opened it).
TEST_F(ProjectCreation, AnUnreadableTemplateStopsTheCreation) {
  const std::wstring tmpl = case_ + L"\\app\\Template.prg";
  Settings s;
  s.prg_style = L"2";
  settings(s);
  driver::write_bytes(tmpl, "* <HbpFile>");
  kit::UniqueHandle hold(CreateFileW(tmpl.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(hold);
  auto p = run(L"demo");
  HWND box = driver::wait_window(p.pid(), L"OPTIONBOX");
  ASSERT_TRUE(box);
  driver::click(driver::control(box, L"OK"));
  auto message = driver::wait_message_box(p.pid());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->title, L"Project not created");
  EXPECT_EQ(message->text, L"The template cannot be read, so it is left as it is:\r\n" + tmpl);
  driver::answer(*message, IDOK);
  ends_with_zero(p);
  hold.reset();
  nothing_started();
  EXPECT_TRUE(names_in(work_).empty());
  EXPECT_EQ(driver::read_bytes(tmpl), "* <HbpFile>");
}

TEST_F(ProjectCreation, HiddenFilesOfTheSameNameAreNeverReplaced) {
  settings({});
  for (const wchar_t* name : {L"demo.prg", L"demo.Fmg"}) {
    driver::write_bytes(work_ + L"\\" + name, "hidden " + kit::narrow(name));
    SetFileAttributesW((work_ + L"\\" + name).c_str(), FILE_ATTRIBUTE_HIDDEN);
  }
  // They stay as they are; the new project file names the hidden program.
  create();
  for (const wchar_t* name : {L"demo.prg", L"demo.Fmg"})
    EXPECT_EQ(driver::read_bytes(work_ + L"\\" + name), "hidden " + kit::narrow(name));
  EXPECT_EQ(driver::read_bytes(work_ + L"\\demo.hbp"), "demo.prg\r\n");
  started_with(hmg_ + L"\\IDE\\IDE.exe", work_ + L"\\demo.hbp", work_ + L"\\demo.prg");
}

TEST_F(ProjectCreation, APathInTheWayStopsItBeforeAnyWrite) {
  settings({});
  struct Case {
    const wchar_t* name;
    bool folder;     // else a hidden file
    bool box_first;  // the option box comes: the path is known after the choice
  };
  const Case cases[] = {
      {L"demo.hbp", true, false},
      {L"demo.hbp", false, false},  // a hidden project would be opened in place of the new one
      {L"demo.prg", true, true},
      {L"demo.Fmg", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kit::narrow(c.name) + (c.folder ? " folder" : " hidden"));
    const std::wstring path = work_ + L"\\" + c.name;
    if (c.folder) {
      make_folders(path);
    } else {
      driver::write_bytes(path, "old.prg\r\n");
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    auto p = run(L"demo");
    if (c.box_first) {
      HWND box = driver::wait_window(p.pid(), L"OPTIONBOX");
      ASSERT_TRUE(box);
      driver::click(driver::control(box, L"OK"));
    }
    auto message = driver::wait_message_box(p.pid());
    ASSERT_TRUE(message);
    EXPECT_FALSE(driver::find_window(p.pid(), L"OPTIONBOX"));
    EXPECT_EQ(message->title, L"Project not created");
    EXPECT_EQ(message->text, L"The file " + path + L" could not be written.\r\n\r\n" +
                                 (c.folder ? L"A folder of that name is in the way."
                                           : L"A hidden or system file of that name is in the way.") +
                                 L"\r\n\r\nThe IDE is not started.");
    driver::answer(*message, IDOK);
    ends_with_zero(p);
    nothing_started();
    EXPECT_EQ(names_in(work_), std::vector<std::wstring>{c.name});
    if (!c.folder) {
      EXPECT_EQ(driver::read_bytes(path), "old.prg\r\n");
    }
    remove_tree(work_);
    make_folders(work_);
  }
}

// A name Windows refuses for the project file: the files written before it
// are taken back, and only those. With a new Main.prg that is the form file
// and Main.prg; with a program file of the user's chosen, the form file
// alone, and the user's file stays byte for byte.
TEST_F(ProjectCreation, AFailedWriteIsReportedAndNothingStarts) {
  settings({});
  const std::string mine = "Function Main()\r\n  ? \"mine\"\r\nReturn Nil\r\n";
  struct Case {
    const wchar_t* choice;
    bool users_file;
  };
  for (const Case& c : {Case{L"new -> Main.prg", false}, Case{L"existed -> app.prg", true}}) {
    SCOPED_TRACE(kit::narrow(c.choice));
    if (c.users_file) driver::write_bytes(work_ + L"\\app.prg", mine);
    const std::vector<std::wstring> before = names_in(work_);
    auto p = run(L"de*mo");
    HWND box = driver::wait_window(p.pid(), L"OPTIONBOX");
    ASSERT_TRUE(box);
    HWND option = driver::control(box, L"Radio_1", 1);
    ASSERT_EQ(driver::text(option), L"Create new project \"de*mo\" with " + std::wstring(c.choice));
    driver::click(option);
    ASSERT_TRUE(driver::wait_until([&] { return driver::is_checked(option); }));
    driver::click(driver::control(box, L"OK"));
    auto message = driver::wait_message_box(p.pid());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->title, L"Project not created");
    EXPECT_EQ(message->text.rfind(L"The file " + work_ + L"\\de*mo.hbp could not be written.", 0), 0u)
        << kit::narrow(message->text);
    EXPECT_EQ(names_in(work_), before);  // already while the box is up
    if (c.users_file) {
      EXPECT_EQ(driver::read_bytes(work_ + L"\\app.prg"), mine);
    }
    driver::answer(*message, IDOK);
    ends_with_zero(p);
    nothing_started();
  }
}

}  // namespace
