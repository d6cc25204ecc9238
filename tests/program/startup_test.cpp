// The entry's start-up as whole processes: the command line as Windows hands
// it over (GetCommandLineW), the run-time values and settings start-up
// leaves, and the elevated restart of a first run. startup_probe.exe runs
// the real start-up and records instead of taking a road.
#include <gtest/gtest.h>

#include <map>

#include "driver/driver.h"
#include "kit/fs.h"
#include "kit/text.h"

namespace {

// One record from the probe log. Keys map to their last value, "arg" lines are kept in order, and
// operator[] returns "(missing)" for an absent key. An absent key therefore fails even against an
// expected empty value such as CNEWIDE "".
struct Block {
  std::map<std::string, std::string> values;
  std::vector<std::string> args;
  std::string operator[](const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? "(missing)" : it->second;
  }
};

// Splits the log on CRLF. Each "end" line closes a block, lines without '=' are skipped, and a
// trailing block with no "end" is dropped. For example, "arg=a\r\narg=b\r\nroad=setup\r\nend\r\n"
// gives one block with args {a,b} and road "setup".
std::vector<Block> read_log(const std::wstring& path) {
  std::vector<Block> blocks;
  Block block;
  const std::string text = driver::read_bytes(path);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // When no CRLF remains, end equals size and start moves past it, which ends the loop.
    start = end + 2;
    if (line == "end") {
      blocks.push_back(std::move(block));
      block = Block();
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // This compare tests the whole key against "arg", so a key like "args" goes into values
    // instead.
    if (line.compare(0, eq, "arg") == 0) {
      block.args.push_back(line.substr(eq + 1));
    } else {
      block.values[line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  return blocks;
}

// A copy of the probe in a folder of its own (with blanks and a non-ASCII
// letter in its path), so that each case has its own Ostrivel.ini.
class Probe {
 public:
  // Each probe lives in its own folder, named after the test exe folder plus the case name. An
  // existing folder is reused. CopyFileW with FALSE overwrites an older copy, and the old log and
  // ini are deleted so no case sees a file from an earlier run.
  explicit Probe(const std::wstring& name) {
    folder_ = driver::exe_folder() +
              L"\\Pr\x00F6"
              L"be " +
              name;
    CreateDirectoryW(folder_.c_str(), nullptr);
    exe_ = folder_ + L"\\startup_probe.exe";
    EXPECT_TRUE(CopyFileW((driver::exe_folder() + L"\\startup_probe.exe").c_str(), exe_.c_str(), FALSE));
    DeleteFileW(log().c_str());
    DeleteFileW(ini().c_str());
  }
  const std::wstring& exe() const { return exe_; }
  const std::wstring& folder() const { return folder_; }
  std::wstring ini() const { return folder_ + L"\\Ostrivel.ini"; }
  // The log sits beside the copied exe, named after it with ".log" added.
  std::wstring log() const { return exe_ + L".log"; }

  // The quoted exe path becomes the first token, and the tail is appended as given. Each tail must
  // therefore bring its own leading blank or tab.
  driver::Process start(const std::wstring& tail) const { return driver::start_raw(exe_, L"\"" + exe_ + L"\"" + tail); }
  std::vector<Block> blocks() const { return read_log(log()); }

 private:
  std::wstring folder_, exe_;
};

// Prefixes the FF FE byte-order mark to the raw wchar_t bytes, which on Windows are UTF-16LE.
std::string utf16_ini(const std::wstring& text) {
  return "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// A file with only IDE_Option=1. It makes the configuration exist, so start-up skips the first-run
// path.
const std::string kIni = utf16_ini(L"[CONFIGURATIONS]\r\nIDE_Option=1\r\n");

// The probe exits with 10 on the setup road and 11 on the project road. Only a lone, upper-case
// "/ADMIN" sets LELEVATED to 1. Split arguments are rejoined with single blanks, so "C:\My
// Projects" becomes "C:\My Projects".
TEST(Startup, SplitsTheCommandLineOfTheProcessAndChoosesTheRoad) {
  // The folder name alone is 300 characters, longer than MAX_PATH, so the case checks that nothing
  // gets cut.
  const std::string long_path = "C:\\" + std::string(300, 'p') + "\\demo.hbp";
  struct Case {
    std::wstring tail;
    std::vector<std::string> args;
    std::string project, road, elevated;
  };
  const Case cases[] = {
      {L"", {}, "", "setup", "0"},
      {L" \"   \"", {"   "}, "   ", "setup", "0"},
      {L" /X", {"/X"}, "", "setup", "0"},
      {L" /ADMIN", {"/ADMIN"}, "", "setup", "1"},
      {L" /admin", {"/admin"}, "", "setup", "0"},
      {L" /X demo", {"/X", "demo"}, " demo", "project", "0"},
      {L"\tdemo  /X\r\nmore", {"demo", "/X", "more"}, "demo more", "project", "0"},
      {L" C:\\My   Projects\\demo.hbp", {"C:\\My", "Projects\\demo.hbp"}, "C:\\My Projects\\demo.hbp", "project", "0"},
      {L" \"C:\\W\x00F6rk d\x00EDr\\\" \x0434\x0435\x043C\x043E",
       {"C:\\W\xC3\xB6rk d\xC3\xADr\\", "\xD0\xB4\xD0\xB5\xD0\xBC\xD0\xBE"},
       "C:\\W\xC3\xB6rk d\xC3\xADr\\ \xD0\xB4\xD0\xB5\xD0\xBC\xD0\xBE",
       "project",
       "0"},
      {L" /ADMIN name", {"/ADMIN", "name"}, " name", "project", "0"},
      {L" name /ADMIN", {"name", "/ADMIN"}, "name", "project", "0"},
      {L" de\"mo \"x \"open end ", {"demo x", "open end "}, "demo x open end ", "project", "0"},
      {L" \"" + kit::widen(long_path) + L"\"", {long_path}, long_path, "project", "0"},
  };
  // A single probe and ini serve every case, and the log is cleared before each start so that
  // blocks() sees only that run.
  Probe probe(L"cmdline");
  driver::write_bytes(probe.ini(), kIni);
  for (const auto& c : cases) {
    DeleteFileW(probe.log().c_str());
    const std::string label = kit::narrow(c.tail);
    EXPECT_EQ(probe.start(c.tail).wait(), std::optional<DWORD>(c.road == "setup" ? 10 : 11)) << label;
    const auto blocks = probe.blocks();
    // An ASSERT inside the loop ends the whole test, so later cases go unchecked after a failure.
    ASSERT_EQ(blocks.size(), 1u) << label;
    EXPECT_EQ(blocks[0].args, c.args) << label;
    EXPECT_EQ(blocks[0]["project"], c.project) << label;
    EXPECT_EQ(blocks[0]["road"], c.road) << label;
    EXPECT_EQ(blocks[0]["LELEVATED"], c.elevated) << label;
  }
}

// Each case gets a fresh folder and re-registers both associations, so file and registry state do
// not carry over between cases.
TEST(Startup, LeavesTheRunTimeValuesAndSettings) {
  const std::wstring other = driver::exe_folder() + L"\\record_args.exe";
  struct Case {
    const char* label;
    std::string ini;  // empty: no file
    bool hidden;
    bool hbp_is_ours;
    std::map<std::string, std::string> want;
  };
  // These are the values when no file is read; a hidden file counts as no file. An existing file
  // without keys gives zeros instead: "file without keys" has NOPTIDE 1 from IDE_Option=1, and the
  // rest are 0 or empty.
  const std::map<std::string, std::string> defaults = {{"LISINI", "0"},   {"NOPTIDE", "2"}, {"CNEWIDE", ""},
                                                       {"NOPTMODE", "2"}, {"NOPTPRG", "1"}, {"LFMG", "1"}};
  const Case cases[] = {
      {"no file", "", false, true, defaults},
      {"hidden file", kIni, true, true, defaults},
      {"file",
       utf16_ini(L"[CONFIGURATIONS]\r\nIDE_Option=3\r\nIDE_HMG_Version=C:\\HMG.3.4.4\r\nCompile_Mode=1\r\n"
                 L"Set_for_HBP=T\r\nSet_In_Path=T\r\nPrg_Style=2\r\nCreate_Fmg=F\r\n"),
       false,
       false,
       {{"LISINI", "1"},
        {"NOPTIDE", "3"},
        {"CNEWIDE", "C:\\HMG.3.4.4"},
        {"NOPTMODE", "1"},
        {"NOPTPRG", "2"},
        {"LFMG", "0"}}},
      {"file without keys",
       kIni,
       false,
       true,
       {{"LISINI", "1"}, {"NOPTIDE", "1"}, {"CNEWIDE", ""}, {"NOPTMODE", "0"}, {"NOPTPRG", "0"}, {"LFMG", "0"}}},
  };
  for (const auto& c : cases) {
    Probe probe(kit::widen(c.label));
    if (!c.ini.empty()) {
      driver::write_bytes(probe.ini(), c.ini);
      if (c.hidden) SetFileAttributesW(probe.ini().c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    // .hbp opens with this executable under a path in other letter case, or
    // with another program; .prg files with the stand-in program.
    const std::wstring hbp_program = c.hbp_is_ours ? kit::upper(probe.exe()) : other;
    // The command is registered in the usual quoted-program "%1" form.
    driver::associate(L".hbp", L"\"" + hbp_program + L"\" \"%1\"");
    driver::associate(L".prg", L"\"" + other + L"\" \"%1\"");
    EXPECT_EQ(probe.start(L" demo").wait(), std::optional<DWORD>(11)) << c.label;
    const auto blocks = probe.blocks();
    ASSERT_EQ(blocks.size(), 1u) << c.label;
    const Block& b = blocks[0];
    for (const auto& [key, value] : c.want) EXPECT_EQ(b[key], value) << c.label << ": " << key;
    const std::string exe = kit::narrow(probe.exe());
    const std::string folder = kit::narrow(probe.folder());
    EXPECT_EQ(b["CCURPROGRAM"], exe) << c.label;
    EXPECT_EQ(b["executable"], exe) << c.label;
    EXPECT_EQ(b["CINIFILE"], folder + "\\Ostrivel.ini") << c.label;
    EXPECT_EQ(b["template"], folder + "\\Template.prg") << c.label;
    // CAPP holds the registered program as written, upper case included. LHBP is 1 even though the
    // letter case differs from the exe path.
    EXPECT_EQ(b["CAPP"], kit::narrow(hbp_program)) << c.label;
    EXPECT_EQ(b["LHBP"], c.hbp_is_ours ? "1" : "0") << c.label;
    EXPECT_EQ(b["prg_program"], kit::narrow(other)) << c.label;
    EXPECT_EQ(b["LISADMIN"], "1") << c.label;  // Wine's answer
    // Four values are joined so a single comparison covers them all.
    EXPECT_EQ(b["LDELTEMP"] + b["LUTF"] + b["bom"] + b["tooltips"], "11111") << c.label;
    EXPECT_EQ(b["project_values"], "(none)|(none)|(none)") << c.label;
    EXPECT_EQ(b["lists"], "0|0") << c.label;
    // Start-up reads the file, never writes it.
    EXPECT_EQ(driver::read_bytes(probe.ini()), c.ini) << c.label;
  }
}

// OSTRIVEL_PROBE_RIGHTS=none makes the probe act as if it lacked rights, and
// OSTRIVEL_PROBE_COPY_EXIT sets the exit code the elevated copy reports. With no ini, the first
// instance shows a box, restarts elevated and waits. It ends with 0 when the copy succeeds;
// otherwise it goes on to the setup itself.
TEST(Startup, AFirstRunWithoutRightsRestartsElevatedAndWaits) {
  struct Case {
    const char* label;
    bool ini;
    const wchar_t* tail;
    const wchar_t* copy_exit;
    DWORD exit;                     // of the first instance: 0 ended, 10 went on to the setup
    std::vector<std::string> runs;  // who reached the setup, with LELEVATED and LISADMIN
  };
  const Case cases[] = {
      {"copy succeeds", false, L"", L"0", 0, {"copy:11"}},
      {"copy fails", false, L"", L"70", 10, {"copy:11", "first:00"}},
      {"copy ends negative", false, L"", L"2147483648", 10, {"copy:11", "first:00"}},
      {"file present", true, L"", L"0", 10, {"first:00"}},
      {"ADMIN by hand", true, L" /ADMIN", L"0", 10, {"first:10"}},
  };
  SetEnvironmentVariableW(L"OSTRIVEL_PROBE_RIGHTS", L"none");
  for (const auto& c : cases) {
    SetEnvironmentVariableW(L"OSTRIVEL_PROBE_COPY_EXIT", c.copy_exit);
    Probe probe(kit::widen(c.label));
    if (c.ini) driver::write_bytes(probe.ini(), kIni);
    driver::Process first = probe.start(c.tail);
    if (!c.ini) {
      // The box must appear before any block is written, which proves start-up waits for the user.
      const auto box = driver::wait_message_box(first.pid());
      ASSERT_TRUE(box) << c.label;
      EXPECT_EQ(box->title, L"The configuration file could not be found");
      EXPECT_EQ(box->text,
                L"For the next step you will have to grant administrator rights to let the settings in the REGISTRY "
                L"take effect.");
      EXPECT_TRUE(box->system_modal);
      EXPECT_FALSE(box->yes_no);
      EXPECT_TRUE(probe.blocks().empty()) << "nothing may start before the box is closed";
      driver::answer(*box, IDOK);
    }
    // The first instance is waited on only after the box is answered, since it would block until
    // then.
    EXPECT_EQ(first.wait(), std::optional<DWORD>(c.exit)) << c.label;
    std::vector<std::string> runs;
    for (const Block& b : probe.blocks()) {
      EXPECT_EQ(b["road"], "setup") << c.label;
      // Only the elevated copy reports LISADMIN 1 under these rights, so that value tells the copy
      // from the first instance. "copy:11" means LELEVATED 1 and LISADMIN 1.
      const bool copy = b["LISADMIN"] == "1";
      runs.push_back((copy ? "copy:" : "first:") + b["LELEVATED"] + b["LISADMIN"]);
      if (copy) {
        // "runas", the executable, "/ADMIN" alone, shown normally.
        EXPECT_EQ(b.args, std::vector<std::string>{"/ADMIN"}) << c.label;
        EXPECT_EQ(b["CCURPROGRAM"], kit::narrow(probe.exe())) << c.label;
        EXPECT_EQ(b["show"], "1") << c.label;
      }
    }
    // In "ADMIN by hand", LELEVATED is 1 without rights and no copy is made, because the file is
    // present.
    EXPECT_EQ(runs, c.runs) << c.label;
  }
  // The variables are cleared so later tests start probes with normal rights.
  SetEnvironmentVariableW(L"OSTRIVEL_PROBE_RIGHTS", nullptr);
  SetEnvironmentVariableW(L"OSTRIVEL_PROBE_COPY_EXIT", nullptr);
}

}  // namespace
