// The batch file checks and the elevated helper scripts.
#include <cwchar>

#include "kit/fs.h"
#include "kit/held_file.h"
#include "kit/text.h"
#include "launcher/launcher.h"
#include "launcher/runtime.h"
#include "setup/scripts.h"
#include "setup/setup.h"

namespace ostrivel {

namespace {
BatchPlaces places() {
  std::wstring wow64;
  BOOL is_wow64 = FALSE;
  if (IsWow64Process(GetCurrentProcess(), &is_wow64) && is_wow64) {
    wchar_t buf[MAX_PATH + 1] = {};
    UINT n = GetSystemWow64DirectoryW(buf, MAX_PATH);
    if (n > 0 && n <= MAX_PATH) wow64.assign(buf, n);
    while (!wow64.empty() && wow64.back() == L'\\') wow64.pop_back();
  }
  return batch_places(kit::system_folder(), wow64);
}

// Wine's script host opens a script without sharing it, so there it cannot
// run a held file; Wine has no elevation to protect either.
bool on_wine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Writes the script beside the executable, runs it elevated and waits.
bool run_elevated(const wchar_t* name, const HelperScript& helper, const std::wstring& host) {
  const std::wstring script = kit::join_path(kit::folder_part(CCURPROGRAM), name);
  bool done = false;
  {
    // Held from the writing until the wait returns, so that what runs with
    // administrator rights is exactly what we wrote. A script that cannot
    // be written so is not run at all.
    std::optional<kit::HeldFile> held = kit::HeldFile::write(script, helper.text);
    if (held) {
      if (on_wine()) held->release();
      ShellRun run;
      run.verb = L"runas";
      run.file = host;
      run.parameters = kit::quoted_argument(script);
      // Paths never hold a double quote, so quoting keeps each one whole.
      for (const std::wstring& argument : helper.arguments) *run.parameters += L" " + kit::quoted_argument(argument);
      run.show = 0;
      done = SHELLEXECUTEEX(run) == 0;
    }
  }
  if (LDELTEMP) kit::delete_file(script);
  return done;
}

bool no_batch_file_at(const std::wstring& batch) {
  return !kit::any_entry_exists(batch) || kit::folder_exists(batch);
}

// The association as the script was to leave it: on, the shell's query for
// ".hbp" names this executable, as the next start will read it; off, the
// command is empty (a missing command is no command either).
bool association_as_set() {
  if (LHBP) return names_this_executable(GETAPPBYEXT(L".hbp"));
  DWORD size = 0;
  const wchar_t* const key = L"Harbour_Project\\shell\\open\\command";
  const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  LSTATUS r = RegGetValueW(HKEY_CLASSES_ROOT, key, nullptr, flags, nullptr, nullptr, &size);
  if (r == ERROR_FILE_NOT_FOUND) return true;
  if (r != ERROR_SUCCESS) return false;
  std::wstring command(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(command.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CLASSES_ROOT, key, nullptr, flags, nullptr, command.data(), &size) != ERROR_SUCCESS)
    return false;
  command.resize(wcsnlen(command.c_str(), command.size()));
  return kit::is_blank(command);
}
}  // namespace

bool CHECKINPATH() {
  const std::wstring batch = places().batch_file;
  if (!kit::file_exists(batch)) return false;
  return batch_names_program(kit::read_file_or_empty(batch), CCURPROGRAM);
}

bool ISVALIDINPATH() {
  const std::wstring batch = places().batch_file;
  if (!kit::file_exists(batch)) return false;
  return kit::file_exists(batch_program(kit::read_file_or_empty(batch)));
}

bool CREATEASADMIN() {
  const BatchPlaces p = places();
  // Exit code 0 alone is not enough: a host that wrote the path in a code
  // page without its letters, or a file system that refused silently, ends
  // with 0 too. The step is done when the next start will find it done.
  return run_elevated(L"CreateAsAdmin.vbs", create_script(p.batch_file, CCURPROGRAM), p.script_host) && CHECKINPATH();
}

bool DELETEASADMIN() {
  const BatchPlaces p = places();
  return run_elevated(L"DeleteAsAdmin.vbs", delete_script(p.batch_file), p.script_host) &&
         no_batch_file_at(p.batch_file);
}

bool SETREGVALUEASADMIN() {
  return run_elevated(L"Harbour_Project.vbs", association_script(CCURPROGRAM, LHBP), places().script_host) &&
         association_as_set();
}

}  // namespace ostrivel
