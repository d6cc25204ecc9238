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

}  // namespace kit
