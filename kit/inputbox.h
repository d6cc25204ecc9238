// The multi-line text-input box: a modal window named "InputBox" with an
// optional prompt, a multi-line edit field (Edit_1) holding the text, and
// "&Ok" (Button_1) and "&Cancel" (Button_2). Ctrl+W confirms like "&Ok";
// Esc and the close box cancel like "&Cancel". Centred over its owner.
#pragma once

#include <optional>
#include <string>

#include "kit/win.h"

namespace kit {

struct InputBoxDef {
  std::wstring title;
  std::wstring prompt;  // empty: none
  std::wstring text;    // shown in the edit field
  int width = 600;      // outer width of the box
  int edit_width = 570, edit_height = 176;
  HWND owner = nullptr;  // null: the active window
};

// The edited text on "&Ok" or Ctrl+W; nullopt when cancelled.
std::optional<std::wstring> input_box(const InputBoxDef& def);

}  // namespace kit
