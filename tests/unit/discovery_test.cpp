// The installation table's text work and the HMG.CH reader, natively and
// under Wine. The machine here is a small in-memory one; the real registry
// and file system are tested in tests/win/discovery_test.cpp.
#include <gtest/gtest.h>

#include <map>

#include "discovery/installation.h"
#include "discovery/window_text.h"

namespace ostrivel {
namespace {

// In these rows the first number becomes the whole part, and the digits of later groups and of a
// (Copy # n) mark are appended as further decimals. So 3.0.47 gives 3.047, 3.4.10 gives 3.41, and
// Copy # 12 adds 12; text with no digits gives 0.
TEST(DiscoveryText, GetNumVersion) {
  const struct {
    const wchar_t* version;
    double number;
  } cases[] = {
      {L"HMG 3.4.4", 3.44},
      {L"HMG 3.0.47", 3.047},
      {L"HMG 3.1.4", 3.14},
      {L"HMG 4.0", 4.0},
      {L"HMG 3.4.10", 3.41},
      {L"HMG 3.4.4a", 3.44},
      {L"HMG 3.4.4 (Copy # 2)", 3.442},
      {L"HMG .3.4", 3.4},
      {L"HMG", 0},
      {L"", 0},
      {L"HMG ..3", 0.3},
      {L"HMG 3.4.4 (Copy # 12)", 3.4412},
  };
  for (const auto& c : cases) EXPECT_EQ(GETNUMVERSION(c.version), c.number) << c.version;
}

TEST(DiscoveryText, DisplayNameNormalisation) {
  const struct {
    const wchar_t* name;
    const wchar_t* normalised;
  } cases[] = {
      {L"HMG 3.4.4 (32 bits)", L"HMG 3.4.4"},
      {L"hmg.3.4.3", L"HMG 3.4.3"},
      {L"HMG Version 3.4.4", L"HMG 3.4.4"},
      {L"HMG Stable Version 3.4.4", L"HMG TABL 3.4.4"},
      {L"  HMG 3.4.4  (x)", L"HMG 3.4.4"},
      {L"  HMG  3.4.4  ", L" HMG 3.4.4 "},  // no "(": no trim; runs collapse to one blank
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalise_display_name(c.name), c.normalised) << c.name;
}

// The rows show three bands. Below 3.047 the result is ANSI and from 3.047 to 3.139 it is UNICODE,
// whatever hmglib holds. From 3.14 it is UNICODE only for the exact bytes UNICODE, so a byte-order
// mark or lower case gives ANSI. At 4.0 even UNICODE gives ANSI, while 4.1 gives UNICODE.
TEST(DiscoveryText, CharacterSetThresholds) {
  const struct {
    double version;
    const char* hmglib;
    const wchar_t* set;
  } cases[] = {
      {3.046, "UNICODE", L"ANSI"},   {3.047, "", L"UNICODE"},   {3.139, "", L"UNICODE"},
      {3.14, "UNICODE", L"UNICODE"}, {3.14, "", L"ANSI"},       {3.14, "\xEF\xBB\xBFUNICODE", L"ANSI"},
      {3.14, "unicode", L"ANSI"},    {4.0, "UNICODE", L"ANSI"}, {4.1, "UNICODE", L"UNICODE"},
  };
  for (const auto& c : cases) EXPECT_EQ(character_set(c.version, c.hmglib), c.set) << c.version << " " << c.hmglib;
}

// A text shows as mm/dd/yy only where it starts with eight digits that form a real date, so
// 20170229 and year 0000 show blank. The sort value is the number the text begins with after any
// blanks, so 2017-01-27 sorts as 2017.
TEST(DiscoveryText, DatesForDisplayAndSort) {
  const struct {
    const wchar_t* text;
    const wchar_t* shown;
    double sort;
  } cases[] = {
      {L"20170127", L"01/27/17", 20170127},
      {L"2017-01-27", L"  /  /  ", 2017},
      {L"", L"  /  /  ", 0},
      {L"20170229", L"  /  /  ", 20170229},
      {L"20160229", L"02/29/16", 20160229},
      {L"2017012", L"  /  /  ", 2017012},
      {L"  20001231x", L"  /  /  ", 20001231},
      {L"20001231x", L"12/31/00", 20001231},
      {L"abc", L"  /  /  ", 0},
      {L"00000101", L"  /  /  ", 101},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(date_display(c.text), c.shown) << c.text;
    EXPECT_EQ(date_sort_value(c.text), c.sort) << c.text;
  }
}

// Centring puts an odd spare column after the text: Drives (6 characters) in 14 leaves 8, four on
// each side; All Instls. (11) leaves 3, one before and two after.
TEST(DiscoveryText, CentringAndGeometry) {
  EXPECT_EQ(centred_in(L"Drives", 14), L"    Drives    ");
  const std::wstring hint = centred_in(L"[Esc] to exit or [Double-Click] to select", 64);
  EXPECT_EQ(hint, std::wstring(11, L' ') + L"[Esc] to exit or [Double-Click] to select" + std::wstring(12, L' '));
  EXPECT_EQ(centred_in(L"UnRegistered", 14), L" UnRegistered ");
  EXPECT_EQ(centred_in(L"All Instls.", 14), L" All Instls.  ");

  const auto narrow = installation_layout(11), wide = installation_layout(12);
  EXPECT_EQ(narrow.width, 676);
  EXPECT_EQ(narrow.grid_width, 648);
  EXPECT_EQ(narrow.part_ends, (std::array<int, 3>{{114, 566, 676}}));
  EXPECT_EQ(wide.width, 694);
  EXPECT_EQ(wide.grid_width, 666);
  EXPECT_EQ(wide.part_ends, (std::array<int, 3>{{132, 584, 694}}));
  // The two spans differ by 21.6 for 18 more pixels of width, which is 1.2 per pixel.
  // EXPECT_DOUBLE_EQ is used because 727.2 has no exact double.
  EXPECT_DOUBLE_EQ(title_span(676), 727.2);
  EXPECT_DOUBLE_EQ(title_span(694), 748.8);

  // With two drives in one column, the frame is 26 + 30 × 2 = 86, the buttons sit at 46 + 60 =
  // 106, and drive 2 is at row 30 × 2 = 60.
  const auto two = drives_layout(2);
  EXPECT_EQ(two.height, 180);
  EXPECT_EQ(two.frame_height, 86);
  EXPECT_EQ(two.button_row, 106);
  EXPECT_EQ(two.check_row(2), 60);
  EXPECT_EQ(two.check_col(2), 36);
  EXPECT_EQ(check_name(1), L"Check_01");
  EXPECT_EQ(check_name(12), L"Check_12");
}

// Taller than its room, the drive window puts its drives into columns,
// as few as keep it within the room and each as full as the next, in
// drive order down each column.
TEST(DiscoveryText, DrivesFlowIntoColumnsWhereOneIsTooTall) {
  // In every row the height is 120 + 30 × rows and the width is 110 plus 50 per extra column. The
  // frame is 34 narrower than the window, and the button sits at (width − 50) / 2.
  struct Case {
    int drives, room;
    int rows, width, height, frame_width, button_col;
  };
  // With 18 drives in 614, at most 16 rows fit, since 120 + 30 × 16 = 600. That needs 2 columns,
  // and 18 / 2 = 9 rows fill both. With 26 drives in 400, 9 rows fit, giving 3 columns of 9, 9 and
  // 8.
  const Case cases[] = {
      {18, 660, 18, 110, 660, 76, 30},  // it fits
      {18, 614, 9, 160, 390, 126, 55},  // 1366 x 768 at 125 %
      {26, 400, 9, 210, 390, 176, 80},
      {5, 100, 1, 310, 150, 276, 130},  // no room even for one row: one row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drives << " drives in " << c.room);
    const DrivesLayout l = drives_layout(c.drives, c.room);
    EXPECT_EQ(l.rows, c.rows);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(l.frame_width, c.frame_width);
    EXPECT_EQ(l.frame_height, 26 + 30 * c.rows);
    EXPECT_EQ(l.button_row, 46 + 30 * c.rows);
    EXPECT_EQ(l.button_col, c.button_col);
    for (int k = 1; k <= c.drives; ++k) {
      // Drive k lands in column (k − 1) / rows, at row (k − 1) % rows + 1, with columns 50 pixels
      // apart.
      EXPECT_EQ(l.check_row(k), 30 * ((k - 1) % c.rows + 1)) << k;
      EXPECT_EQ(l.check_col(k), 36 + 50 * ((k - 1) / c.rows)) << k;
    }
    // Every box within the frame, the frame above the button.
    EXPECT_LE(l.check_col(c.drives) + 32, 16 + l.frame_width);
    EXPECT_LE(l.check_row(c.rows) + 30, 10 + l.frame_height);
  }
}

// The drive window ticks the present drives the selection holds, whatever
// the letter case of the executable's drive.
TEST(DiscoveryText, DrivesStillSelected) {
  using Drives = std::vector<std::wstring>;
  struct Case {
    Drives present, selection, ticked;
  };
  const Case cases[] = {
      {{L"C:", L"D:"}, {L"C:"}, {L"C:"}},
      {{L"C:", L"D:"}, {L"c:"}, {L"C:"}},
      {{L"C:", L"D:"}, {L"d:", L"C:"}, {L"C:", L"D:"}},  // in the order of the drives
      {{L"C:", L"D:"}, {L"E:"}, {}},                     // gone meanwhile
      {{L"C:"}, {}, {}},
      {{L"C:"}, {L"\\\\"}, {}},  // started from a share: no drive
  };
  // The ticked drives come in the order and spelling of the present drives, and a selection letter
  // matches whatever its case.
  for (const Case& c : cases) EXPECT_EQ(drives_still_selected(c.present, c.selection), c.ticked);
}

// The expected texts fit a total length equal to the untrimmed text's bytes plus (span − text
// width) / fill width. Taking away the trimmed text leaves the fills: for abc, 3 + 77 / 7 = 14, so
// 11 fills, 5 before and 6 after.
TEST(DiscoveryText, Xpadc) {
  // 10 bytes, 100 pixels wide; 4-pixel blanks up to 180 pixels: 30 in all,
  // the trimmed text is 8, so 11 before and 11 after.
  EXPECT_EQ(xpadc_with_widths(L" Title 12 ", 180, 100, 4, L" "),
            std::wstring(11, L' ') + L"Title 12" + std::wstring(11, L' '));
  // An odd one goes after.
  EXPECT_EQ(xpadc_with_widths(L"abc", 107, 30, 7, L"*"), L"*****abc******");
  // Too narrow a span, or a fill without width: the trimmed text.
  EXPECT_EQ(xpadc_with_widths(L"\tTitle ", 50, 60, 4, L" "), L"Title");
  EXPECT_EQ(xpadc_with_widths(L"Title", 500, 60, 0, L" "), L"Title");
  // Lengths are UTF-8 bytes: "é" counts two.
  EXPECT_EQ(xpadc_with_widths(L"\u00e9", 18, 10, 4, L" "), L" \u00e9 ");
}

// Files only: what the version reader and the folder scan ask.
class MemoryMachine : public DiscoveryMachine {
 public:
  // Maps each full path to its bytes; a path absent from the map counts as a missing file.
  std::map<std::wstring, std::string> files;
  // Counts every read call, so a test can bound how many files a lookup opens.
  int reads = 0;
  std::vector<std::wstring> subkeys(const std::wstring&) override { return {}; }
  std::optional<std::wstring> value(const std::wstring&, const std::wstring&) override { return std::nullopt; }
  bool folder_exists(const std::wstring&) override { return false; }
  bool file_exists(const std::wstring& p) override { return files.count(p) > 0; }
  std::vector<kit::Entry> list(const std::wstring&) override { return {}; }
  // Fails for an absent path and, when whole is asked for, for a file longer than max; otherwise
  // it gives at most the first max bytes.
  std::optional<std::string> read(const std::wstring& p, std::size_t max, bool whole) override {
    ++reads;
    auto it = files.find(p);
    if (it == files.end() || (whole && it->second.size() > max)) return std::nullopt;
    return it->second.substr(0, max);
  }
  bool missing(const std::wstring& p) override { return files.count(p) == 0; }
  std::optional<std::uint32_t> last_write_date(const std::wstring&) override { return std::nullopt; }
};

TEST(DiscoveryHmgCh, VersionFromHeaders) {
  // The reader opens HMG.CH in the INCLUDE folder under the given root, and the quoted includes in
  // these rows are found in that same folder.
  const std::wstring inc = L"C:\\HMG\\INCLUDE\\";
  // A three-digit number comes back spelt as HMG 3.4.4, while a quoted text stays as written. An
  // include loop, a self-naming macro, an unclosed #if, an #error or an include over 1 MiB gives
  // no version. A missing include is passed over.
  const struct {
    const char* what;
    std::map<std::wstring, std::string> files;
    const wchar_t* version;
  } cases[] = {
      {"a number", {{inc + L"HMG.CH", "#define _HMG_VERSION_NUMBER_ 344\r\n"}}, L"HMG 3.4.4"},
      {"through an include and a second name",
       {{inc + L"HMG.CH", "#ifndef _HMG_CH_\n#define _HMG_CH_\n#include \"i_ver.ch\"\n#endif\n"},
        {inc + L"i_ver.ch", "#define HMG_NUMBER 345 // the release\n#define _HMG_VERSION_NUMBER_ HMG_NUMBER\n"}},
       L"HMG 3.4.5"},
      {"quotes and blanks dropped", {{inc + L"HMG.CH", "#define _HMG_VERSION_NUMBER_  \" 346 \" \n"}}, L"HMG 3.4.6"},
      {"a text stays", {{inc + L"HMG.CH", "#define _HMG_VERSION_NUMBER_ 'HMG 3.1.4'\n"}}, L"HMG 3.1.4"},
      {"conditionals",
       {{inc + L"HMG.CH",
         "/* #define _HMG_VERSION_NUMBER_ 111 */\n#ifdef __XHARBOUR__\n#define _HMG_VERSION_NUMBER_ 222\n"
         "#elif defined( __HARBOUR__ ) .OR. 1 > 0\n#define _HMG_VERSION_NUMBER_ 347\n#else\n"
         "#define _HMG_VERSION_NUMBER_ 333\n#endif\n"}},
       L"HMG 3.4.7"},
      {"case of directives, a continued line",
       {{inc + L"HMG.CH", "#DEFINE _HMG_VERSION_NUMBER_ ;\n  348\n"}},
       L"HMG 3.4.8"},
      {"undefined", {{inc + L"HMG.CH", "#define OTHER 344\n"}}, L""},
      {"undefined again", {{inc + L"HMG.CH", "#define _HMG_VERSION_NUMBER_ 344\n#undef _HMG_VERSION_NUMBER_\n"}}, L""},
      {"a missing include",
       {{inc + L"HMG.CH", "#include \"gone.ch\"\n#define _HMG_VERSION_NUMBER_ 344\n"}},
       L"HMG 3.4.4"},
      {"missing ones in a subfolder and in angle brackets",
       {{inc + L"HMG.CH", "#include \"hb\\gone.ch\"\n#include <hbclass.ch>\n#define _HMG_VERSION_NUMBER_ 344\n"}},
       L"HMG 3.4.4"},
      {"an include too long to read",
       {{inc + L"HMG.CH", "#include \"big.ch\"\n#define _HMG_VERSION_NUMBER_ 344\n"},
        {inc + L"big.ch", std::string((1 << 20) + 1, ' ')}},
       L""},
      {"an include outside the folder is not read",
       {{inc + L"HMG.CH", "#include \"..\\x.ch\"\n"}, {L"C:\\HMG\\x.ch", "#define _HMG_VERSION_NUMBER_ 344\n"}},
       L""},
      {"includes outside the folder are skipped",
       {{inc + L"HMG.CH", "#include \"..\\x.ch\"\n#include \"C:\\x.ch\"\n#define _HMG_VERSION_NUMBER_ 344\n"},
        {L"C:\\HMG\\x.ch", "#error outside\n"},
        {L"C:\\x.ch", "#error outside\n"}},
       L"HMG 3.4.4"},
      {"an include cycle",
       {{inc + L"HMG.CH", "#define _HMG_VERSION_NUMBER_ 344\n#include \"a.ch\"\n"},
        {inc + L"a.ch", "#include \"HMG.CH\"\n"}},
       L""},
      {"a macro that names itself",
       {{inc + L"HMG.CH", "#define A B\n#define B A\n#define _HMG_VERSION_NUMBER_ A\n"}},
       L""},
      {"an unclosed #if", {{inc + L"HMG.CH", "#if 1\n#define _HMG_VERSION_NUMBER_ 344\n"}}, L""},
      {"#error", {{inc + L"HMG.CH", "#define _HMG_VERSION_NUMBER_ 344\n#error stop\n"}}, L""},
  };
  for (const auto& c : cases) {
    MemoryMachine m;
    m.files = c.files;
    EXPECT_EQ(HMG_GETCOMPILEVERSIONRAW(m, L"C:\\HMG"), c.version) << c.what;
  }
}

TEST(DiscoveryHmgCh, RunawayHeadersEndQuickly) {
  const std::wstring inc = L"C:\\HMG\\INCLUDE\\";
  {  // macros that double at every level
    // Each Mk names Mk+1 twice, so M0 would expand to 2^40 copies of 1.
    std::string ch;
    for (int k = 0; k < 40; ++k)
      ch += "#define M" + std::to_string(k) + " M" + std::to_string(k + 1) + " M" + std::to_string(k + 1) + "\n";
    ch += "#define M40 1\n#define _HMG_VERSION_NUMBER_ M0\n";
    MemoryMachine m;
    m.files[inc + L"HMG.CH"] = ch;
    EXPECT_EQ(HMG_GETCOMPILEVERSIONRAW(m, L"C:\\HMG"), L"");
    // Not too deep, but far too long.
    m.files[inc + L"HMG.CH"] = ch + "#define _HMG_VERSION_NUMBER_ M22\n";
    EXPECT_EQ(HMG_GETCOMPILEVERSIONRAW(m, L"C:\\HMG"), L"");
  }
  {  // includes that fan out: each file includes the next one twice
    MemoryMachine m;
    m.files[inc + L"HMG.CH"] = "#include \"f0.ch\"\n#include \"f0.ch\"\n";
    // Each of 31 levels opens its next file twice, so following all of them would take 2^31 reads;
    // the bound of 400 shows the reader stops long before that.
    for (int k = 0; k < 30; ++k)
      m.files[inc + L"f" + std::to_wstring(k) + L".ch"] =
          "#include \"f" + std::to_string(k + 1) + ".ch\"\n#include \"f" + std::to_string(k + 1) + ".ch\"\n";
    m.files[inc + L"f30.ch"] = "#define _HMG_VERSION_NUMBER_ 344\n";
    EXPECT_EQ(HMG_GETCOMPILEVERSIONRAW(m, L"C:\\HMG"), L"");
    EXPECT_LT(m.reads, 400);
  }
  {  // a huge header
    MemoryMachine m;
    // 3 << 20 is 3 MiB of blanks after a valid definition, yet no version comes back.
    m.files[inc + L"HMG.CH"] = "#define _HMG_VERSION_NUMBER_ 344\n" + std::string(3 << 20, ' ');
    EXPECT_EQ(HMG_GETCOMPILEVERSIONRAW(m, L"C:\\HMG"), L"");
  }
}

// Joins times copies of unit. The reserve makes one allocation for the whole text, and a count of
// zero or less gives an empty string.
std::string repeated(const std::string& unit, int times) {
  std::string s;
  s.reserve(unit.size() * times);
  while (times-- > 0) s += unit;
  return s;
}

// Headers that once took seconds each (tools/bench-discovery.sh measures
// them): read in full they still give their version; one that keeps
// expanding a long name anew runs out of work and gives none.
TEST(DiscoveryHmgCh, HostileShapesGiveADefiniteResult) {
  const std::string version = "#define _HMG_VERSION_NUMBER_ 344\n";
  // The condition placed before this block must count as false, since only the #else branch
  // carries 344.
  const std::string branches = "\n#define _HMG_VERSION_NUMBER_ 111\n#else\n" + version + "#endif\n";
  // Each copy defines B and then tests A once more, so A's long text is expanded again for every
  // copy.
  const std::string anew = "#define B\n#if A\n#endif\n";
  // The name is 5000 x tokens, so 100 copies mean half a million expanded tokens and 40000 copies
  // mean 200 million.
  const std::string long_name = "#define A " + repeated("x ", 5000) + "\n";
  // The comparisons row expects a true condition. Taken left to right, 1<1 gives 0 and 0<1 gives
  // 1, so after an even count of 500000 the value is 1.
  const struct {
    const char* what;
    std::string header;
    const wchar_t* version;
  } cases[] = {
      {"a long name in a long condition",
       "#define A " + repeated("x ", 30000) + "\n#if A" + repeated("||A", 13300) + "||1\n" + version + "#endif\n",
       L"HMG 3.4.4"},
      {"a long run of &&", "#if 1" + repeated("&&", 500000) + branches, L"HMG 3.4.4"},
      {"a long run of comparisons", "#define a 1\n#if a" + repeated("<a", 500000) + "\n" + version + "#endif\n",
       L"HMG 3.4.4"},
      {"a long run of continued lines", "#define _HMG_VERSION_NUMBER_ 344;\n" + repeated(";\n", 500000), L"HMG 3.4.4"},
      {"a long name expanded anew a few times", long_name + repeated(anew, 100) + version, L"HMG 3.4.4"},
      {"a long name expanded anew all along", long_name + repeated(anew, 40000) + version, L""},
  };
  for (const auto& c : cases) {
    MemoryMachine m;
    m.files[L"C:\\HMG\\INCLUDE\\HMG.CH"] = c.header;
    EXPECT_EQ(HMG_GETCOMPILEVERSIONRAW(m, L"C:\\HMG"), c.version) << c.what;
  }
}

}  // namespace
}  // namespace ostrivel
