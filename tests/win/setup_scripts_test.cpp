// The batch file checks and the elevated helper scripts against the real
// system folder, registry and script host (CScript) of the prefix.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "kit/fs.h"
#include "kit/held_file.h"
#include "kit/text.h"
#include "launcher/runtime.h"
#include "setup/setup.h"

namespace {

// The batch file that CREATEASADMIN writes and DELETEASADMIN removes, in the native system folder
// as the driver reports it; the path is built anew on each call.
std::wstring batch_path() { return driver::native_system_folder() + L"\\Ostrivel.bat"; }

// Asks the shell which executable opens ".hbp". n counts characters of buf. A failed query, such
// as when nothing is associated or the path is longer than 2048 characters, gives an empty string.
// The test compares against that empty string once the association is cleared.
std::wstring associated_executable() {
  wchar_t buf[2048] = {};
  DWORD n = 2048;
  if (FAILED(AssocQueryStringW(0, ASSOCSTR_EXECUTABLE, L".hbp", nullptr, buf, &n))) return std::wstring();
  return buf;
}

// The executable as the scripts see it: a copy of Ostrivel.exe in `folder`.
void place_executable(const std::wstring& folder) {
  // A folder left by an earlier run makes CreateDirectoryW fail, and that is not checked; the copy
  // is what must succeed. FALSE lets CopyFileW overwrite an earlier copy.
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring exe = folder + L"\\Ostrivel.exe";
  ASSERT_TRUE(CopyFileW((driver::exe_folder() + L"\\Ostrivel.exe").c_str(), exe.c_str(), FALSE));
  // The scripts take the program path from CCURPROGRAM. With LDELTEMP set, the tests expect each
  // helper .vbs to be gone after its run.
  ostrivel::CCURPROGRAM = exe;
  ostrivel::LDELTEMP = true;
}

// Parameterised by the folder the executable is copied to. The second folder has a space, so the
// quoting in the batch file and in the registry command is exercised too.
class SetupScripts : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(SetupScripts, RealScriptHostWritesAndRemovesBatchFileAndAssociation) {
  place_executable(GetParam());
  const std::wstring exe = ostrivel::CCURPROGRAM;
  const std::wstring folder = kit::folder_part(exe);

  // Every later step depends on the batch file, so a failure here stops the test.
  ASSERT_TRUE(ostrivel::CREATEASADMIN());
  // The batch file holds exactly the quoted program and "%~1", with no line break. SetupChecks
  // shows that a trailing CRLF makes ISVALIDINPATH false.
  EXPECT_EQ(driver::read_bytes(batch_path()), "\"" + kit::narrow(exe) + "\" \"%~1\"");
  EXPECT_TRUE(ostrivel::CHECKINPATH());
  EXPECT_TRUE(ostrivel::ISVALIDINPATH());
  EXPECT_FALSE(kit::any_entry_exists(folder + L"\\CreateAsAdmin.vbs"));

  // With LHBP true, SETREGVALUEASADMIN writes the whole association. With LHBP false (below), the
  // icon and open command become empty while ".hbp" still names Harbour_Project, so the shell
  // finds no executable.
  ostrivel::LHBP = true;
  ASSERT_TRUE(ostrivel::SETREGVALUEASADMIN());
  EXPECT_TRUE(kit::equal_ignoring_case(associated_executable(), exe)) << kit::narrow(associated_executable());
  EXPECT_EQ(driver::class_default_value(L".hbp"), L"Harbour_Project");
  EXPECT_EQ(driver::class_default_value(L"Harbour_Project"), L"");
  EXPECT_EQ(driver::class_default_value(L"Harbour_Project\\DefaultIcon"), L"\"" + exe + L"\",0");
  EXPECT_EQ(driver::class_default_value(L"Harbour_Project\\shell\\open\\command"), L"\"" + exe + L"\" \"%1\"");
  EXPECT_FALSE(kit::any_entry_exists(folder + L"\\Harbour_Project.vbs"));

  ostrivel::LHBP = false;
  ASSERT_TRUE(ostrivel::SETREGVALUEASADMIN());
  EXPECT_EQ(driver::class_default_value(L".hbp"), L"Harbour_Project");
  EXPECT_EQ(driver::class_default_value(L"Harbour_Project\\DefaultIcon"), L"");
  EXPECT_EQ(driver::class_default_value(L"Harbour_Project\\shell\\open\\command"), L"");
  EXPECT_EQ(associated_executable(), L"");

