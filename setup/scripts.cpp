#include "setup/scripts.h"

#include <initializer_list>

#include "kit/text.h"

namespace ostrivel {

namespace {
std::string lines(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& line : parts) {
    if (!out.empty()) out += "\r\n";
    out += line;
  }
  return out;
}

constexpr const char* kTrapErrors = "On Error Resume Next";
constexpr const char* kQuit = "wscript.quit Err.number";
}  // namespace

BatchPlaces batch_places(const std::wstring& system, const std::wstring& wow64_system) {
  // A 64-bit process (or 32-bit Windows) sees the system folder as it is.
  // A 32-bit process on 64-bit Windows would have its own reads redirected
  // to SysWOW64, and which host the elevation starts from "system32" is not
  // ours to know. So there both sides name the real system folder alike:
  // our checks and the scripts say "Sysnative" (the real system32 as any
  // 32-bit process sees it), and the 32-bit host is started by its own,
  // unambiguous path. The batch file then lands where a 64-bit command
  // prompt finds it.
  if (wow64_system.empty()) return {system + L"\\Ostrivel.bat", system + L"\\CScript.exe"};
  return {kit::folder_part(system) + L"\\Sysnative\\Ostrivel.bat", wow64_system + L"\\CScript.exe"};
}

std::string batch_file_text(const std::wstring& executable) {
  return "\"" + kit::narrow(executable) + "\" \"%1\"";
}

std::string create_script_text(const std::wstring& batch_file, const std::wstring& executable) {
  return lines({kTrapErrors, "Set objFSO=CreateObject(\"Scripting.FileSystemObject\")",
                "Set objFile = objFSO.CreateTextFile(\"" + kit::narrow(batch_file) + "\",True)",
                "objFile.Write \"\"\"" + kit::narrow(executable) + "\"\" \"\"%1\"\"\"", "objFile.Close", kQuit});
}

std::string delete_script_text(const std::wstring& batch_file) {
  return lines({kTrapErrors, "Set objFSO = CreateObject(\"Scripting.FileSystemObject\")",
                "objFSO.DeleteFile(\"" + kit::narrow(batch_file) + "\")", kQuit});
}

std::string association_script_text(const std::wstring& executable, bool associate) {
  const std::string exe = kit::narrow(executable);
  const std::string icon = associate ? "\"\"\"" + exe + "\"\",0\"" : "\"\"";
  const std::string command = associate ? "\"\"\"" + exe + "\"\" \"\"%1\"\"\"" : "\"\"";
  return lines({kTrapErrors, "Set wshShell = CreateObject( \"WScript.Shell\" )",
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\.hbp\\\", \"Harbour_Project\"",
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\\", \"\", \"REG_SZ\"",
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\DefaultIcon\\\", " + icon + ", \"REG_SZ\"",
                "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\shell\\open\\command\\\", " + command +
                    ", \"REG_SZ\"",
                kQuit});
}

bool batch_names_program(const std::string& batch_bytes, const std::wstring& executable) {
  const std::string text = kit::narrow(kit::upper(kit::widen(kit::trim(batch_bytes))));
  return kit::contains(text, kit::narrow(kit::upper(executable)));
}

std::wstring batch_program(const std::string& batch_bytes) {
  std::string text = kit::replace_all(batch_bytes, "\"%1\"", "");
  text = kit::replace_all(text, "\"", "");
  return kit::widen(kit::trim(text));
}

}  // namespace ostrivel
