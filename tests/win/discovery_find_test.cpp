// HMG_FIND against the real registry and file system of the Wine prefix:
// uninstall entries in the 32-bit view, HMG folders in the roots of C: and D:.
#include <gtest/gtest.h>

#include "discovery/discovery.h"
#include "discovery/installation.h"
#include "discovery/machine_win32.h"
#include "discovery_fixture.h"
#include "driver/driver.h"

namespace discovery_test {
namespace {

using ostrivel::column_text;
using ostrivel::HMG_FIND;
using ostrivel::windows_machine;
using Rows = std::vector<std::vector<std::wstring>>;

// Flattens each row into its six column texts, 1 to 6, so that whole tables compare as plain
// strings.
Rows rows_of(const ostrivel::InstallationTable& table) {
  Rows rows;
  for (const auto& r : table) {
    std::vector<std::wstring> cells;
    for (int k = 1; k <= 6; ++k) cells.push_back(column_text(r, k));
    rows.push_back(cells);
  }
  return rows;
}

class DiscoveryFind : public Machine {};

TEST_F(DiscoveryFind, RegisteredCopies) {
  plain_folder(L"C:\\hmgt");
  for (auto f : {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"}) plain_folder(std::wstring(L"C:\\hmgt\\") + f);
  // r1's hmglib.txt begins with UNICODE and its row reads UNICODE. r3's has a UTF-8 byte-order
  // mark in front and reads ANSI, like folders with no such file.
  driver::write_bytes(L"C:\\hmgt\\r1\\hmglib.txt", "UNICODE libraries\r\n");
  driver::write_bytes(L"C:\\hmgt\\r3\\hmglib.txt", "\xEF\xBB\xBFUNICODE");
  // Subkeys enumerate in name order; "!a" is the first of the list (index 0).
  registered(L"!a", L"HMG 3.4.4 (32 bits)", L"C:\\hmgt\\r1\\", L"20170127", L"http://www.HMGforum.com/");
  // The display name "hmg.3.4.3" is listed as "HMG 3.4.3", and its version column reads 3.43.
  registered(L"!b", L"hmg.3.4.3", L"c:\\hmgt\\r2", L"20180101");
  // A date not given as eight digits, such as "2016-05-01", shows as the blank date "  /  /  ".
  registered(L"!c", L"HMG Version 3.4.4", L"C:\\hmgt\\r3", L"2016-05-01");
  registered(L"!d", L"HMG Stable Version 3.4.4", L"C:\\hmgt\\r4", L"");
  // An entry whose help link is this other site gives no row, though its folder exists.
  registered(L"!e", L"HMG 9.9", L"C:\\hmgt\\r5", L"20190101", L"https://example.org/hmg");  // not HMG's
  // The folder does not exist, so no row.
  registered(L"!f", L"HMG 9.8", L"C:\\hmgt\\missing", L"20190101");
  // InstallDate stored as a DWORD is not read as a date, so the row keeps the blank date.
  entry(L"!g", {{L"HelpLink", REG_SZ, L"hmgforum"},
                {L"DisplayName", REG_SZ, L"HMG 3.4"},
                {L"InstallLocation", REG_SZ, L"C:\\hmgt\\r6"},
                {L"InstallDate", REG_DWORD, L"", 20190101}});
  // A help link stored as a DWORD gives no row.
  entry(L"!h", {{L"HelpLink", REG_DWORD, L"", 1},
                {L"DisplayName", REG_SZ, L"HMG 9.7"},
                {L"InstallLocation", REG_SZ, L"C:\\hmgt\\r5"}});
  // Not expanded: names no folder.
  entry(L"!i", {{L"HelpLink", REG_SZ, L"hmgforum"},
                {L"DisplayName", REG_SZ, L"HMG 9.6"},
                {L"InstallLocation", REG_EXPAND_SZ, L"%SystemDrive%\\hmgt\\r5"}});

  // The rows go by date, newest first, with blank dates after. Folders are upper-cased.
  const Rows expected = {
      {L"HMG 3.4.3", L"C:\\HMGT\\R2", L"01/01/18", L"Registered", L"ANSI", L"3.43"},
      {L"HMG 3.4.4", L"C:\\HMGT\\R1", L"01/27/17", L"Registered", L"UNICODE", L"3.44"},
      {L"HMG 3.4.4a", L"C:\\HMGT\\R3", L"  /  /  ", L"Registered", L"ANSI", L"3.44"},
      {L"HMG TABL 3.4.4", L"C:\\HMGT\\R4", L"  /  /  ", L"Registered", L"ANSI", L"3.44"},
      {L"HMG 3.4c", L"C:\\HMGT\\R6", L"  /  /  ", L"Registered", L"ANSI", L"3.4"},
  };
  // An empty drive list leaves only the registry as a source.
  EXPECT_EQ(rows_of(HMG_FIND(windows_machine(), {})), expected);
}

// The cases show that a folder registered later is left out when its text, letter case aside, is
// the start of one already listed. In the reverse order both are kept, and a trailing backslash is
// dropped from what is listed.
TEST_F(DiscoveryFind, FolderContainment) {
  const struct {
    const char* what;
    std::vector<std::wstring> folders;  // registered in this order
    std::vector<std::wstring> listed;
  } cases[] = {
      {"without, then with a backslash",
       {L"C:\\hmgc\\HMG.3.4.4", L"C:\\hmgc\\HMG.3.4.4\\"},
       {L"C:\\HMGC\\HMG.3.4.4", L"C:\\HMGC\\HMG.3.4.4"}},
      {"with, then without", {L"C:\\hmgc\\HMG.3.4.4\\", L"C:\\hmgc\\HMG.3.4.4"}, {L"C:\\HMGC\\HMG.3.4.4"}},
      {"letter case only", {L"C:\\hmgc\\HMG.3.4.4", L"c:\\HMGC\\hmg.3.4.4"}, {L"C:\\HMGC\\HMG.3.4.4"}},
      {"a shorter name after", {L"C:\\hmgc\\HMG.3.4.4", L"C:\\hmgc\\HMG"}, {L"C:\\HMGC\\HMG.3.4.4"}},
      {"a shorter name before", {L"C:\\hmgc\\HMG", L"C:\\hmgc\\HMG.3.4.4"}, {L"C:\\HMGC\\HMG", L"C:\\HMGC\\HMG.3.4.4"}},
  };
  plain_folder(L"C:\\hmgc");
  plain_folder(L"C:\\hmgc\\HMG.3.4.4");
  plain_folder(L"C:\\hmgc\\HMG");
  for (const auto& c : cases) {
    for (size_t k = 0; k < c.folders.size(); ++k)
      registered(L"!c" + std::to_wstring(k), L"HMG 3.4.4", c.folders[k], L"20170101");
    std::vector<std::wstring> listed;
    for (const auto& row : HMG_FIND(windows_machine(), {})) listed.push_back(row.folder);
    EXPECT_EQ(listed, c.listed) << c.what;
    // Each case registers !c0 and !c1 again, so the fixture is torn down by hand between cases,
    // and the three folders the next case needs are made again.
    TearDown();
    plain_folder(L"C:\\hmgc");
    plain_folder(L"C:\\hmgc\\HMG.3.4.4");
    plain_folder(L"C:\\hmgc\\HMG");
  }
}

// Of the C: folders on disk, only HMG_copy2, HMG_copy3, HMG_ch and HMG_hidden give rows. The
// flagged and versionless folders, HMG_junk and the plain file give none.
TEST_F(DiscoveryFind, CopiesOnDisk) {
  registered(L"!r", L"HMG 3.4.4", L"C:\\HMG.3.4.4\\", L"20170127");
  // Newest folder first decides the copy numbers; the table then goes by date.
  folder(
      {L"C:\\HMG.3.4.4", "HMG 3.4.4 Stable (32 bits)", {}, {}, {}, 20170127, true, false, true, false, 20240101000000});
  folder({L"C:\\HMG", "HMG 3.4.2", {}, {}, {}, 20230101, true, false, true, false, 20240102000000});
  folder({L"C:\\HMG_copy2", "HMG 3.4.4", {}, {}, {}, 20180301, true, false, true, false, 20240105000000});
  folder({L"C:\\HMG_copy3", "HMG 3.4.4", {}, {}, {}, 20180201, true, false, true, false, 20240104000000});
  folder({L"C:\\HMG_hiddenlog", "HMG 5.1", {}, {}, {}, 20220101, true, true, true, false, 20240103000000});
  folder({L"C:\\HMG_noide", "HMG 5.2", {}, {}, {}, 20220101, true, false, false, false, 20240103000000});
  folder({L"C:\\HMG_nolog", "HMG 5.3", {}, {}, {}, 20220101, false, false, true, false, 20240103000000});
  folder({L"C:\\HMG_noversion", {}, {}, {}, {}, 20220101, true, false, true, false, 20240103000000});
  folder({L"C:\\HMG_hidden", "HMG 3.0.47", {}, {}, {}, 20190101, true, false, true, true, 20240103000000});
  folder({L"C:\\HMG_ch",
          {},
          // Harbour's headers are not in INCLUDE: skipped.
          "#include \"hbclass.ch\"\r\n#include \"hb\\hbsetup.ch\"\r\n#include \"hmg_ver.ch\"\r\n",
          {{L"hmg_ver.ch", "#define _HMG_VERSION_NUMBER_ 346\r\n"}},
          "UNICODE",
          20190601,
          true,
          false,
          true,
          false,
          20240103000000});
  // A Version.txt without digits gives no candidate, even with an HMG.CH.
  folder({L"C:\\HMG_junk",
          "Stable",
          "#define _HMG_VERSION_NUMBER_ 347\r\n",
          {},
          {},
          20220101,
          true,
          false,
          true,
          false,
          20240103000000});
  folder({L"D:\\HMG.4.0", "HMG 4.0", {}, {}, "UNICODE", 20210101, true, false, true, false, 0});
  driver::write_bytes(L"C:\\HMG_file.txt", "not a folder");

  // A copy number also goes into the version column as one more digit, 3.44 becoming 3.442.
  // HMG_copy2 is newer on disk than HMG_copy3, so it gets #2.
  const Rows on_c = {
      {L"HMG 3.4.4 (Copy # 2)", L"C:\\HMG_copy2", L"03/01/18", L"UnRegistered", L"ANSI", L"3.442"},
      {L"HMG 3.4.4 (Copy # 3)", L"C:\\HMG_copy3", L"02/01/18", L"UnRegistered", L"ANSI", L"3.443"},
      {L"HMG 3.4.4", L"C:\\HMG.3.4.4", L"01/27/17", L"Registered", L"ANSI", L"3.44"},
  };
  // HMG_ch takes its version, 346, from hmg_ver.ch, listed as HMG 3.4.6 and 3.46. Its date and
  // HMG_hidden's are newer, so both come first.
  Rows with_hidden_and_ch = on_c;
  with_hidden_and_ch.insert(with_hidden_and_ch.begin(),
                            {L"HMG 3.4.6", L"C:\\HMG_ch", L"06/01/19", L"UnRegistered", L"UNICODE", L"3.46"});
  with_hidden_and_ch.insert(with_hidden_and_ch.begin() + 1,
                            {L"HMG 3.0.47", L"C:\\HMG_hidden", L"01/01/19", L"UnRegistered", L"UNICODE", L"3.047"});
  EXPECT_EQ(rows_of(HMG_FIND(windows_machine(), {L"C:"})), with_hidden_and_ch);

  const Rows on_d = {
      {L"HMG 4.0", L"D:\\HMG.4.0", L"01/01/21", L"UnRegistered", L"ANSI", L"4"},
      {L"HMG 3.4.4", L"C:\\HMG.3.4.4", L"01/27/17", L"Registered", L"ANSI", L"3.44"},
  };
  // With only D: searched, the C: copies on disk drop out; the registered copy stays. Version 4.0
  // shows as "4".
  EXPECT_EQ(rows_of(HMG_FIND(windows_machine(), {L"D:"})), on_d);
  DeleteFileW(L"C:\\HMG_file.txt");
}

TEST_F(DiscoveryFind, NothingFound) {
  // With nothing registered and no HMG folders, the table is empty and GETHMGVERSIONS gives an
  // empty string.
  EXPECT_TRUE(HMG_FIND(windows_machine(), {L"C:", L"D:", L"Q:"}).empty());
  EXPECT_EQ(ostrivel::GETHMGVERSIONS(2, 6), L"");
}

TEST_F(DiscoveryFind, HighestVersionOnTheSortPath) {
  // The copy on disk of HMG 3.4.4 outranks the registered one (3.442).
  registered(L"!r", L"HMG 3.4.4", L"C:\\hmgs\\", L"20170127");
  plain_folder(L"C:\\hmgs");
  folder({L"C:\\HMG_s2", "HMG 3.4.4", {}, {}, {}, 20160101, true, false, true, false, 0});
  // GETHMGVERSIONS returns the given column (2 folder, 1 name, 6 version) of the row with the
  // highest version. Here 3.442 beats 3.44.
  EXPECT_EQ(ostrivel::GETHMGVERSIONS(2, 6), L"C:\\HMG_s2");
  EXPECT_EQ(ostrivel::GETHMGVERSIONS(1, 6), L"HMG 3.4.4 (Copy # 2)");
  EXPECT_EQ(ostrivel::GETHMGVERSIONS(6, 6), L"3.442");
}

TEST_F(DiscoveryFind, EqualVersionsKeepTheNewestInstallation) {
  plain_folder(L"C:\\hmge");
  plain_folder(L"C:\\hmge\\old");
  plain_folder(L"C:\\hmge\\new");
  registered(L"!a", L"HMG 3.4.4", L"C:\\hmge\\old", L"20170101");
  registered(L"!b", L"HMG 3.4.4", L"C:\\hmge\\new", L"20180101");  // "HMG 3.4.4a": 3.44 too
  // Both rows have version 3.44, so the later install date decides.
  EXPECT_EQ(ostrivel::GETHMGVERSIONS(2, 6), L"C:\\HMGE\\NEW");
}

// A folder stored with a NUL inside: the text before it is the folder, and
// the IDE path made from it is whole.
TEST_F(DiscoveryFind, AFolderValueEndsAtItsFirstNul) {
  plain_folder(L"C:\\hmgn");
  entry(L"!n", {{L"HelpLink", REG_SZ, L"hmgforum"},
                {L"DisplayName", REG_SZ, L"HMG 3.4.4"},
                {L"InstallLocation", REG_SZ, std::wstring(L"C:\\hmgn\0junk", 12)}});
  // Only the text before the NUL is kept, so "junk" never reaches the folder.
  EXPECT_EQ(ostrivel::GETHMGVERSIONS(2, 6), L"C:\\HMGN");
}

// registry_value_text turns a value's raw bytes into text by type. String types stop at the first
// NUL or the end, and drop an odd last byte. A multi-string gives its first string, and a binary
// value is read one byte a character up to its NUL. Number types give nullopt.
TEST(DiscoveryRegistry, ValueForms) {
  using ostrivel::registry_value_text;
  // Copies the wide string's code units as raw bytes, the form in which the registry hands back a
  // string value.
  auto text = [](const std::wstring& w) {
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * sizeof(wchar_t));
  };
  const std::wstring nul(1, L'\0');
  struct Case {
    unsigned long type;
    std::string data;
    std::optional<std::wstring> value;
  };
  const Case cases[] = {
      {REG_SZ, text(L"C:\\HMG" + nul), L"C:\\HMG"},
      {REG_SZ, text(L"C:\\HMG"), L"C:\\HMG"},  // stored without its NUL
      {REG_SZ, text(L"C:\\HMG" + nul + L"junk" + nul), L"C:\\HMG"},
      {REG_SZ, text(L"C:\\HMG") + "\1", L"C:\\HMG"},  // an odd byte at the end
      {REG_SZ, "", L""},
      {REG_EXPAND_SZ, text(L"%SystemDrive%\\HMG" + nul), L"%SystemDrive%\\HMG"},
      {REG_EXPAND_SZ, text(L"C:\\HMG" + nul + L"junk"), L"C:\\HMG"},
      {REG_MULTI_SZ, text(L"C:\\HMG" + nul + L"C:\\Other" + nul + nul), L"C:\\HMG"},
      {REG_MULTI_SZ, text(nul), L""},
      {REG_DWORD, std::string(4, '\1'), std::nullopt},
      {REG_QWORD, std::string(8, '\1'), std::nullopt},
      {REG_BINARY, std::string("hmgforum\0", 9), L"hmgforum"},
      {REG_BINARY, std::string("C:\\HMG\0junk", 11), L"C:\\HMG"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(registry_value_text(c.type, c.data), c.value) << c.type << " " << c.data.size() << " bytes";
}

}  // namespace
}  // namespace discovery_test
