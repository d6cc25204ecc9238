// Stand-in for an IDE or for the program that opens .prg files: appends its
// command line and current folder to "<its own path>.log" and ends.
#include "kit/fs.h"
#include "kit/text.h"
#include "kit/win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring log = kit::module_path() + L".log";
  std::string entry = "cmdline=" + kit::narrow(GetCommandLineW()) + "\r\ncwd=" + kit::narrow(kit::current_folder()) + "\r\n";
  HANDLE f = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    DWORD put = 0;
    WriteFile(f, entry.data(), static_cast<DWORD>(entry.size()), &put, nullptr);
    CloseHandle(f);
  }
  return 0;
}
