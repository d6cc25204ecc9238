// The system's message boxes: system-modal, owned by the active window.
#pragma once

#include <string>

namespace kit {

void stop_box(const std::wstring& text, const std::wstring& title);
void info_box(const std::wstring& text, const std::wstring& title = std::wstring());
// Yes/No with the question icon; only Yes counts as yes.
bool question_box(const std::wstring& text, const std::wstring& title);

// Windows' own words for an error code (GetLastError), without the line
// break at their end; empty when it has none.
std::wstring system_message(unsigned long code);

}  // namespace kit
