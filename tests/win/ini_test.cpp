// Ostrivel.ini through the real profile functions: what a file reads as,
// the bytes a save leaves, and the opening and write failures.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "kit/fs.h"
#include "kit/text.h"
#include "launcher/launcher.h"
#include "launcher/runtime.h"

namespace {

using ostrivel::CINIFILE;

// UTF-16LE bytes with the BOM, as the system creates the file.
std::string utf16(const std::wstring& text) {
  return "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

struct Settings {
  double ide;
  const wchar_t* folder;  // null: no value (a stored "NIL")
  double mode;
  bool hbp, inpath;
  double prg;
  bool fmg;
};

Settings current() {
  using namespace ostrivel;
  return {NOPTIDE, CNEWIDE ? CNEWIDE->c_str() : nullptr, NOPTMODE, LHBP, LINPATH, NOPTPRG, LFMG};
}

void put(const Settings& s) {
  using namespace ostrivel;
  NOPTIDE = s.ide;
  CNEWIDE = s.folder ? std::optional<std::wstring>(s.folder) : std::nullopt;
  NOPTMODE = s.mode;
  LHBP = s.hbp;
  LINPATH = s.inpath;
  NOPTPRG = s.prg;
  LFMG = s.fmg;
}

void expect_settings(const Settings& want, const std::string& label) {
  const Settings got = current();
  EXPECT_EQ(got.ide, want.ide) << label;
  EXPECT_EQ(got.folder == nullptr, want.folder == nullptr) << label;
  if (got.folder && want.folder) {
    EXPECT_EQ(std::wstring(got.folder), std::wstring(want.folder)) << label;
  }
  EXPECT_EQ(got.mode, want.mode) << label;
  EXPECT_EQ(got.hbp, want.hbp) << label;
  EXPECT_EQ(got.inpath, want.inpath) << label;
  EXPECT_EQ(got.prg, want.prg) << label;
  EXPECT_EQ(got.fmg, want.fmg) << label;
}

const Settings kDefaults = {2, L"", 2, false, false, 1, true};
const Settings kEmpty = {0, L"", 0, false, false, 0, false};

class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        driver::exe_folder() + L"\\ini " + kit::widen(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CreateDirectoryW(folder_.c_str(), nullptr);
    CINIFILE = folder_ + L"\\Ostrivel.ini";
    DeleteFileW(CINIFILE.c_str());
    ostrivel::reset_settings_to_defaults();
  }
  std::wstring folder_;
};

TEST_F(IniFile, ReaderOnAMissingFileCreatesItHoldingOnlyTheBom) {
  put(kDefaults);
  EXPECT_TRUE(driver::answering_boxes(ostrivel::GET_INI_VALUES).empty());
  EXPECT_EQ(driver::read_bytes(CINIFILE), "\xFF\xFE");
  expect_settings(kEmpty, "new file");
}

TEST_F(IniFile, FirstSaveWritesTheSevenKeysInOrderAsUtf16) {
  put(kDefaults);
  EXPECT_TRUE(driver::answering_boxes(ostrivel::SET_INI_VALUES).empty());
  EXPECT_EQ(driver::read_bytes(CINIFILE),
            utf16(L"[CONFIGURATIONS]\r\nIDE_Option=2\r\nIDE_HMG_Version=\r\nCompile_Mode=2\r\nSet_for_HBP=F\r\n"
                  L"Set_In_Path=F\r\nPrg_Style=1\r\nCreate_Fmg=T\r\n"));
  ostrivel::GET_INI_VALUES();
  expect_settings(kDefaults, "read back");
}

TEST_F(IniFile, ReadsEveryKeyByItsRules) {
  struct Case {
    const char* label;
    std::string bytes;
    Settings want;
  };
  const std::string full =
      "[CONFIGURATIONS]\r\nIDE_Option=3\r\nIDE_HMG_Version=C:\\HMG.3.4.4\r\nCompile_Mode=1\r\n"
      "Set_for_HBP=T\r\nSet_In_Path=T\r\nPrg_Style=2\r\nCreate_Fmg=F\r\n";
  std::string big = "[Notes]\r\n";
  while (big.size() < (1u << 20)) big += "line" + std::to_string(big.size()) + "=" + std::string(60, 'x') + "\r\n";
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919 + 13) % 251 == '[' ? 0 : (i * 7919 + 13) % 251);
  const Case cases[] = {
      {"utf-16", utf16(kit::widen(full)), {3, L"C:\\HMG.3.4.4", 1, true, true, 2, false}},
      {"odd values",
       utf16(L"[CONFIGURATIONS]\r\nide_option=1\r\nIDE_HMG_Version=C:\\a=b\\c\r\nCompile_Mode=2.5\r\nCreate_Fmg=t\r\n"
             L"Set_for_HBP=True\r\nSet_In_Path\r\n"),
       {0, L"C:\\a=b\\c", 2.5, false, false, 0, false}},
      {"NIL and negative",
       utf16(L"[CONFIGURATIONS]\r\nIDE_HMG_Version=NIL\r\nIDE_Option=-3\r\nPrg_Style=x1\r\n"),
       {-3, nullptr, 0, false, false, 0, false}},
      {"longer key first",
       utf16(L"[CONFIGURATIONS]\r\nIDE_Option_Old=1\r\nIDE_Option=3\r\nCreate_FmgX=T\r\nCreate_Fmg=F\r\n"),
       {1, L"", 0, false, false, 0, true}},
      {"duplicates",
       utf16(L"[CONFIGURATIONS]\r\nIDE_Option=1\r\nIDE_Option=3\r\n[CONFIGURATIONS]\r\nPrg_Style=2\r\n"),
       {1, L"", 0, false, false, 0, false}},
      {"no section", utf16(L"IDE_Option=1\r\n[Other]\r\nIDE_Option=3\r\n"), kEmpty},
      {"other case section", utf16(L"[configurations]\r\nIDE_Option=1\r\n"), {1, L"", 0, false, false, 0, false}},
      {"utf-8 with bom", "\xEF\xBB\xBF" + full, {3, L"C:\\HMG.3.4.4", 1, true, true, 2, false}},
      {"utf-8 text",
       "\xEF\xBB\xBF[CONFIGURATIONS]\r\nIDE_HMG_Version=C:\\Caf\xC3\xA9\r\n",
       {0, L"C:\\Caf\x00E9", 0, false, false, 0, false}},
      {"ansi", full, {3, L"C:\\HMG.3.4.4", 1, true, true, 2, false}},
      {"line feeds only", "[CONFIGURATIONS]\nIDE_Option=3\nPrg_Style=2\n", {3, L"", 0, false, false, 2, false}},
      {"junk", junk, kEmpty},
      {"only the bom", "\xFF\xFE", kEmpty},
      {"a megabyte", big + full, {3, L"C:\\HMG.3.4.4", 1, true, true, 2, false}},
  };
  for (const auto& c : cases) {
    driver::write_bytes(CINIFILE, c.bytes);
    put(kDefaults);
    const auto boxes = driver::answering_boxes(ostrivel::GET_INI_VALUES);
    EXPECT_TRUE(boxes.empty()) << c.label;
    expect_settings(c.want, c.label);
    EXPECT_EQ(driver::read_bytes(CINIFILE), c.bytes) << c.label << ": reading changed the file";
  }
}

