// The batch file and the helper scripts, byte for byte, and the two checks'
// reading of a batch file.
#include "setup/scripts.h"

#include <gtest/gtest.h>

#include "kit/text.h"

using namespace ostrivel;

namespace {
const std::wstring kBatch = L"C:\\Windows\\system32\\Ostrivel.bat";
}

TEST(SetupScripts, CreateScriptForAnExecutableWithBlanks) {
  EXPECT_EQ(create_script_text(kBatch, L"C:\\My Tools\\Ostrivel.exe"),
            "On Error Resume Next\r\n"
            "Set objFSO=CreateObject(\"Scripting.FileSystemObject\")\r\n"
            "Set objFile = objFSO.CreateTextFile(\"C:\\Windows\\system32\\Ostrivel.bat\",True)\r\n"
            "objFile.Write \"\"\"C:\\My Tools\\Ostrivel.exe\"\" \"\"%1\"\"\"\r\n"
            "objFile.Close\r\n"
            "wscript.quit Err.number");
}

TEST(SetupScripts, DeleteScriptKeepsItsOwnSpacing) {
  EXPECT_EQ(delete_script_text(kBatch),
            "On Error Resume Next\r\n"
            "Set objFSO = CreateObject(\"Scripting.FileSystemObject\")\r\n"
            "objFSO.DeleteFile(\"C:\\Windows\\system32\\Ostrivel.bat\")\r\n"
            "wscript.quit Err.number");
}

TEST(SetupScripts, AssociationScriptOnAndOff) {
  const std::string head =
      "On Error Resume Next\r\n"
      "Set wshShell = CreateObject( \"WScript.Shell\" )\r\n"
      "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\.hbp\\\", \"Harbour_Project\"\r\n"
      "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\\", \"\", \"REG_SZ\"\r\n";
  EXPECT_EQ(association_script_text(L"C:\\Tools\\Ostrivel.exe", true),
            head +
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\DefaultIcon\\\", "
                "\"\"\"C:\\Tools\\Ostrivel.exe\"\",0\", \"REG_SZ\"\r\n"
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\shell\\open\\command\\\", "
                "\"\"\"C:\\Tools\\Ostrivel.exe\"\" \"\"%1\"\"\", \"REG_SZ\"\r\n"
                "wscript.quit Err.number");
  EXPECT_EQ(association_script_text(L"C:\\Tools\\Ostrivel.exe", false),
            head +
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\DefaultIcon\\\", \"\", \"REG_SZ\"\r\n"
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\shell\\open\\command\\\", \"\", "
                "\"REG_SZ\"\r\n"
                "wscript.quit Err.number");
}

TEST(SetupScripts, NonAsciiPathsGoInAsUtf8WithoutBom) {
  const std::wstring exe = L"C:\\Werkzeug\x00FC\\Ostrivel.exe";
  const std::string text = create_script_text(kBatch, exe);
  EXPECT_NE(text.find("C:\\Werkzeug\xC3\xBC\\Ostrivel.exe"), std::string::npos);
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(batch_file_text(exe), "\"C:\\Werkzeug\xC3\xBC\\Ostrivel.exe\" \"%1\"");
}

TEST(SetupScripts, PlacesOfBatchFileAndHost) {
  const BatchPlaces native = batch_places(L"C:\\Windows\\system32", L"");
  EXPECT_EQ(native.batch_file, L"C:\\Windows\\system32\\Ostrivel.bat");
  EXPECT_EQ(native.script_host, L"C:\\Windows\\system32\\CScript.exe");
  // A 32-bit process on 64-bit Windows: the real system folder, by a name
  // that no redirection changes, and the 32-bit host by its own path.
  const BatchPlaces wow = batch_places(L"C:\\Windows\\system32", L"C:\\Windows\\SysWOW64");
  EXPECT_EQ(wow.batch_file, L"C:\\Windows\\Sysnative\\Ostrivel.bat");
  EXPECT_EQ(wow.script_host, L"C:\\Windows\\SysWOW64\\CScript.exe");
}

TEST(SetupChecks, BatchFileReading) {
  const std::wstring exe = L"C:\\My Tools\\Ostrivel.exe";
  struct Case {
    const char* bytes;
    bool names_it;
    const wchar_t* program;
  };
  const Case cases[] = {
      {"\"C:\\My Tools\\Ostrivel.exe\" \"%1\"", true, L"C:\\My Tools\\Ostrivel.exe"},
      {"\"c:\\my tools\\OSTRIVEL.EXE\" \"%1\"", true, L"c:\\my tools\\OSTRIVEL.EXE"},
      // A line break at the end stays (only blanks are trimmed there).
      {"\"C:\\My Tools\\Ostrivel.exe\" \"%1\"\r\n", true, L"C:\\My Tools\\Ostrivel.exe \r\n"},
      {" \r\n\t\"C:\\My Tools\\Ostrivel.exe\" \"%1\"  ", true, L"C:\\My Tools\\Ostrivel.exe"},
      {"\"C:\\Other\\Tool.exe\" \"%1\"", false, L"C:\\Other\\Tool.exe"},
      {"@echo off\r\nstart \"\" \"C:\\My Tools\\Ostrivel.exe\" %*", true,
       L"@echo off\r\nstart  C:\\My Tools\\Ostrivel.exe %*"},
      {"", false, L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(batch_names_program(c.bytes, exe), c.names_it) << c.bytes;
    EXPECT_EQ(batch_program(c.bytes), c.program) << c.bytes;
  }
}

TEST(SetupChecks, LetterCaseBeyondAscii) {
  EXPECT_TRUE(batch_names_program("\"C:\\WERKZEUG\xC3\x9C\\OSTRIVEL.EXE\" \"%1\"", L"C:\\Werkzeug\x00FC\\Ostrivel.exe"));
  EXPECT_FALSE(batch_names_program("\"C:\\Werkzeug\\Ostrivel.exe\" \"%1\"", L""));
}
