// Splitting the command line and joining the project text.
#include <gtest/gtest.h>

#include "kit/text.h"
#include "launcher/cmdline.h"

using ostrivel::command_line_arguments;
using ostrivel::SCANPARAM;
using Args = std::vector<std::wstring>;

// Checks, with tables of cases, three things: how command_line_arguments splits a raw Windows
// command line into the arguments after the executable, how SCANPARAM joins such a list into one
// project text, and how is_elevated_copy judges the first argument. On failure, each case streams
// its own input, so a failing row names itself.
TEST(CommandLine, SplitsOutsideQuotesAndDropsTheExecutable) {
  struct Case {
    const wchar_t* line;
    Args arguments;
  };
  // In these rows a quote switches off splitting at blanks and is itself dropped, wherever it
  // stands in a token. A backslash never escapes, so in the "C:\Work\" row the quote after the
  // last backslash still closes the argument.
  const Case cases[] = {
      {L"Ostrivel.exe", {}},
      {L"\"C:\\Program Files\\Ostrivel\\Ostrivel.exe\"", {}},
      {L"\"C:\\Program Files\\Ostrivel\\Ostrivel.exe\" demo", {L"demo"}},
      {L"Ostrivel.exe  \t demo\r\nmore ", {L"demo", L"more"}},
      {L"Ostrivel.exe \"C:\\My Projects\\demo.hbp\"", {L"C:\\My Projects\\demo.hbp"}},
      {L"Ostrivel.exe C:\\My Projects\\demo.hbp", {L"C:\\My", L"Projects\\demo.hbp"}},
      // Backslashes are plain, also before a quote.
      {L"Ostrivel.exe \"C:\\Work\\\" next", {L"C:\\Work\\", L"next"}},
      {L"Ostrivel.exe a\\\\\"b c\"", {L"a\\\\b c"}},
      // Quotes anywhere in an argument, empty and blank quoted arguments.
      {L"Ostrivel.exe de\"m o\"x", {L"dem ox"}},
      {L"Ostrivel.exe \"\" x", {L"", L"x"}},
      {L"Ostrivel.exe \"   \"", {L"   "}},
      // An unbalanced quote runs to the end.
      {L"Ostrivel.exe \"open end  ", {L"open end  "}},
      {L"Ostrivel.exe /ADMIN /x", {L"/ADMIN", L"/x"}},
      {L"Ostrivel.exe C:\\Пр\x00F6jekt\\d\x00E9mo", {L"C:\\Пр\x00F6jekt\\d\x00E9mo"}},
      {L"", {}},
      {L"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(command_line_arguments(c.line), c.arguments) << kit::narrow(c.line);
}

TEST(CommandLine, LongPathsStayWhole) {
  // The path is 3 + 300 + 9 = 312 characters, more than MAX_PATH (260), yet it stays one quoted
  // argument.
  const std::wstring path = L"C:\\" + std::wstring(300, L'a') + L"\\demo.hbp";
  EXPECT_EQ(command_line_arguments(L"x.exe \"" + path + L"\""), Args{path});
}

TEST(ScanParam, JoinsNonSwitchesWithBlanksByPosition) {
  struct Case {
    Args arguments;
    const wchar_t* project;
  };
  // These rows fit one rule: an argument beginning with / adds nothing, and any other adds itself,
  // with a blank before it unless it stands first in the list. So {demo, /X, more} gives "demo
  // more" and {/X, demo} gives " demo".
  const Case cases[] = {
      {{}, L""},
      {{L"   "}, L"   "},
      {{L"/X"}, L""},
      {{L"/ADMIN"}, L""},
      {{L"/X", L"demo"}, L" demo"},
      {{L"demo", L"/X", L"more"}, L"demo more"},
      {{L"C:\\My", L"Projects\\demo.hbp"}, L"C:\\My Projects\\demo.hbp"},
      {{L"/ADMIN", L"name"}, L" name"},
      {{L"", L"x"}, L" x"},
      {{L"a/b"}, L"a/b"},
  };
  for (const auto& c : cases) {
    const Args result = SCANPARAM(c.arguments);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0], c.project) << kit::narrow(c.project);
  }
}

TEST(ScanParam, ElevatedCopyOnlyByAnExactFirstArgument) {
  EXPECT_TRUE(ostrivel::is_elevated_copy({L"/ADMIN"}));
  EXPECT_TRUE(ostrivel::is_elevated_copy({L"/ADMIN", L"demo"}));
  EXPECT_FALSE(ostrivel::is_elevated_copy({}));
  EXPECT_FALSE(ostrivel::is_elevated_copy({L"/admin"}));
  EXPECT_FALSE(ostrivel::is_elevated_copy({L"demo", L"/ADMIN"}));
  EXPECT_FALSE(ostrivel::is_elevated_copy({L"/ADMINX"}));
}
