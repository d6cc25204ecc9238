#include "kit/inputbox.h"

#include "kit/gui.h"

namespace kit {

namespace {
constexpr int kMargin = 10;
constexpr int kPromptHeight = 20;
constexpr int kButtonWidth = 100, kButtonHeight = 28;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

HWND add(HWND box, const std::wstring& name, const wchar_t* cls, DWORD style, int row, int col, int w, int h,
         const std::wstring& text, const Font& font) {
  return add_control(box, name, cls, style, row, col, w, h, text, font);
}
}  // namespace

std::optional<std::wstring> input_box(const InputBoxDef& def) {
  HWND owner = def.owner ? def.owner : GetActiveWindow();
  // Laid out in 96-DPI pixels, like every size the layer is given.
  const int edit_row = kMargin + (def.prompt.empty() ? 0 : kPromptHeight + 4);
  const int buttons_row = edit_row + def.edit_height + kMargin;
  const int left = (def.width - def.edit_width) / 2;

  WindowDef w;
  w.name = L"InputBox";
  w.title = def.title;
  w.width = def.width;
  w.height = buttons_row + kButtonHeight + kMargin;
  w.style = kStyle;
  w.ex_style = WS_EX_DLGMODALFRAME;
  w.modal = true;
  w.owner = owner;
  HWND box = define_window(w);

  const Font font{L"Arial", 9, false};
  if (!def.prompt.empty())
    add(box, L"Label_1", WC_STATICW, SS_LEFT, kMargin, left, def.edit_width, kPromptHeight, def.prompt, font);
  // Code is edited here: Enter breaks the line, long lines scroll.
  HWND edit = add(box, L"Edit_1", WC_EDITW,
                  WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                      ES_AUTOHSCROLL | ES_WANTRETURN,
                  edit_row, left, def.edit_width, def.edit_height, def.text, Font{L"Courier New", 10, false});
  SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);  // as much as the template holds
  const int right = left + def.edit_width;
  HWND ok = add(box, L"Button_1", WC_BUTTONW, WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, buttons_row,
                right - 2 * kButtonWidth - kMargin, kButtonWidth, kButtonHeight, L"&Ok", font);
  HWND cancel = add(box, L"Button_2", WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON, buttons_row, right - kButtonWidth,
                    kButtonWidth, kButtonHeight, L"&Cancel", font);

  // Each number above is rounded on its own at the setting: the edit field
  // is centred, and the box made as high as its bottom margin needs, in
  // the pixels it has, frame included.
  RECT client;
  GetClientRect(box, &client);
  const RECT edit_at = rect_in_parent(edit), buttons_at = rect_in_parent(cancel);
  move_children(box, (client.right - (edit_at.right - edit_at.left)) / 2 - edit_at.left, 0);
  RECT outer;
  GetWindowRect(box, &outer);
  const int outer_height = buttons_at.bottom + scaled(kMargin) + (outer.bottom - outer.top) - client.bottom;
  SetWindowPos(box, nullptr, 0, 0, outer.right - outer.left, outer_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  center_over(box, owner);

  std::optional<std::wstring> result;
  auto confirm = [&] {
    result = text_of(edit);
    release(box);
  };
  auto cancel_box = [&] { release(box); };
  on_click(ok, confirm);
  on_click(cancel, cancel_box);
  on_key(box, 'W', confirm, MOD_CONTROL);
  on_key(box, VK_ESCAPE, cancel_box);
  on_init(box, [edit] {
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, 0);
  });
  activate(box);
  return result;
}

}  // namespace kit
