// A status bar of parts along the bottom of a window: texts with raised or
// sunken borders, a tooltip per part, and left clicks by part.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/gui.h"

namespace kit {

// part_ends: the right edge of each part in client pixels at 96 dots per inch.
HWND add_status_bar(HWND window, const std::wstring& name, const Font& font, const std::vector<int>& part_ends);
std::vector<int> status_part_ends(HWND bar);
void status_set_text(HWND bar, int part, const std::wstring& text, bool raised);
std::wstring status_text(HWND bar, int part);
bool status_raised(HWND bar, int part);
// A tooltip over one part (in the window's tooltip control).
void status_set_tip(HWND bar, int part, const std::wstring& text);
std::wstring status_tip(HWND bar, int part);
// A left click on a part (from 0).
void on_status_click(HWND bar, std::function<void(int part)> fn);

}  // namespace kit
