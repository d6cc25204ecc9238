/*
 * Thin wrappers over MessageBoxW and FormatMessageW. Every box goes through show, which makes it
 * system-modal and owned by the active window.
 */
#include "kit/dialogs.h"

#include "kit/win.h"

namespace kit {

namespace {
int show(const std::wstring& text, const std::wstring& title, UINT kind) {
  return MessageBoxW(GetActiveWindow(), text.c_str(), title.c_str(), kind | MB_SYSTEMMODAL);
}
}  // namespace

void stop_box(const std::wstring& text, const std::wstring& title) { show(text, title, MB_OK | MB_ICONERROR); }

void info_box(const std::wstring& text, const std::wstring& title) {
  show(text, title, MB_OK | MB_ICONINFORMATION);
}

bool question_box(const std::wstring& text, const std::wstring& title) {
  return show(text, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::wstring system_message(unsigned long code) {
  wchar_t* buf = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  // FormatMessageW allocates the buffer itself, so it must be freed with LocalFree. A code without
  // a message returns 0, which gives empty text.
  std::wstring text = n && buf ? std::wstring(buf, n) : std::wstring();
  if (buf) LocalFree(buf);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  return text;
}

}  // namespace kit
