// The shell from the launcher's side: which executable an extension opens
// with (associations registered in the test prefix), and starting a
// program and waiting for its exit code.
#include <gtest/gtest.h>

#include <climits>

#include "driver/driver.h"
#include "kit/fs.h"
#include "kit/text.h"
#include "launcher/launcher.h"

namespace {

// Each case registers its association just before looking it up, and only a command naming an
// existing executable yields a path; shell32.dll, in either letter case, a missing program, and no
// registration all yield an empty string.
TEST(GetAppByExt, GivesTheAssociatedExecutableOrNothing) {
  const std::wstring exe = driver::exe_folder() + L"\\record_args.exe";
  const std::wstring system = kit::system_folder();
  struct Case {
    const wchar_t* extension;
    std::wstring command;  // empty: not registered
    std::wstring executable;
  };
  const Case cases[] = {
      {L".ost1", L"\"" + exe + L"\" \"%1\"", exe},
      {L".ost2", L"\"" + system + L"\\SHELL32.DLL\" %1", L""},
      {L".ost3", L"\"" + kit::upper(system) + L"\\shell32.dll\",OpenAs %1", L""},
      {L".ost4", L"\"C:\\nowhere\\absent.exe\" \"%1\"", L""},
      {L".ost5", L"", L""},
  };
  for (const auto& c : cases) {
    // .ost5 is skipped here, so it stays unregistered and covers the lookup of an unknown
    // extension.
    if (!c.command.empty()) driver::associate(c.extension, c.command);
    EXPECT_EQ(ostrivel::GETAPPBYEXT(c.extension), c.executable) << kit::narrow(c.extension);
  }
}

struct Start {
  std::optional<std::wstring> verb, parameters, folder;
};

// Every program is looked up in the driver's executable folder; the optional fields pass through
// unset when absent, and the result is whatever SHELLEXECUTEEX returns.
int run_helper(const std::wstring& program, const Start& r) {
  ostrivel::ShellRun run;
  run.file = driver::exe_folder() + L"\\" + program;
  run.verb = r.verb;
  run.parameters = r.parameters;
  run.folder = r.folder;
  return ostrivel::SHELLEXECUTEEX(run);
}

TEST(RunAndWait, GivesTheWholeExitCodeAsASignedNumber) {
  struct Case {
    Start run;
    int code;
  };
  // The exit code comes back as 32 bits read as signed: 2147483648 is 0x80000000, giving INT_MIN,
  // and 4294967295 is 0xFFFFFFFF, giving -1.
  const Case cases[] = {
      {{L"runas", L"0", std::nullopt}, 0},
      {{L"runas", L"70", std::nullopt}, 70},
      {{L"open", L"2147483648", std::nullopt}, INT_MIN},
      {{L"runas", L"4294967295", std::nullopt}, -1},
      {{std::nullopt, std::nullopt, std::nullopt}, 0},  // no verb, no parameters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_helper(L"exit_with.exe", c.run), c.code) << kit::narrow(c.run.parameters.value_or(L"(none)"));
  }
  // The parameters reach the program unchanged, without quotes added.
  run_helper(L"exit_with.exe", {L"runas", L"3 \"a b\" c\\", std::nullopt});
  // exit_with.exe writes its command line to its own path plus ".log"; the expected text is the
  // quoted program path and the parameters verbatim, trailing backslash included.
  const std::wstring exe = driver::exe_folder() + L"\\exit_with.exe";
  EXPECT_EQ(driver::read_bytes(exe + L".log"), kit::narrow(L"\"" + exe + L"\" 3 \"a b\" c\\"));
}

TEST(RunAndWait, RunsInTheFolderGivenElseInOurs) {
  const std::wstring log = driver::exe_folder() + L"\\record_args.exe.log";
  // The folder name holds a space and a non-ASCII character.
  const std::wstring folder = driver::exe_folder() + L"\\work d\x00EDr";
  CreateDirectoryW(folder.c_str(), nullptr);
  // The log is cleared first, so only the two runs below are found in it.
  DeleteFileW(log.c_str());
  EXPECT_EQ(run_helper(L"record_args.exe", {std::nullopt, std::nullopt, folder}), 0);
  EXPECT_EQ(run_helper(L"record_args.exe", {std::nullopt, std::nullopt, std::nullopt}), 0);
  const std::string text = driver::read_bytes(log);
  const size_t first = text.find("cwd=" + kit::narrow(folder) + "\r\n");
  const size_t second = text.find("cwd=" + kit::narrow(kit::current_folder()) + "\r\n");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_NE(second, std::string::npos) << text;
  // The first run's line comes before the second's, so the runs appear in the log in call order.
  EXPECT_LT(first, second);
}

TEST(RunAndWait, AMissingProgramGivesMinusOneAfterTheShellsOwnMessage) {
  int result = 0;
  const auto boxes = driver::answering_boxes([&] {
    // {} leaves the folder unset, as std::nullopt does elsewhere.
    result = run_helper(L"no such program.exe", {L"runas", L"1", {}});
  });
  EXPECT_EQ(result, -1);
  // The shell says so itself (Wine: "File not found."); the system adds nothing.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(kit::contains(boxes[0].text, std::wstring(L"not found"))) << kit::narrow(boxes[0].text);
}

}  // namespace