TEST_F(IniFile, SaveReplacesValuesInPlaceAndKeepsEveryOtherLine) {
  struct Case {
    const char* label;
    std::string before;
    Settings settings;
    std::string after;
  };
  // Lines in the profile functions' own form (key=value, CR LF), which
  // they keep as they are.
  const std::wstring head = L"; kept\r\n[Before]\r\nName=\x00DCn\x00EFcode \x4E2D\r\nno equals sign\r\n";
  const std::wstring tail = L"[After]\r\nIDE_Option=9\r\n";
  const Case cases[] = {
      {"utf-16",
       utf16(head + L"[CONFIGURATIONS]\r\nCompile_Mode=1\r\nUser_Key=keep me\r\nIDE_Option=1\r\n" + tail),
       {3, L"C:\\HMG 3.4.4\\\x00C4", 2.5, true, false, 2, false},
       utf16(head +
             L"[CONFIGURATIONS]\r\nCompile_Mode=2.50\r\nUser_Key=keep me\r\nIDE_Option=3\r\n"
             L"IDE_HMG_Version=C:\\HMG "
             L"3.4.4\\\x00C4\r\nSet_for_HBP=T\r\nSet_In_Path=F\r\nPrg_Style=2\r\nCreate_Fmg=F\r\n" +
             tail)},
      {"no value and a new section",
       utf16(head + tail),
       {-1, nullptr, 2, false, true, 1, true},
       utf16(head + tail +
             L"[CONFIGURATIONS]\r\nIDE_Option=-1\r\nIDE_HMG_Version=NIL\r\nCompile_Mode=2\r\nSet_for_HBP=F\r\n"
             L"Set_In_Path=T\r\nPrg_Style=1\r\nCreate_Fmg=T\r\n")},
      {"ansi with foreign bytes",
       "[Before]\r\nk=caf\xE9 "
       "\xC3\xA9\r\n[CONFIGURATIONS]\r\nIDE_Option=1\r\nIDE_HMG_Version=C:\\A\r\nCompile_Mode=1\r\n"
       "Set_for_HBP=F\r\nSet_In_Path=F\r\nPrg_Style=1\r\nCreate_Fmg=T\r\n[After]\r\nx=\xFF\r\n",
       {2, L"C:\\B", 2, true, true, 2, false},
       "[Before]\r\nk=caf\xE9 "
       "\xC3\xA9\r\n[CONFIGURATIONS]\r\nIDE_Option=2\r\nIDE_HMG_Version=C:\\B\r\nCompile_Mode=2\r\n"
       "Set_for_HBP=T\r\nSet_In_Path=T\r\nPrg_Style=2\r\nCreate_Fmg=F\r\n[After]\r\nx=\xFF\r\n"},
  };
  for (const auto& c : cases) {
    driver::write_bytes(CINIFILE, c.before);
    put(c.settings);
    EXPECT_TRUE(driver::answering_boxes(ostrivel::SET_INI_VALUES).empty()) << c.label;
    EXPECT_EQ(driver::read_bytes(CINIFILE), c.after) << c.label;
    put(kEmpty);
    ostrivel::GET_INI_VALUES();
    expect_settings(c.settings, std::string(c.label) + ", read back");
  }
}

