// Waits the number of milliseconds given as its argument, then ends: the
// slow first step of a launcher (a virus scan, a slow start).
#include <cwchar>

#include "kit/win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR args, int) {
  Sleep(static_cast<DWORD>(std::wcstoul(args, nullptr, 10)));
  return 0;
}
