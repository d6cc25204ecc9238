// The launcher's operations that other subsystems call.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <cstdint>

#include "kit/win.h"

namespace ostrivel {

// The entry: start-up, then the setup flow or the project flow.
void MAIN(const std::vector<std::wstring>& arguments);

// Runs a program through the shell and waits for its exit code (-1 when it
// could not be started or its code not read). Absent texts are passed as null.
struct ShellRun {
  std::optional<HWND> window;  // absent: GetActiveWindow()
  std::optional<std::wstring> verb, file, parameters, folder;
  std::optional<int> show;  // absent: 0
};
int SHELLEXECUTEEX(const ShellRun& run);

void GET_INI_VALUES();
void SET_INI_VALUES();

// The executable that the shell associates with an extension (".hbp"), or
// empty: also when the association leads to shell32.dll.
std::wstring GETAPPBYEXT(const std::wstring& extension);

// True when a path names the running executable (CCURPROGRAM), letter case
// aside: how an associated program is taken to be this one.
bool names_this_executable(const std::wstring& path);

// IsUserAnAdmin from shell32.dll of the system folder; false when it cannot
// be loaded.
bool administrator_rights();

// Where MAIN asks the machine for administrator rights and hands over to
// its two roads. Ostrivel.exe keeps them as they are; the tests' start-up
// probe replaces them, since Wine always reports administrator rights.
struct EntryHooks {
  bool (*administrator_rights)();
  void (*setup)();
  void (*project_flow)(const std::wstring& project_text);
};
extern EntryHooks entry_hooks;

}  // namespace ostrivel