  // Run last, after the association steps, so that removing the batch file turns both path checks
  // false.
  ASSERT_TRUE(ostrivel::DELETEASADMIN());
  EXPECT_FALSE(kit::any_entry_exists(batch_path()));
  EXPECT_FALSE(ostrivel::CHECKINPATH());
  EXPECT_FALSE(ostrivel::ISVALIDINPATH());
  EXPECT_FALSE(kit::any_entry_exists(folder + L"\\DeleteAsAdmin.vbs"));
}

INSTANTIATE_TEST_SUITE_P(Folders, SetupScripts,
                         ::testing::Values(L"C:\\ostrivel-tests\\exe", L"C:\\My Tools"));

TEST(SetupScriptFailures, AFailingLineIsAFailureAndTheScriptStillGoes) {
  place_executable(L"C:\\ostrivel-tests\\exe");
  const std::wstring script = L"C:\\ostrivel-tests\\exe\\CreateAsAdmin.vbs";
  // CreateTextFile cannot replace a folder.
  ASSERT_TRUE(CreateDirectoryW(batch_path().c_str(), nullptr));
  // The failing line makes CREATEASADMIN return false, yet its script is still deleted and no
  // batch file counts as in the path.
  EXPECT_FALSE(ostrivel::CREATEASADMIN());
  EXPECT_FALSE(kit::any_entry_exists(script));
  EXPECT_FALSE(ostrivel::CHECKINPATH());
  RemoveDirectoryW(batch_path().c_str());
  // Nothing to delete.
  EXPECT_FALSE(ostrivel::DELETEASADMIN());
}

TEST(SetupScriptFailures, AScriptThatCannotBeWrittenIsNotRun) {
  place_executable(L"C:\\ostrivel-tests\\exe");
  const std::wstring script = L"C:\\ostrivel-tests\\exe\\CreateAsAdmin.vbs";
  // Share mode 0 keeps anyone else from opening the script path. CREATEASADMIN cannot write its
  // script there, returns false and runs nothing, so no batch file appears.
  kit::UniqueHandle blocker(
      CreateFileW(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(blocker);
  EXPECT_FALSE(ostrivel::CREATEASADMIN());
  EXPECT_FALSE(kit::any_entry_exists(batch_path()));
  // The handle denies deletion, so it is released first.
  blocker.reset();
  DeleteFileW(script.c_str());
}

TEST(SetupHeld, HeldFileCanBeReadButNotChangedReplacedOrDeleted) {
  const std::wstring path = L"C:\\ostrivel-tests\\held.vbs";
  const std::wstring other = L"C:\\ostrivel-tests\\other.vbs";
  // The leftover is longer than the new text, so reading back exactly the new text shows that
  // write truncates the file.
  driver::write_bytes(path, "leftover of an earlier run, longer than the new text");
  driver::write_bytes(other, "x");
  {
    auto held = kit::HeldFile::write(path, "wscript.quit 0");
    ASSERT_TRUE(held);
    // A reader that shares reading gets in, so the held handle allows reads.
    kit::UniqueHandle reader(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(reader);
    EXPECT_EQ(driver::read_bytes(path), "wscript.quit 0");
    // A writer that offers every kind of sharing is still refused, so the held handle denies
    // writing. Deleting, replacing by a rename onto the file and renaming it away all fail as
    // well.
    kit::UniqueHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(writer);
    EXPECT_FALSE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(MoveFileExW(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(MoveFileExW(path.c_str(), (path + L".moved").c_str(), 0));
  }
  // The held file's scope has ended and its handle is closed, so the delete now succeeds.
  EXPECT_TRUE(DeleteFileW(path.c_str()));
  DeleteFileW(other.c_str());
}

TEST(SetupHeld, FileHeldByAnotherIsNotTakenOver) {
  const std::wstring path = L"C:\\ostrivel-tests\\busy.vbs";
  driver::write_bytes(path, "theirs");
  // Opened with FILE_SHARE_READ only, so any writer is refused; HeldFile::write fails and the
  // bytes stay "theirs".
  kit::UniqueHandle theirs(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(theirs);
  EXPECT_FALSE(kit::HeldFile::write(path, "ours"));
  EXPECT_EQ(driver::read_bytes(path), "theirs");
  theirs.reset();
  DeleteFileW(path.c_str());
}

TEST(SetupChecks, BatchFilesOnDisk) {
  const std::wstring exe = L"C:\\ostrivel-tests\\Ostrivel.exe";
  const std::wstring other = driver::exe_folder() + L"\\record_args.exe";
  ostrivel::CCURPROGRAM = exe;
  struct Case {
    const char* what;
    std::string bytes;
    DWORD attributes;
    bool in_path, valid;
  };
  // CHECKINPATH compares the named program with CCURPROGRAM ignoring case, so "other case"
  // matches. A CRLF after the text still counts as in the path but not as valid. Another existing
  // program is valid but not in the path. A missing program or a hidden file is neither.
  const Case cases[] = {
      {"as written", "\"" + kit::narrow(exe) + "\" \"%1\"", FILE_ATTRIBUTE_NORMAL, true, true},
      {"other case", "\"" + kit::narrow(kit::upper(exe)) + "\" \"%1\"", FILE_ATTRIBUTE_NORMAL, true, true},
      {"line break after", "\"" + kit::narrow(exe) + "\" \"%1\"\r\n", FILE_ATTRIBUTE_NORMAL, true, false},
      {"other program", "\"" + kit::narrow(other) + "\" \"%1\"", FILE_ATTRIBUTE_NORMAL, false, true},
      {"missing program", "\"C:\\nowhere\\Ostrivel.exe\" \"%1\"", FILE_ATTRIBUTE_NORMAL, false, false},
      {"hidden", "\"" + kit::narrow(exe) + "\" \"%1\"", FILE_ATTRIBUTE_HIDDEN, false, false},
  };
  for (const Case& c : cases) {
    // The previous case may have left the file hidden, so its attributes are reset before it is
    // rewritten.
    SetFileAttributesW(batch_path().c_str(), FILE_ATTRIBUTE_NORMAL);
    driver::write_bytes(batch_path(), c.bytes);
    SetFileAttributesW(batch_path().c_str(), c.attributes);
    EXPECT_EQ(ostrivel::CHECKINPATH(), c.in_path) << c.what;
    EXPECT_EQ(ostrivel::ISVALIDINPATH(), c.valid) << c.what;
  }
  SetFileAttributesW(batch_path().c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(batch_path().c_str());
  // A folder at the batch file's path counts as neither in the path nor valid, and so does an
  // empty spot once it is removed.
  ASSERT_TRUE(CreateDirectoryW(batch_path().c_str(), nullptr));
  EXPECT_FALSE(ostrivel::CHECKINPATH());
  EXPECT_FALSE(ostrivel::ISVALIDINPATH());
  RemoveDirectoryW(batch_path().c_str());
  EXPECT_FALSE(ostrivel::CHECKINPATH());
}

}  // namespace
