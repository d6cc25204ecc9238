// The batch file and the helper scripts, byte for byte, and the two checks'
// reading of a batch file.
#include <gtest/gtest.h>

#include <vector>

#include "kit/text.h"
#include "setup/scripts.h"

using namespace ostrivel;

namespace {
const std::wstring kBatch = L"C:\\Windows\\system32\\Ostrivel.bat";
}

TEST(SetupScripts, CreateScriptForAnExecutableWithBlanks) {
  EXPECT_EQ(create_script(kBatch, L"C:\\My Tools\\Ostrivel.exe").text,
            "On Error Resume Next\r\n"
            "Set objFSO=CreateObject(\"Scripting.FileSystemObject\")\r\n"
            "Set objFile = objFSO.CreateTextFile(\"C:\\Windows\\system32\\Ostrivel.bat\",True)\r\n"
            "objFile.Write \"\"\"C:\\My Tools\\Ostrivel.exe\"\" \"\"%~1\"\"\"\r\n"
            "objFile.Close\r\n"
            "wscript.quit Err.number");
}

TEST(SetupScripts, DeleteScriptKeepsItsOwnSpacing) {
  EXPECT_EQ(delete_script(kBatch).text,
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
  EXPECT_EQ(association_script(L"C:\\Tools\\Ostrivel.exe", true).text,
            head +
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\DefaultIcon\\\", "
                "\"\"\"C:\\Tools\\Ostrivel.exe\"\",0\", \"REG_SZ\"\r\n"
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\shell\\open\\command\\\", "
                "\"\"\"C:\\Tools\\Ostrivel.exe\"\" \"\"%1\"\"\", \"REG_SZ\"\r\n"
                "wscript.quit Err.number");
  EXPECT_EQ(association_script(L"C:\\Tools\\Ostrivel.exe", false).text,
            head +
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\DefaultIcon\\\", \"\", \"REG_SZ\"\r\n"
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\shell\\open\\command\\\", \"\", "
                "\"REG_SZ\"\r\n"
                "wscript.quit Err.number");
}

// The host reads a script without a byte-order mark in the ANSI code page,
// so the scripts stay pure ASCII: a path with a letter outside it leaves the
// string literal and comes in as an argument, which the host reads as
// Unicode. ASCII paths go in as they are, with no arguments.
TEST(SetupScripts, PathsOutsideAsciiComeInAsArguments) {
  const std::wstring ascii = L"C:\\My Tools\\Ostrivel.exe";
  const std::wstring latin = L"C:\\Caf\x00E9\\Ostrivel.exe";
  const std::wstring mixed = L"C:\\Programa\x00E7\x00E3o \x0416\\Ostrivel.exe";
  const std::wstring batch = L"C:\\Windows\\system32\\Ostrivel.bat";
  const std::wstring odd_batch = L"C:\\Wind\x00F6ws\\system32\\Ostrivel.bat";
  const std::string arg0 = "\" & WScript.Arguments(0) & \"", arg1 = "\" & WScript.Arguments(1) & \"";
  struct Case {
    std::wstring batch, exe;
    std::string batch_in, exe_in;  // how each stands between the quotes
    std::vector<std::wstring> arguments;
  };
  const Case cases[] = {
      {batch, ascii, kit::narrow(batch), kit::narrow(ascii), {}},
      {batch, latin, kit::narrow(batch), arg0, {latin}},
      {batch, mixed, kit::narrow(batch), arg0, {mixed}},
      {odd_batch, mixed, arg0, arg1, {odd_batch, mixed}},
  };
  for (const Case& c : cases) {
    const HelperScript create = create_script(c.batch, c.exe);
    EXPECT_EQ(create.text,
              "On Error Resume Next\r\n"
              "Set objFSO=CreateObject(\"Scripting.FileSystemObject\")\r\n"
              "Set objFile = objFSO.CreateTextFile(\"" +
                  c.batch_in +
                  "\",True)\r\n"
                  "objFile.Write \"\"\"" +
                  c.exe_in +
                  "\"\" \"\"%~1\"\"\"\r\n"
                  "objFile.Close\r\n"
                  "wscript.quit Err.number");
    EXPECT_EQ(create.arguments, c.arguments);

    const HelperScript remove = delete_script(c.batch);
    EXPECT_NE(remove.text.find("objFSO.DeleteFile(\"" + c.batch_in + "\")\r\n"), std::string::npos) << remove.text;
    EXPECT_EQ(remove.arguments.size(), c.batch_in == kit::narrow(c.batch) ? 0u : 1u);

    // One argument serves both places of the executable.
    const HelperScript on = association_script(c.exe, true);
    const std::string exe_in = c.exe_in == arg1 ? arg0 : c.exe_in;
    EXPECT_NE(on.text.find("DefaultIcon\\\", \"\"\"" + exe_in + "\"\",0\", \"REG_SZ\"\r\n"), std::string::npos)
        << on.text;
    EXPECT_NE(on.text.find("command\\\", \"\"\"" + exe_in + "\"\" \"\"%1\"\"\", \"REG_SZ\"\r\n"), std::string::npos)
        << on.text;
    EXPECT_EQ(on.arguments.size(), exe_in == arg0 ? 1u : 0u);
    EXPECT_TRUE(association_script(c.exe, false).arguments.empty());

    for (const std::string* text : {&create.text, &remove.text, &on.text})
      for (const char ch : *text) ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << *text;
  }
  // What the host writes for an ASCII path.
  EXPECT_EQ(batch_file_text(ascii), "\"C:\\My Tools\\Ostrivel.exe\" \"%~1\"");
}

// cmd expands "%" in a batch file, so the batch file spells each "%" of the
// executable's path as "%%"; the association's command is the shell's and
// keeps the path as it is. A path outside ASCII goes in as an argument,
// already spelt so.
TEST(SetupScripts, APercentInTheExecutablePathIsDoubledInTheBatchFileOnly) {
  const std::wstring exe = L"C:\\Tools 100%\\Ostrivel.exe";
  EXPECT_EQ(batch_file_text(exe), "\"C:\\Tools 100%%\\Ostrivel.exe\" \"%~1\"");
  EXPECT_NE(create_script(kBatch, exe).text.find("objFile.Write \"\"\"C:\\Tools 100%%\\Ostrivel.exe\"\" \"\"%~1\"\"\"\r\n"),
            std::string::npos);
  EXPECT_NE(association_script(exe, true).text.find("\"\"\"C:\\Tools 100%\\Ostrivel.exe\"\" \"\"%1\"\"\""),
            std::string::npos);
  const std::wstring accented = L"C:\\Caf\x00E9 100%\\Ostrivel.exe";
  EXPECT_EQ(create_script(kBatch, accented).arguments, std::vector<std::wstring>{L"C:\\Caf\x00E9 100%%\\Ostrivel.exe"});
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

// How the two checks read a batch file. A "%" in the executable's path:
// today's form doubles it, as cmd reads it; a batch file written before
// holds it single, which cmd expands into another path, so it does not
// name this program (the setup then writes it anew).
TEST(SetupChecks, BatchFileReading) {
  const std::wstring exe = L"C:\\My Tools\\Ostrivel.exe", percent = L"C:\\Tools 100%\\Ostrivel.exe";
  struct Case {
    const std::wstring& exe;
    const char* bytes;
    bool names_it;
    const wchar_t* program;
  };
  const Case cases[] = {
      {exe, "\"C:\\My Tools\\Ostrivel.exe\" \"%1\"", true, L"C:\\My Tools\\Ostrivel.exe"},
      {exe, "\"c:\\my tools\\OSTRIVEL.EXE\" \"%1\"", true, L"c:\\my tools\\OSTRIVEL.EXE"},
      // A line break at the end stays (only blanks are trimmed there).
      {exe, "\"C:\\My Tools\\Ostrivel.exe\" \"%1\"\r\n", true, L"C:\\My Tools\\Ostrivel.exe \r\n"},
      {exe, " \r\n\t\"C:\\My Tools\\Ostrivel.exe\" \"%1\"  ", true, L"C:\\My Tools\\Ostrivel.exe"},
      {exe, "\"C:\\Other\\Tool.exe\" \"%1\"", false, L"C:\\Other\\Tool.exe"},
      {exe, "@echo off\r\nstart \"\" \"C:\\My Tools\\Ostrivel.exe\" %*", true,
       L"@echo off\r\nstart  C:\\My Tools\\Ostrivel.exe %*"},
      {exe, "", false, L""},
      // Today's form passes "%~1" on.
      {exe, "\"C:\\My Tools\\Ostrivel.exe\" \"%~1\"", true, L"C:\\My Tools\\Ostrivel.exe"},
      {percent, "\"C:\\Tools 100%%\\Ostrivel.exe\" \"%~1\"", true, L"C:\\Tools 100%\\Ostrivel.exe"},
      {percent, "\"C:\\Tools 100%\\Ostrivel.exe\" \"%1\"", false, L"C:\\Tools 100%\\Ostrivel.exe"},
      {percent, "\"C:\\Tools 100%%\\Ostrivel.exe\" \"%1\"", true, L"C:\\Tools 100%%\\Ostrivel.exe"},
      {percent, "\"C:\\Tools 50%%\\Ostrivel.exe\" \"%~1\"", false, L"C:\\Tools 50%\\Ostrivel.exe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(batch_names_program(c.bytes, c.exe), c.names_it) << c.bytes;
    EXPECT_EQ(batch_program(c.bytes), c.program) << c.bytes;
  }
}

TEST(SetupChecks, LetterCaseBeyondAscii) {
  EXPECT_TRUE(
      batch_names_program("\"C:\\WERKZEUG\xC3\x9C\\OSTRIVEL.EXE\" \"%1\"", L"C:\\Werkzeug\x00FC\\Ostrivel.exe"));
  EXPECT_FALSE(batch_names_program("\"C:\\Werkzeug\\Ostrivel.exe\" \"%1\"", L""));
}
