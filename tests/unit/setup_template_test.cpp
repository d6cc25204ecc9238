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

// What an edit writes: nothing (nullopt) when the answer changes nothing,
// so that the file is left as it stands now.
TEST(SetupTemplate, EditedTextThatIsWrittenBack) {
  const std::string old = "\xEF\xBB\xBF" "Function Main()\r\nReturn Nil";
  const TemplateInBox shown = template_in_box(old);
  EXPECT_EQ(shown.text, kit::widen(old));
  EXPECT_EQ(shown.encoding, TemplateEncoding::utf8);
  struct Case {
    std::optional<std::wstring> answer;
    std::optional<std::string> written;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt},                   // Cancel, Esc, close box
      {std::wstring(), std::nullopt},                 // emptied
      {std::wstring(L" \r\n\t \r\n"), std::nullopt},  // blanks and line breaks only
      {shown.text, std::nullopt},                     // Ok on the text unchanged
      {std::wstring(L"\xFEFF"), "\xEF\xBB\xBF"},      // the BOM alone is not empty
      {std::wstring(L"\xFEFFReturn 1"), "\xEF\xBB\xBFReturn 1"},
      {std::wstring(L"Caf\x00E9"), "Caf\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(edited_template_text(shown, c.answer), c.written);
}

// A template saved in the ANSI code page (here that of a Western Windows;
// the letters used are the same in Latin-1) shows its letters, and keeps
// them when a line is added: written back in that code page while every
// character fits there, else as UTF-8. A letter that Windows would turn
// into a look-alike (a with macron into a) does not fit.
TEST(SetupTemplate, AnAnsiTemplateKeepsItsLettersAndItsCodePage) {
  const std::string ansi = "* Caf\xE9 \xFC" "ber\r\nReturn Nil";  // not UTF-8
  const TemplateInBox shown = template_in_box(ansi);
  EXPECT_EQ(shown.text, L"* Caf\x00E9 \x00FC" L"ber\r\nReturn Nil");
  EXPECT_EQ(shown.encoding, TemplateEncoding::ansi);
  EXPECT_EQ(edited_template_text(shown, shown.text), std::nullopt);
  EXPECT_EQ(edited_template_text(shown, shown.text + L"\r\n* \x00C4nderung"), ansi + "\r\n* \xC4nderung");
  const std::string utf8 =
      "* Caf\xC3\xA9 \xC3\xBC"
      "ber\r\nReturn Nil";
  EXPECT_EQ(edited_template_text(shown, shown.text + L" \x0416"), utf8 + " \xD0\x96");
  EXPECT_EQ(edited_template_text(shown, shown.text + L" \x0101"), utf8 + " \xC4\x81");
  // A UTF-8 template is read and written as UTF-8, as before.
  const TemplateInBox as_utf8 = template_in_box("* Caf\xC3\xA9");
  EXPECT_EQ(as_utf8.text, L"* Caf\x00E9");
  EXPECT_EQ(as_utf8.encoding, TemplateEncoding::utf8);
  EXPECT_EQ(edited_template_text(as_utf8, std::wstring(L"* Caf\x00E9!")), "* Caf\xC3\xA9!");
}

// A UTF-8 byte-order mark means UTF-8, even before a byte that is not: the
// text is not taken for ANSI. That byte shows as a replacement mark, so the
// box does not show the file whole, and no edit of it is written.
TEST(SetupTemplate, AUtf8ByteOrderMarkMeansUtf8) {
  const TemplateInBox shown = template_in_box("\xEF\xBB\xBF// Opera\xC3\xA7\xC3\xA3o \xFF");
  EXPECT_EQ(shown.encoding, TemplateEncoding::utf8);
  EXPECT_EQ(shown.text, L"\xFEFF// Opera\x00E7\x00E3o \xFFFD");
  EXPECT_FALSE(shown.whole);
  EXPECT_EQ(edited_template_text(shown, std::wstring(L"\xFEFF// Opera\x00E7\x00E3o \x0416")), std::nullopt);
  const TemplateInBox valid = template_in_box("\xEF\xBB\xBF// Opera\xC3\xA7\xC3\xA3o");
  EXPECT_TRUE(valid.whole);
  EXPECT_EQ(edited_template_text(valid, std::wstring(L"\xFEFF// Opera\x00E7\x00E3o \x0416")),
            "\xEF\xBB\xBF// Opera\xC3\xA7\xC3\xA3o \xD0\x96");
}

// Notepad's "Unicode": UTF-16 with its byte-order mark, little or big
// endian. The box shows the letters without the mark; an edit is written
// back with the same mark and byte order.
TEST(SetupTemplate, AUtf16TemplateIsEditedAsUtf16) {
  struct Case {
    const char* what;
    std::string bytes, edited;
    TemplateEncoding encoding;
  };
  const Case cases[] = {
      {"little endian", std::string("\xFF\xFE*\0 \0\x16\x04\r\0\n\0", 12),
       std::string("\xFF\xFE*\0 \0\x16\x04\r\0\n\0!\0", 14), TemplateEncoding::utf16le},
      {"big endian", std::string("\xFE\xFF\0*\0 \x04\x16\0\r\0\n", 12),
       std::string("\xFE\xFF\0*\0 \x04\x16\0\r\0\n\0!", 14), TemplateEncoding::utf16be},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TemplateInBox shown = template_in_box(c.bytes);
    EXPECT_EQ(shown.encoding, c.encoding);
    EXPECT_EQ(shown.text, L"* \x0416\r\n");
    EXPECT_TRUE(shown.whole);
    EXPECT_EQ(edited_template_text(shown, shown.text), std::nullopt);
    EXPECT_EQ(edited_template_text(shown, shown.text + L"!"), c.edited);
  }
}

// What the box cannot show whole is never written from it: text after a
// NUL (UTF-16 without a byte-order mark has one in every other byte), a
// lone last byte of UTF-16, bytes that are no UTF-8 after its mark.
TEST(SetupTemplate, ATemplateTheBoxCannotShowWholeIsNotWritten) {
  const std::string cases[] = {
      std::string("* Main\r\n\0tail", 13),      std::string("*\0 \0M\0a\0i\0n\0\r\0\n\0", 16),
      std::string("\xFF\xFE*\0 \0\0\0x\0", 10), std::string("\xFF\xFE*\0 \0x", 7),
      std::string("\xEF\xBB\xBF* \xC3", 6),
  };
  for (const std::string& bytes : cases) {
    const TemplateInBox shown = template_in_box(bytes);
    EXPECT_FALSE(shown.whole) << bytes;
    EXPECT_EQ(edited_template_text(shown, std::wstring(L"* New")), std::nullopt) << bytes;
  }
  // Templates as editors save them are whole.
  for (const std::string& bytes : {default_template_text(true), default_template_text(false),
                                   std::string("* Caf\xE9 \x81\x8D\x9D"), std::string(), std::string("\xEF\xBB\xBF")})
    EXPECT_TRUE(template_in_box(bytes).whole) << bytes;
}

TEST(SetupTemplate, BesideTheExecutable) {
  EXPECT_EQ(template_path(L"C:\\My Tools\\Ostrivel.exe"), L"C:\\My Tools\\Template.prg");
}
