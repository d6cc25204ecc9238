// Ends with the exit code given as its first argument (decimal, taken as an
// unsigned 32-bit number), after recording its command line beside itself.
#include <cwchar>

#include "kit/fs.h"
#include "kit/text.h"
#include "kit/win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR args, int) {
  kit::write_file(kit::module_path() + L".log", kit::narrow(GetCommandLineW()));
  unsigned long code = std::wcstoul(args, nullptr, 10);
  ExitProcess(static_cast<UINT>(code));
}
