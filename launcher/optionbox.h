// The option box: one choice out of a list, as radio buttons, confirmed with
// Ok or left with Cancel or Esc.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/win.h"

namespace ostrivel {

// Shows the box and returns once it has been released: the number of the
// chosen choice (from 1) on Ok, 0 on Cancel, Esc or any other close.
// preselected absent means 1. The texts are the system's UTF-16 texts.
int OPTIONBOX(const std::wstring& title, const std::wstring& caption, const std::vector<std::wstring>& choices,
              std::optional<int> preselected, const std::wstring& icon);

// Pixel widths in the default font of a device context with no font
// selected (the system font), as it measures at 96 dots per inch whatever
// the setting (kit::layout_measuring_font). 0 when no device context can be
// had.
int GETMINWIDTH(HWND window, const std::wstring& text);
int TITLELEN(const std::wstring& title);
int ITEMSMAXLEN(const std::vector<std::wstring>& choices);

// The handlers of Ok, and of Cancel and Esc.
void OPTIONBOX_OK(int& result);
void OPTIONBOX_CANCEL(int& result);

}  // namespace ostrivel
