// A control of the setup's windows in one call: Arial at the size given.
#pragma once

#include <string>

#include "kit/gui.h"

namespace ostrivel {

inline HWND add_arial_control(HWND window, const std::wstring& name, const wchar_t* cls, DWORD style, int row,
                              int col, int width, int height, const std::wstring& text, int points) {
  return kit::add_control(window, name, cls, style, row, col, width, height, text, kit::Font{L"Arial", points, false});
}

}  // namespace ostrivel
