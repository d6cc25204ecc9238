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
  const TemplateInBox shown = template_in_box(old);
  EXPECT_EQ(shown.text, kit::widen(old));
  EXPECT_FALSE(shown.ansi);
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
      {shown.text, old},
  };
  for (const Case& c : cases) EXPECT_EQ(edited_template_text(old, shown, c.answer), c.written);
}

// A template saved in the ANSI code page (here that of a Western Windows;
// the letters used are the same in Latin-1) shows its letters, and keeps
// them when a line is added: written back in that code page while every
// character fits there, else as UTF-8.
TEST(SetupTemplate, AnAnsiTemplateKeepsItsLettersAndItsCodePage) {
  const std::string ansi = "* Caf\xE9 \xFC" "ber\r\nReturn Nil";  // not UTF-8
  const TemplateInBox shown = template_in_box(ansi);
  EXPECT_EQ(shown.text, L"* Caf\x00E9 \x00FC" L"ber\r\nReturn Nil");
  EXPECT_TRUE(shown.ansi);
  EXPECT_EQ(edited_template_text(ansi, shown, shown.text), ansi);
  EXPECT_EQ(edited_template_text(ansi, shown, shown.text + L"\r\n* \x00C4nderung"),
            ansi + "\r\n* \xC4nderung");
  // A letter the code page lacks: the whole text goes as UTF-8.
  EXPECT_EQ(edited_template_text(ansi, shown, shown.text + L" \x0416"),
            "* Caf\xC3\xA9 \xC3\xBC" "ber\r\nReturn Nil \xD0\x96");
  // A UTF-8 template is read and written as UTF-8, as before.
  const TemplateInBox utf8 = template_in_box("* Caf\xC3\xA9");
  EXPECT_EQ(utf8.text, L"* Caf\x00E9");
  EXPECT_FALSE(utf8.ansi);
  EXPECT_EQ(edited_template_text("* Caf\xC3\xA9", utf8, std::wstring(L"* Caf\x00E9!")), "* Caf\xC3\xA9!");
}

// The box shows a template up to its first NUL; Ok on that text unchanged
// keeps every byte, the hidden rest included.
TEST(SetupTemplate, UnchangedEditKeepsWhatTheBoxCouldNotShow) {
  const std::string old("* Main\r\n\0tail", 13);
  const TemplateInBox shown = template_in_box(old);
  EXPECT_EQ(shown.text, L"* Main\r\n");
  EXPECT_EQ(edited_template_text(old, shown, shown.text), old);
  EXPECT_EQ(edited_template_text(old, shown, std::wstring(L"* New")), "* New");
  EXPECT_EQ(template_in_box("\xEF\xBB\xBF* Caf\xC3\xA9").text, L"\xFEFF* Caf\x00E9");
}

TEST(SetupTemplate, BesideTheExecutable) {
  EXPECT_EQ(template_path(L"C:\\My Tools\\Ostrivel.exe"), L"C:\\My Tools\\Template.prg");
}
