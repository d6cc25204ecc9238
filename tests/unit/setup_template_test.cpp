// Template.prg: the default text and what an edit writes back.
#include "setup/template.h"

#include <gtest/gtest.h>

#include "kit/text.h"

using namespace ostrivel;

TEST(SetupTemplate, DefaultTextByteForByte) {
  const std::string text = default_template_text(true);
  ASSERT_EQ(text.size(), 262u);
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> lines;
  for (size_t at = 3;;) {
    size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  const std::vector<std::string> expected = {
      "* Main module for <HbpFile> project",
      "",
      "#include <hmg.ch>",
      "",
      "Function Main()",
      "DEFINE WINDOW <FileMain> AT 254, 369 WIDTH 550 HEIGHT 350 TITLE \"\" ICON NIL ;",
      "    MAIN CURSOR NIL",
      "    ",
      "END WINDOW",
      "CENTER WINDOW <FileMain>",
      "ACTIVATE WINDOW <FileMain>",
      "Return Nil"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(text.find('\n', 3), text.find("\r\n", 3) + 1);  // no bare LF
  EXPECT_EQ(default_template_text(false), text.substr(3));
}

TEST(SetupTemplate, EditedTextThatIsWrittenBack) {
  const std::string old = "\xEF\xBB\xBF" "Function Main()\r\nReturn Nil";
  const std::wstring shown = kit::widen(old);
  struct Case {
    std::optional<std::wstring> answer;
    std::string written;
  };
  const Case cases[] = {
      {std::nullopt, old},                                   // Cancel, Esc, close box
      {std::wstring(), old},                                 // emptied
      {std::wstring(L" \r\n\t \r\n"), old},                  // blanks and line breaks only
      {std::wstring(L"\xFEFF"), "\xEF\xBB\xBF"},             // the BOM alone is not empty
      {std::wstring(L"\xFEFFReturn 1"), "\xEF\xBB\xBFReturn 1"},
      {std::wstring(L"Caf\x00E9"), "Caf\xC3\xA9"},
      {shown, old},
  };
  for (const Case& c : cases) EXPECT_EQ(edited_template_text(old, shown, c.answer), c.written);
}

TEST(SetupTemplate, UnchangedEditKeepsBytesThatAreNotUtf8) {
  const std::string ansi = "* Caf\xE9";  // Windows-1252, not UTF-8
  const std::wstring shown = kit::widen(ansi);
  EXPECT_EQ(edited_template_text(ansi, shown, shown), ansi);
}

// The box shows a template up to its first NUL; Ok on that text unchanged
// keeps every byte, the hidden rest included.
TEST(SetupTemplate, UnchangedEditKeepsWhatTheBoxCouldNotShow) {
  const std::string old("* Main\r\n\0tail", 13);
  const std::wstring shown = template_box_text(old);
  EXPECT_EQ(shown, L"* Main\r\n");
  EXPECT_EQ(edited_template_text(old, shown, shown), old);
  EXPECT_EQ(edited_template_text(old, shown, std::wstring(L"* New")), "* New");
  EXPECT_EQ(template_box_text("\xEF\xBB\xBF* Caf\xC3\xA9"), L"\xFEFF* Caf\x00E9");
}

TEST(SetupTemplate, BesideTheExecutable) {
  EXPECT_EQ(template_path(L"C:\\My Tools\\Ostrivel.exe"), L"C:\\My Tools\\Template.prg");
}
