// The process entry: the error report first, then MAIN with the arguments.
#include "kit/error_report.h"
#include "kit/win.h"
#include "launcher/cmdline.h"
#include "launcher/launcher.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  kit::install_error_report();
  const std::vector<std::wstring> arguments = ostrivel::command_line_arguments(GetCommandLineW());
  kit::guarded(L"MAIN", [&] { ostrivel::MAIN(arguments); });
  return 0;
}
