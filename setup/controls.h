// A control of the setup's windows in one call: Arial at the size given.
#pragma once

#include <string>

#include "kit/gui.h"

namespace ostrivel {

inline HWND add_arial_control(HWND window, const std::wstring& name, const wchar_t* cls, DWORD style, int row,
                              int col, int width, int height, const std::wstring& text, int points) {
  kit::ControlSpec c;
  c.name = name;
  c.win_class = cls;
  c.style = style;
  c.row = row;
  c.col = col;
  c.width = width;
  c.height = height;
  c.text = text;
  c.font = kit::Font{L"Arial", points, false};
  return kit::add_control(window, c);
}

}  // namespace ostrivel
