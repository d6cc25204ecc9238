/*
 * Checks the kit text helpers: UTF-8 to UTF-16 conversion and back, trimming and blank tests,
 * splitting paths into folder and name, the length of a path's root, literal replacement, and
 * upper-casing beyond ASCII. Each test feeds fixed inputs and compares the result with the exact
 * string or length expected.
 */
#include "kit/text.h"

#include <gtest/gtest.h>

using kit::narrow;
using kit::widen;

TEST(Text, Utf8RoundTripKeepsEveryPlane) {
  const std::string samples[] = {"", "abc", "C:\\Projekt\xC3\xA9\\d\xC3\xA9mo.hbp", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  for (const auto& s : samples) EXPECT_EQ(narrow(widen(s)), s);
  EXPECT_EQ(widen("\xC3\xA9").size(), 1u);  // one UTF-16 character, two UTF-8 bytes
  EXPECT_EQ(widen("\xF0\x9F\x98\x80").size(), 2u);  // a surrogate pair
}

// Each bad sequence becomes U+FFFD rather than being dropped, so the length of the wide text still
// shows where the bytes were bad.
TEST(Text, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(widen("a\xFF" "b"), std::wstring(L"a\xFFFD" L"b"));
  EXPECT_EQ(widen("\xC3"), std::wstring(L"\xFFFD"));          // cut short
  EXPECT_EQ(widen("\xC0\xAF"), std::wstring(L"\xFFFD\xFFFD"));  // overlong form
}

TEST(Text, TrimAndBlankFollowTheSystemRules) {
  EXPECT_EQ(kit::trim(std::wstring(L" \t\r\nx y \t ")), L"x y \t");  // only blanks go at the end
  EXPECT_TRUE(kit::is_blank(std::wstring(L" \t\r\n")));
  EXPECT_TRUE(kit::is_blank(std::wstring()));
  EXPECT_FALSE(kit::is_blank(std::wstring(L" x")));
}

TEST(Text, PathParts) {
  struct Case { const wchar_t* path; const wchar_t* folder; const wchar_t* name; };
  // The last slash or backslash, or a drive colon, splits folder from name. A dot in a folder name
  // is not taken for an extension.
  const Case cases[] = {
      {L"C:\\Work\\demo.hbp", L"C:\\Work", L"demo.hbp"},
      {L"demo.hbp", L"", L"demo.hbp"},
      {L"C:demo.hbp", L"C", L"demo.hbp"},
      {L"sub/demo.hbp", L"sub", L"demo.hbp"},
      {L"C:\\Old.hbp files\\demo", L"C:\\Old.hbp files", L"demo"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kit::folder_part(c.path), c.folder) << kit::narrow(c.path);
    EXPECT_EQ(kit::name_part(c.path), c.name) << kit::narrow(c.path);
  }
  EXPECT_EQ(kit::strip_extension(L"demo.prg.hbp"), L"demo.prg");
  // A name that is only an extension keeps it, so the result is never empty.
  EXPECT_EQ(kit::strip_extension(L".hbp"), L".hbp");
  EXPECT_EQ(kit::strip_extension(L"Main"), L"Main");
}

// The root a path's folders hang from; a long spelling is never looked
// for above it.
TEST(Text, PathRoots) {
  // A drive root counts its backslash (3). A share root counts the backslash after the share only
  // when one follows (15 against 14). The "\\?\" and "\\.\" prefixes belong to the root, and a
  // relative path has none.
  const std::pair<const wchar_t*, size_t> cases[] = {
      {L"C:\\Work\\demo.prg", 3},
      {L"C:\\", 3},
      {L"\\\\server\\share\\demo.prg", 15},
      {L"\\\\server\\share", 14},
      {L"\\\\?\\C:\\Work", 7},
      {L"\\\\?\\UNC\\server\\share\\demo.prg", 21},
      {L"\\\\.\\C:\\Work", 7},
      {L"demo.prg", 0},
  };
  for (const auto& [path, root] : cases) EXPECT_EQ(kit::path_root_length(path), root) << kit::narrow(path);
}

TEST(Text, ReplaceAllIsExactAndDoesNotRescan) {
  // Both matches are replaced in one pass, and the inserted text is not searched again, so
  // "<a><a>" gives four, not an endless growth.
  EXPECT_EQ(kit::replace_all(std::string("<a><a>"), "<a>", "<a><a>"), "<a><a><a><a>");
  EXPECT_EQ(kit::replace_all(std::string("<A>"), "<a>", "x"), "<A>");
}

TEST(Text, UpperCasesNonAsciiLetters) {
  EXPECT_EQ(kit::upper(L"c:\\proj\x00E9t"), L"C:\\PROJ\x00C9T");
  EXPECT_TRUE(kit::equal_ignoring_case(L"C:\\Tools\\Ostrivel.EXE", L"c:\\tools\\ostrivel.exe"));
}
