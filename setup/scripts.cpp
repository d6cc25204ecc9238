#include "setup/scripts.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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
// The batch file's argument: "%~1" takes the quotes off what the user typed
// and puts its own around it, so a path typed in quotes (with "&" or two
// blanks in a row) reaches us whole, and one typed without them too.
constexpr const char* kBatchArgument = "\"%~1\"";

// Puts paths into a script's string literals. The script host reads a
// script without a byte-order mark in the ANSI code page, so a path with a
// letter outside ASCII would reach it changed. Such a path leaves the
// literal instead, joined with "&" as one of the script's arguments, which
// the host takes as Unicode from its command line. A path of ASCII letters
// goes in as it is.
class PathsInLiterals {
 public:
  std::string operator()(const std::wstring& path) {
    bool ascii = true;
    for (const wchar_t c : path) ascii = ascii && static_cast<char16_t>(c) < 0x80;
    if (ascii) return kit::narrow(path);
    size_t index = 0;
    while (index < arguments.size() && arguments[index] != path) ++index;
    if (index == arguments.size()) arguments.push_back(path);
    return "\" & WScript.Arguments(" + std::to_string(index) + ") & \"";
  }
  std::vector<std::wstring> arguments;
};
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

std::wstring batch_literal(const std::wstring& path) { return kit::replace_all(path, L"%", L"%%"); }

namespace {
// The batch file's one line around the executable's path, spelled as the
// text it goes into needs it. The only definition of that line: the script
// that writes it and batch_file_text both come from here.
std::string batch_line(const std::string& spelled_path) {
  return "\"" + spelled_path + "\" " + kBatchArgument;
}

// A VBScript string literal of a text: in quotes, each quote doubled.
std::string vbs_literal(const std::string& text) {
  return "\"" + kit::replace_all(text, "\"", "\"\"") + "\"";
}
}  // namespace

std::string batch_file_text(const std::wstring& executable) {
  return batch_line(kit::narrow(batch_literal(executable)));
}

HelperScript create_script(const std::wstring& batch_file, const std::wstring& executable) {
  PathsInLiterals in_literal;
  // The line as a literal, with the path put in afterwards: in_literal gives
  // text that belongs inside the literal as it stands (no quote doubled).
  const std::string batch_in = in_literal(batch_file);
  const std::string mark = "\x01";
  std::string written = vbs_literal(batch_line(mark));
  written.replace(written.find(mark), mark.size(), in_literal(batch_literal(executable)));
  std::string text = lines({kTrapErrors, "Set objFSO=CreateObject(\"Scripting.FileSystemObject\")",
                            "Set objFile = objFSO.CreateTextFile(\"" + batch_in + "\",True)",
                            "objFile.Write " + written, "objFile.Close", kQuit});
  return {std::move(text), std::move(in_literal.arguments)};
}

HelperScript delete_script(const std::wstring& batch_file) {
  PathsInLiterals in_literal;
  std::string text = lines({kTrapErrors, "Set objFSO = CreateObject(\"Scripting.FileSystemObject\")",
                            "objFSO.DeleteFile(\"" + in_literal(batch_file) + "\")", kQuit});
  return {std::move(text), std::move(in_literal.arguments)};
}

HelperScript association_script(const std::wstring& executable, bool associate) {
  PathsInLiterals in_literal;
  const std::string exe = associate ? in_literal(executable) : std::string();
  const std::string icon = associate ? "\"\"\"" + exe + "\"\",0\"" : "\"\"";
  const std::string command = associate ? "\"\"\"" + exe + "\"\" \"\"%1\"\"\"" : "\"\"";
  std::string text = lines(
      {kTrapErrors, "Set wshShell = CreateObject( \"WScript.Shell\" )",
       "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\.hbp\\\", \"Harbour_Project\"",
       "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\\", \"\", \"REG_SZ\"",
       "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\DefaultIcon\\\", " + icon + ", \"REG_SZ\"",
       "wshShell.RegWrite \"HKEY_CLASSES_ROOT\\Harbour_Project\\shell\\open\\command\\\", " + command + ", \"REG_SZ\"",
       kQuit});
  return {std::move(text), std::move(in_literal.arguments)};
}

bool batch_names_program(const std::string& batch_bytes, const std::wstring& executable) {
  const std::string text = kit::narrow(kit::upper(kit::widen(kit::trim(batch_bytes))));
  // Read as cmd reads it: only a doubled "%" stands for "%". A path without
  // "%" is the same in both forms; one with a single "%" (the form written
  // before the doubling) is expanded by cmd into another path, which names
  // nothing, so such a batch file does not name this program.
  return kit::contains(text, kit::narrow(kit::upper(batch_literal(executable))));
}

std::wstring batch_program(const std::string& batch_bytes) {
  // A batch file that passes "%~1" on is of today's form, in which cmd reads
  // "%%" as "%"; one that passes "%1" is older and names its path as written.
  const bool doubled = kit::contains(batch_bytes, std::string(kBatchArgument));
  std::string text = kit::replace_all(batch_bytes, "\"%1\"", "");
  text = kit::replace_all(text, kBatchArgument, "");
  text = kit::replace_all(text, "\"", "");
  text = kit::trim(text);
  if (doubled) text = kit::replace_all(text, "%%", "%");
  return kit::widen(text);
}

}  // namespace ostrivel
