// The entry's start-up exactly as Ostrivel.exe runs it, with stand-ins for
// the two roads that record what start-up left (run-time values, settings,
// the split command line) to "<its own path>.log", one block per process.
//
// Wine always reports administrator rights. With OSTRIVEL_PROBE_RIGHTS=none
// the first instance has none, and a copy it starts has them, as a copy
// started with "runas" has under UAC. A copy's road ends with the exit code
// OSTRIVEL_PROBE_COPY_EXIT; a first instance's road ends with 10 (setup)
// or 11 (project), so that 0 means MAIN returned without taking a road.
#include <cwchar>
#include <string>

#include "kit/error_report.h"
#include "kit/fs.h"
#include "kit/gui.h"
#include "kit/text.h"
#include "kit/win.h"
#include "launcher/cmdline.h"
#include "launcher/ini_values.h"
#include "launcher/launcher.h"
#include "launcher/runtime.h"

namespace {

std::wstring environment(const wchar_t* name) {
  wchar_t buffer[256] = {};
  const DWORD n = GetEnvironmentVariableW(name, buffer, 256);
  return n > 0 && n < 256 ? std::wstring(buffer, n) : std::wstring();
}

const bool g_copy = !environment(L"OSTRIVEL_PROBE_COPY").empty();
const bool g_fake_rights = environment(L"OSTRIVEL_PROBE_RIGHTS") == L"none";
UINT g_exit = 0;

std::string flag(bool value) {
  return value ? "1" : "0";
}
std::string text(const std::optional<std::wstring>& value) {
  return value ? kit::narrow(*value) : "(none)";
}

void record(const char* road) {
  using namespace ostrivel;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  GetStartupInfoW(&startup);
  std::string out = std::string("road=") + road + "\r\n";
  out += "cmdline=" + kit::narrow(GetCommandLineW()) + "\r\n";
  out += "show=" + ((startup.dwFlags & STARTF_USESHOWWINDOW) ? std::to_string(startup.wShowWindow) : "-") + "\r\n";
  for (const auto& a : command_line_arguments(GetCommandLineW())) out += "arg=" + kit::narrow(a) + "\r\n";
  out += "project=" + kit::narrow(ENTRY.project_text) + "\r\n";
  out += "executable=" + kit::narrow(ENTRY.executable_path) + "\r\n";
  out += "prg_program=" + kit::narrow(ENTRY.prg_program) + "\r\n";
  out += "template=" + kit::narrow(ENTRY.template_path) + "\r\n";
  out += "bom=" + flag(ENTRY.main_initial_text == "\xEF\xBB\xBF" && ENTRY.form_initial_text == "\xEF\xBB\xBF") + "\r\n";
  out += "CCURPROGRAM=" + kit::narrow(CCURPROGRAM) + "\r\n";
  out += "CAPP=" + kit::narrow(CAPP) + "\r\n";
  out += "CINIFILE=" + kit::narrow(CINIFILE) + "\r\n";
  out += "LDELTEMP=" + flag(LDELTEMP) + "\r\nLUTF=" + flag(LUTF) + "\r\n";
  out += "LISINI=" + flag(LISINI) + "\r\nLISADMIN=" + flag(LISADMIN) + "\r\nLELEVATED=" + flag(LELEVATED) + "\r\n";
  out += "project_values=" + text(CHBPPATH) + "|" + text(CHBPFILE) + "|" + text(CFILEMAIN) + "\r\n";
  out += "lists=" + std::to_string(AINITIAL.size()) + "|" + std::to_string(AACTUAL.size()) + "\r\n";
  out += "NOPTIDE=" + kit::narrow(ini_value_text(NOPTIDE)) + "\r\n";
  out += "CNEWIDE=" + kit::narrow(ini_value_text(CNEWIDE)) + "\r\n";
  out += "NOPTMODE=" + kit::narrow(ini_value_text(NOPTMODE)) + "\r\n";
  out += "NOPTPRG=" + kit::narrow(ini_value_text(NOPTPRG)) + "\r\n";
  out += "LFMG=" + flag(LFMG) + "\r\nLHBP=" + flag(LHBP) + "\r\n";
  out += "tooltips=" + flag(kit::balloon_tooltips) + flag(kit::custom_tooltips) + "\r\n";
  out += "end\r\n";
  kit::UniqueHandle log(CreateFileW((kit::module_path() + L".log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD put = 0;
  if (log) WriteFile(log.get(), out.data(), static_cast<DWORD>(out.size()), &put, nullptr);
}

UINT road_exit(UINT first_instance) {
  return g_copy ? static_cast<UINT>(std::wcstoul(environment(L"OSTRIVEL_PROBE_COPY_EXIT").c_str(), nullptr, 10))
                : first_instance;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  kit::install_error_report();
  SetEnvironmentVariableW(L"OSTRIVEL_PROBE_COPY", L"1");  // for the copies this one starts
  if (g_fake_rights) ostrivel::entry_hooks.administrator_rights = [] { return g_copy; };
  ostrivel::entry_hooks.setup = [] {
    record("setup");
    g_exit = road_exit(10);
  };
  ostrivel::entry_hooks.project_flow = [](const std::wstring&) {
    record("project");
    g_exit = road_exit(11);
  };
  const std::vector<std::wstring> arguments = ostrivel::command_line_arguments(GetCommandLineW());
  kit::guarded(L"MAIN", [&] { ostrivel::MAIN(arguments); });
  ExitProcess(g_exit);
}
