// The batch file checks and the elevated helper scripts.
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
bool run_elevated(const wchar_t* name, const std::string& text, const std::wstring& host) {
  const std::wstring script = kit::join_path(kit::folder_part(CCURPROGRAM), name);
  bool done = false;
  {
    // Held from the writing until the wait returns, so that what runs with
    // administrator rights is exactly what we wrote. A script that cannot
    // be written so is not run at all.
    std::optional<kit::HeldFile> held = kit::HeldFile::write(script, text);
    if (held) {
      if (on_wine()) held->release();
      ShellRun run;
      run.verb = L"runas";
      run.file = host;
      run.parameters = L"\"" + script + L"\"";
      run.show = 0;
      done = SHELLEXECUTEEX(run) == 0;
    }
  }
  if (LDELTEMP) kit::delete_file(script);
  return done;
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
  return run_elevated(L"CreateAsAdmin.vbs", create_script_text(p.batch_file, CCURPROGRAM), p.script_host);
}

bool DELETEASADMIN() {
  const BatchPlaces p = places();
  return run_elevated(L"DeleteAsAdmin.vbs", delete_script_text(p.batch_file), p.script_host);
}

bool SETREGVALUEASADMIN() {
  return run_elevated(L"Harbour_Project.vbs", association_script_text(CCURPROGRAM, LHBP), places().script_host);
}

}  // namespace ostrivel
