// Running a program through the shell and waiting for its exit code: the
// elevated restart and the elevated helper scripts go through here.
#include "launcher/launcher.h"

namespace ostrivel {

int SHELLEXECUTEEX(const ShellRun& run) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  // Only NOCLOSEPROCESS: we need the process handle, and the shell's own
  // error messages stay on.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = run.window ? *run.window : GetActiveWindow();
  info.lpVerb = run.verb ? run.verb->c_str() : nullptr;
  info.lpFile = run.file ? run.file->c_str() : nullptr;
  info.lpParameters = run.parameters ? run.parameters->c_str() : nullptr;
  info.lpDirectory = run.folder ? run.folder->c_str() : nullptr;
  info.nShow = run.show ? *run.show : 0;
  if (!ShellExecuteExW(&info) || !info.hProcess) return -1;
  kit::UniqueHandle process(info.hProcess);
  WaitForSingleObject(process.get(), INFINITE);
  DWORD code = 0;
  if (!GetExitCodeProcess(process.get(), &code)) return -1;
  return static_cast<int>(static_cast<std::int32_t>(code));
}

}  // namespace ostrivel
