// Stand-in for an IDE or for the program that opens .prg files: appends to
// "<its own path>.log" its command line, each argument as a Windows program
// splits them, its current folder and the handover mark it inherited, and
// ends.
#include <vector>

#include "kit/fs.h"
#include "kit/text.h"
#include "kit/win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring log = kit::module_path() + L".log";
  std::string entry = "cmdline=" + kit::narrow(GetCommandLineW()) + "\r\n";
  int count = 0;
  if (LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) entry += "arg=" + kit::narrow(args[i]) + "\r\n";
    LocalFree(args);
  }
  std::vector<wchar_t> mark(32768, L'\0');
  const DWORD n = GetEnvironmentVariableW(L"OSTRIVEL_HANDED_OVER", mark.data(), static_cast<DWORD>(mark.size()));
  entry += "cwd=" + kit::narrow(kit::current_folder()) +
           "\r\nmark=" + kit::narrow(std::wstring(mark.data(), n < mark.size() ? n : 0)) + "\r\n";
  HANDLE f = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    DWORD put = 0;
    WriteFile(f, entry.data(), static_cast<DWORD>(entry.size()), &put, nullptr);
    CloseHandle(f);
  }
  return 0;
}
