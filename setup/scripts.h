// The batch file in the system folder and the three helper scripts that
// change it and the .hbp association with administrator rights: their
// places and their texts, byte for byte. Portable: no <windows.h>.
#pragma once

#include <string>
#include <vector>

namespace ostrivel {

// Where the batch file lives and which script host writes it.
struct BatchPlaces {
  std::wstring batch_file;   // as our own checks and the scripts name it
  std::wstring script_host;  // CScript.exe that runs the scripts
};
// system: GetSystemDirectoryW without trailing backslash. wow64_system:
// GetSystemWow64DirectoryW when this is a 32-bit process on 64-bit Windows,
// else empty.
BatchPlaces batch_places(const std::wstring& system, const std::wstring& wow64_system);

// A path as a batch file must spell it: cmd expands "%" there, so each "%"
// is doubled.
std::wstring batch_literal(const std::wstring& path);
// What CreateAsAdmin.vbs writes for an ASCII path: the executable quoted
// (as batch_literal spells it), a blank, "%~1". (The host writes it in the
// ANSI code page.)
std::string batch_file_text(const std::wstring& executable);

// A helper script as it is run: its text (lines joined by CR LF, none after
// the last) and the paths it takes as arguments, in order. The text is pure
// ASCII, since the host reads a script without a byte-order mark in the ANSI
// code page: a path with a letter outside ASCII goes in as
// WScript.Arguments(n), joined into the string literal with "&", and is
// passed on the host's command line, which it reads as Unicode. Each script
// begins with a line of its own, "On Error Resume Next", so that a failing
// line reaches the last line, which quits with Err.number: the script host
// alone ends with 0 after a failed line.
struct HelperScript {
  std::string text;
  std::vector<std::wstring> arguments;
};
HelperScript create_script(const std::wstring& batch_file, const std::wstring& executable);
HelperScript delete_script(const std::wstring& batch_file);
HelperScript association_script(const std::wstring& executable, bool associate);

// CHECKINPATH's test of the batch file's bytes: trimmed, upper-cased, does
// it contain the executable path upper-cased, each "%" doubled as cmd needs
// it? (A single "%", as batch files written before the doubling hold it,
// starts another path.)
bool batch_names_program(const std::string& batch_bytes, const std::wstring& executable);
// ISVALIDINPATH's reading of the batch file's bytes: every "%1" and "%~1"
// and every double quote removed, then trimmed: the program the batch file
// starts. In a file that passes "%~1" on, "%%" is read as cmd reads it, "%".
std::wstring batch_program(const std::string& batch_bytes);

}  // namespace ostrivel
