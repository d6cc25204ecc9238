// The value texts of Ostrivel.ini: finding a key, converting, formatting.
#include <gtest/gtest.h>

#include <cfloat>

#include "kit/text.h"
#include "launcher/ini_values.h"

using namespace ostrivel;

// The count 27 covers both entries, the second without its closing NUL. An entry ends at a NUL or
// at the count, so a count of 16 stops three letters into the second entry.
TEST(IniValues, SectionBufferIsSplitAtNuls) {
  const wchar_t buffer[] = L"IDE_Option=2\0Compile_Mode=1\0\0";
  EXPECT_EQ(section_entries(buffer, 27), (std::vector<std::wstring>{L"IDE_Option=2", L"Compile_Mode=1"}));
  EXPECT_TRUE(section_entries(buffer, 0).empty());
  // A buffer cut short mid-entry keeps what it has.
  EXPECT_EQ(section_entries(buffer, 16), (std::vector<std::wstring>{L"IDE_Option=2", L"Com"}));
}

// A key matches any entry that begins with it, even IDE_OptionX, and the value is whatever follows
// the first = sign.
TEST(IniValues, FirstEntryThatBeginsWithTheKeyWins) {
  const std::vector<std::wstring> entries = {L"IDE_OptionX=7", L"IDE_Option=2", L"ide_option=9",
                                             L"IDE_HMG_Version=C:\\a=b", L"Prg_Style", L"Create_Fmg=", L"IDE_Option=1"};
  EXPECT_EQ(entry_value(entries, L"IDE_Option"), L"7");  // a longer key standing earlier
  EXPECT_EQ(entry_value(entries, L"IDE_HMG_Version"), L"C:\\a=b");  // after the first "="
  EXPECT_EQ(entry_value(entries, L"Prg_Style"), L"Prg_Style");  // no "=": the whole entry
  EXPECT_EQ(entry_value(entries, L"Create_Fmg"), L"");
  EXPECT_EQ(entry_value(entries, L"Compile_Mode"), L"");
  EXPECT_EQ(entry_value({L"ide_option=9"}, L"IDE_Option"), L"");  // case counts
  EXPECT_EQ(entry_value({}, L"IDE_Option"), L"");
}

// These rows show leading blanks skipped, a sign accepted only right before the digits, one
// decimal point allowed, and reading stopped at the first other character; a text with no digits
// gives 0.
TEST(IniValues, NumbersAreTheNumberTheTextBeginsWith) {
  struct Case {
    const wchar_t* text;
    double number;
  };
  const Case cases[] = {
      {L"2", 2},         {L"  \t\r\n3", 3}, {L"-4", -4},   {L"+5", 5},     {L"2.5", 2.5},   {L"2.5.1", 2.5},
      {L".5", 0.5},      {L"7x", 7},        {L"x7", 0},    {L"", 0},       {L"-", 0},       {L"- 4", 0},
      {L"1,5", 1},       {L"3 ", 3},        {L"00012", 12}, {L"2.", 2},    {L"\x0663", 0},  // Arabic-Indic digit
  };
  for (const auto& c : cases) EXPECT_EQ(ini_number(c.text), c.number) << kit::narrow(c.text);
  // A number too large to hold is capped at DBL_MAX rather than infinity, and one too small to
  // hold becomes 0.
  EXPECT_EQ(ini_number(std::wstring(400, L'9')), DBL_MAX);
  EXPECT_EQ(ini_number(L"0." + std::wstring(400, L'0') + L"1"), 0);
}

TEST(IniValues, FlagsAndTexts) {
  EXPECT_TRUE(ini_flag(L"T"));
  // Of these texts only T counts as true.
  for (const wchar_t* text : {L"t", L"F", L"T ", L" T", L"True", L""}) EXPECT_FALSE(ini_flag(text)) << kit::narrow(text);
  // Only NIL in capitals stands for no value; in lower case it stays a text.
  EXPECT_EQ(ini_text(L"NIL"), std::nullopt);
  EXPECT_EQ(ini_text(L"nil"), std::optional<std::wstring>(L"nil"));
  EXPECT_EQ(ini_text(L""), std::optional<std::wstring>(L""));
}

// In these rows whole numbers print without decimals and others with two, rounded: 0.125 gives
// 0.13, 99.999 gives 100.00, and -0.001 gives 0.00 with no sign. DBL_MAX is whole, so it is
// written out in all its digits and parses back to the same double.
TEST(IniValues, ValueTexts) {
  struct Case {
    double number;
    const wchar_t* text;
  };
  const Case cases[] = {{2, L"2"},      {0, L"0"},         {-0.0, L"0"},      {-3, L"-3"},    {2.5, L"2.50"},
                        {-2.5, L"-2.50"}, {2.004, L"2.00"}, {-0.001, L"0.00"}, {1e15, L"1000000000000000"},
                        {0.125, L"0.13"}, {99.999, L"100.00"}};
  for (const auto& c : cases) EXPECT_EQ(ini_value_text(c.number), c.text) << c.number;
  EXPECT_EQ(ini_value_text(true), L"T");
  EXPECT_EQ(ini_value_text(false), L"F");
  EXPECT_EQ(ini_value_text(std::optional<std::wstring>()), L"NIL");
  EXPECT_EQ(ini_value_text(std::optional<std::wstring>(L"C:\\HMG.3.4.4")), L"C:\\HMG.3.4.4");
  // What is written reads back as the same number.
  for (double n : {DBL_MAX, -7.0, 2.5}) EXPECT_EQ(ini_number(ini_value_text(n)), n);
}

TEST(IniValues, ErrorTextHasTwoCharacters) {
  // The code fills a two-character field aligned to the right, and 100 and above show as **.
  EXPECT_EQ(ini_error_text(2), L"Error opening a file INI. DOS ERROR:  2");
  EXPECT_EQ(ini_error_text(32), L"Error opening a file INI. DOS ERROR: 32");
  EXPECT_EQ(ini_error_text(99), L"Error opening a file INI. DOS ERROR: 99");
  EXPECT_EQ(ini_error_text(100), L"Error opening a file INI. DOS ERROR: **");
  EXPECT_EQ(ini_error_text(0), L"Error opening a file INI. DOS ERROR:  0");
}