// What stands at the path but is no plain file is what a start reads no
// file from: Windows refuses to create the file over it (access denied),
// and so a reader or a save reports that and leaves it as it is.
TEST_F(IniFile, AnOpeningThatFailsShowsOneBoxWithTheErrorNumber) {
  const std::string bytes = utf16(L"[CONFIGURATIONS]\r\nIDE_Option=3\r\n[Mine]\r\nnote=keep me\r\n");
  struct Case {
    const char* what;
    DWORD attribute;  // 0: a folder
  };
  const Case cases[] = {
      {"a folder", 0}, {"a hidden file", FILE_ATTRIBUTE_HIDDEN}, {"a system file", FILE_ATTRIBUTE_SYSTEM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.attribute == 0) {
      ASSERT_TRUE(CreateDirectoryW(CINIFILE.c_str(), nullptr));
    } else {
      driver::write_bytes(CINIFILE, bytes);
      ASSERT_TRUE(SetFileAttributesW(CINIFILE.c_str(), c.attribute));
    }
    put(kDefaults);
    auto boxes = driver::answering_boxes(ostrivel::GET_INI_VALUES);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Error opening a file INI. DOS ERROR:  5");
    EXPECT_EQ(boxes[0].title, L"");
    EXPECT_TRUE(boxes[0].system_modal);
    expect_settings(kEmpty, c.what);
    put(kDefaults);
    boxes = driver::answering_boxes(ostrivel::SET_INI_VALUES);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Error opening a file INI. DOS ERROR:  5");
    if (c.attribute == 0) {
      EXPECT_TRUE(kit::folder_exists(CINIFILE));
      RemoveDirectoryW(CINIFILE.c_str());
    } else {
      EXPECT_EQ(driver::read_bytes(CINIFILE), bytes);
      EXPECT_EQ(GetFileAttributesW(CINIFILE.c_str()) & c.attribute, c.attribute);
      SetFileAttributesW(CINIFILE.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(CINIFILE.c_str());
    }
  }

  // A folder that does not exist: the file cannot be created.
  CINIFILE = folder_ + L"\\missing\\Ostrivel.ini";
  auto boxes = driver::answering_boxes(ostrivel::SET_INI_VALUES);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Error opening a file INI. DOS ERROR:  3");
  EXPECT_FALSE(kit::any_entry_exists(CINIFILE));
}

TEST_F(IniFile, AFileHeldWithoutSharingReadsAsEmptyAndIsNotWritten) {
  const std::string bytes = utf16(L"[CONFIGURATIONS]\r\nIDE_Option=3\r\n");
  driver::write_bytes(CINIFILE, bytes);
  kit::UniqueHandle held(CreateFileW(CINIFILE.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held);
  put(kDefaults);
  auto boxes = driver::answering_boxes(ostrivel::GET_INI_VALUES);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Error opening a file INI. DOS ERROR: 32");
  expect_settings(kEmpty, "held");
  put(kDefaults);
  boxes = driver::answering_boxes(ostrivel::SET_INI_VALUES);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Error opening a file INI. DOS ERROR: 32");
  held.reset();
  EXPECT_EQ(driver::read_bytes(CINIFILE), bytes);
}

TEST_F(IniFile, AWriteThatFailsIsReportedOncePerSave) {
  // Readable, but nobody may write it: the opening succeeds, every write fails.
  const std::string bytes = utf16(L"[CONFIGURATIONS]\r\nIDE_Option=3\r\n");
  driver::write_bytes(CINIFILE, bytes);
  kit::UniqueHandle held(CreateFileW(CINIFILE.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held);
  put(kDefaults);
  const auto boxes = driver::answering_boxes(ostrivel::SET_INI_VALUES);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Error opening a file INI. DOS ERROR: 32");
  EXPECT_EQ(boxes[0].title, L"");
  held.reset();
  EXPECT_EQ(driver::read_bytes(CINIFILE), bytes);
  // Once the file is free again the next save goes through without a word.
  EXPECT_TRUE(driver::answering_boxes(ostrivel::SET_INI_VALUES).empty());
  ostrivel::GET_INI_VALUES();
  expect_settings(kDefaults, "saved after release");
}

// A save counts only when the next start reads every value it takes from
// the file back as it was saved. The profile functions write where a start
// does not read: a key in another letter case (written into, but a start
// reads it as no key), a section a start reads only up to its first 32,767
// characters, and, in a file saved in the ANSI code page, "?" for a letter
// it lacks. Files as this program and the profile functions write them give
// no box, nor do blanks around "=", other sections and lines, a key that is
// there twice, or Set_for_HBP and Set_In_Path in another letter case: a
// start takes those two from the machine.
TEST_F(IniFile, ASaveThatTheNextStartWouldNotReadIsReported) {
  const Settings settings = {3, L"C:\\HMG A\x00E7\x00E3o \x0416", 2.5, false, true, 1, true};
  struct Case {
    std::string label;
    std::string before;
    size_t boxes;
    bool machine_keys_read = true;  // Set_for_HBP and Set_In_Path read back too
    bool opens_hbp = false;         // Set_for_HBP as saved: .hbp files open with this program
  };
  const std::wstring keys_in_another_case =
      L"[CONFIGURATIONS]\r\nide_option=1\r\nide_hmg_version=C:\\HMG.3.4.4\r\ncompile_mode=1\r\nset_for_hbp=F\r\n"
      L"set_in_path=F\r\nprg_style=1\r\ncreate_fmg=T\r\n";
  std::vector<Case> cases = {
      {"ansi", "[CONFIGURATIONS]\r\nIDE_Option=1\r\n", 1},
      {"keys in another case", utf16(keys_in_another_case), 1},
      {"a section longer than a start reads",
       utf16(L"[CONFIGURATIONS]\r\nNotes=" + std::wstring(40000, L'a') + L"\r\nIDE_Option=1\r\n"), 1},
      {"utf-16", utf16(L"[CONFIGURATIONS]\r\nIDE_Option=1\r\n"), 0},
      {"blanks around the equals sign",
       utf16(L"[CONFIGURATIONS]\r\nIDE_Option = 1\r\nIDE_HMG_Version =  C:\\Old\r\nCreate_Fmg= F\r\n"), 0},
      {"other sections and lines",
       utf16(L"; mine\r\n[Other]\r\nIDE_Option=7\r\n[CONFIGURATIONS]\r\nUser_Key=x\r\n; note\r\n[After]\r\nk=v\r\n"),
       0},
      {"a key twice", utf16(L"[CONFIGURATIONS]\r\nIDE_Option=1\r\nIDE_Option=2\r\n"), 0},
      {"the machine's two keys in lower case",
       utf16(L"[CONFIGURATIONS]\r\nIDE_Option=1\r\nset_for_hbp=T\r\nset_in_path=F\r\nPrg_Style=2\r\n"), 0, false},
      {"the machine's two keys in lower case, while .hbp files open with this program",
       utf16(L"[CONFIGURATIONS]\r\nIDE_Option=1\r\nset_for_hbp=T\r\nset_in_path=T\r\n"), 0, false, true},
  };
  // Each value a start takes from the file, its key alone in another case.
  for (const wchar_t* key : {L"IDE_Option", L"IDE_HMG_Version", L"Compile_Mode", L"Prg_Style", L"Create_Fmg"}) {
    std::wstring lower = key;
    CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    cases.push_back(
        {kit::narrow(lower) + " alone in another case", utf16(L"[CONFIGURATIONS]\r\n" + lower + L"=0\r\n"), 1});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    driver::write_bytes(CINIFILE, c.before);
    Settings saved = settings;
    saved.hbp = c.opens_hbp;
    put(saved);
    const auto boxes = driver::answering_boxes(ostrivel::SET_INI_VALUES);
    ASSERT_EQ(boxes.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(boxes[0].text, L"Error opening a file INI. DOS ERROR: **");
      EXPECT_EQ(boxes[0].title, L"");
    } else {
      put(kEmpty);
      ostrivel::GET_INI_VALUES();
      Settings want = saved;
      if (!c.machine_keys_read) want.hbp = want.inpath = false;  // the file has no such keys for a start
      expect_settings(want, c.label);
    }
  }
}

}  // namespace
