// The entry: start-up in its fixed order, then the setup flow (with the
// elevated restart of a first run) or the project flow.
#include <cwchar>
#include <vector>

#include "kit/dialogs.h"
#include "kit/fs.h"
#include "kit/gui.h"
#include "kit/system_library.h"
#include "kit/text.h"
#include "kit/win.h"
#include "launcher/cmdline.h"
#include "launcher/launcher.h"
#include "launcher/project.h"
#include "launcher/runtime.h"
#include "setup/setup.h"

namespace ostrivel {

EntryHooks entry_hooks = {administrator_rights, SETUP, PROJECT_FLOW};

namespace {

// The text before the last backslash of the executable's path.
std::wstring executable_folder(const std::wstring& path) {
  const size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

void setup_flow(const std::vector<std::wstring>& arguments) {
  if (!LISINI && !LISADMIN) {
    kit::stop_box(
        L"For the next step you will have to grant administrator rights to let the settings in the REGISTRY take "
        L"effect.",
        L"The configuration file could not be found");
    ShellRun run;
    run.verb = L"runas";
    run.file = ENTRY.executable_path;
    run.parameters = L"/ADMIN";
    run.show = SW_SHOWNORMAL;
    // 0: the elevated copy has done the setup. Anything else (elevation
    // refused, a failing copy): go on here, unelevated.
    if (SHELLEXECUTEEX(run) == 0) return;
  }
  if (is_elevated_copy(arguments)) LELEVATED = true;
  entry_hooks.setup();
}

}  // namespace

bool administrator_rights() {
  const kit::SystemLibrary shell32(L"shell32.dll");
  const auto is_user_an_admin = shell32.function<BOOL(WINAPI*)()>("IsUserAnAdmin");
  return is_user_an_admin && is_user_an_admin();
}

std::wstring GETAPPBYEXT(const std::wstring& extension) {
  using AssocQueryString = HRESULT(WINAPI*)(ASSOCF, ASSOCSTR, LPCWSTR, LPCWSTR, LPWSTR, DWORD*);
  const kit::SystemLibrary shlwapi(L"Shlwapi.dll");
  const auto query = shlwapi.function<AssocQueryString>("AssocQueryStringW");
  if (!query) return std::wstring();
  std::vector<wchar_t> buffer(2048, L'\0');
  DWORD size = static_cast<DWORD>(buffer.size());
  if (FAILED(query(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, extension.c_str(), nullptr, buffer.data(), &size))) {
    return std::wstring();
  }
  std::wstring result(buffer.data(), wcsnlen(buffer.data(), buffer.size()));
  // Unassociated types can lead to shell32.dll's "Open with": that is none.
  if (kit::contains(kit::upper(result), std::wstring(L"SHELL32.DLL"))) return std::wstring();
  return result;
}

bool names_this_executable(const std::wstring& path) {
  return !path.empty() && kit::upper(path) == kit::upper(CCURPROGRAM);
}

void MAIN(const std::vector<std::wstring>& arguments) {
  // The project text, and the program for .prg files before anything else.
  ENTRY.project_text = SCANPARAM(arguments)[0];
  // Started soon after our own project flow handed its main program file
  // on, on that very file: .prg files open with this program. Nothing to
  // do, and nothing to start again. Started soon after on something else
  // (a launcher's doing): the flow goes on, but hands nothing on again.
  // Started later: the flow goes on, and only the file handed over is not
  // handed on again.
  ENTRY.mark_at_start = take_handover(ENTRY.project_text);
  if (ENTRY.mark_at_start.role == ChainRole::its_own_file) return;
  ENTRY.prg_program = GETAPPBYEXT(L".PRG");
  // This executable, and what opens .hbp files now.
  ENTRY.executable_path = kit::module_path();
  const std::wstring folder = executable_folder(ENTRY.executable_path);
  CAPP = GETAPPBYEXT(L".hbp");
  LDELTEMP = true;
  CCURPROGRAM = kit::module_path();
  CHBPPATH.reset();
  CHBPFILE.reset();
  CFILEMAIN.reset();
  // Where Ostrivel.ini lives, the rights of the process, and whether the
  // file is there (that answer holds for the whole run).
  CINIFILE = folder + L"\\Ostrivel.ini";
  AACTUAL.clear();
  AINITIAL.clear();
  LISADMIN = entry_hooks.administrator_rights();
  LELEVATED = false;
  LISINI = kit::file_exists(CINIFILE);
  // The seven settings at their defaults, and the texts generated files begin with.
  reset_settings_to_defaults();
  LUTF = true;  // the system's text is UTF-8 throughout
  ENTRY.main_initial_text = LUTF ? "\xEF\xBB\xBF" : "";
  ENTRY.form_initial_text = ENTRY.main_initial_text;
  ENTRY.template_path = executable_folder(CCURPROGRAM) + L"\\Template.prg";
  // The file's values, then the two settings that describe the machine.
  if (LISINI) GET_INI_VALUES();
  LINPATH = CHECKINPATH();
  LHBP = names_this_executable(CAPP);
  // Balloon and custom-drawn tooltips, before any window exists.
  kit::balloon_tooltips = true;
  kit::custom_tooltips = true;
  // No project: the setup road; else the project road.
  if (kit::is_blank(ENTRY.project_text)) {
    setup_flow(arguments);
  } else {
    entry_hooks.project_flow(ENTRY.project_text);
  }
}

}  // namespace ostrivel
