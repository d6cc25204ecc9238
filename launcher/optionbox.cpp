#include "launcher/optionbox.h"

#include <algorithm>

#include "kit/gui.h"
#include "kit/text.h"
#include "launcher/optionbox_layout.h"

namespace ostrivel {

namespace {

const kit::Font kBoxFont{L"Arial", 9, false};
constexpr COLORREF kCaptionBlue = RGB(0, 0, 255);

kit::ControlDef button_def(const wchar_t* name, const wchar_t* caption, const Box& at, DWORD extra_style) {
  kit::ControlDef def;
  def.name = name;
  def.style = BS_PUSHBUTTON | WS_TABSTOP | extra_style;
  def.row = at.row;
  def.col = at.col;
  def.width = at.width;
  def.height = at.height;
  def.text = caption;
  def.font = kBoxFont;
  return def;
}

// Group boxes and radio buttons take "&" for a mnemonic; folder and file
// names mean it as a letter.
std::wstring as_shown(const std::wstring& text) {
  return kit::replace_all(text, L"&", L"&&");
}

}  // namespace

// The box is laid out in 96-DPI pixels, so its texts are measured in the
// font that gives those (the default font itself at 96 dots per inch).
int GETMINWIDTH(HWND window, const std::wstring& text) {
  kit::WindowDC dc(window);
  if (!dc) return 0;
  kit::SelectedObject font(dc.get(), kit::layout_measuring_font());
  const DWORD extent = GetTabbedTextExtentW(dc.get(), text.c_str(), static_cast<int>(text.size()), 0, nullptr);
  return static_cast<int>(LOWORD(extent));
}

int TITLELEN(const std::wstring& title) {
  return GETMINWIDTH(nullptr, title) - 70;
}

int ITEMSMAXLEN(const std::vector<std::wstring>& choices) {
  kit::WindowDC dc(GetActiveWindow());
  if (!dc) return 0;
  kit::SelectedObject font(dc.get(), kit::layout_measuring_font());
  int widest = 0;
  for (const auto& choice : choices) {
    SIZE size = {};
    if (GetTextExtentPoint32W(dc.get(), choice.c_str(), static_cast<int>(choice.size()), &size))
      widest = std::max(widest, static_cast<int>(size.cx));
  }
  return widest;
}

void OPTIONBOX_OK(int& result) {
  result = kit::radio_value(kit::find_window(L"OPTIONBOX"), L"Radio_1");
  kit::release(kit::event_window());
  kit::main_window_first = true;
}

void OPTIONBOX_CANCEL(int& result) {
  result = 0;
  kit::release(kit::event_window());
  kit::main_window_first = true;
}

int OPTIONBOX(const std::wstring& title, const std::wstring& caption, const std::vector<std::wstring>& choices,
              std::optional<int> preselected, const std::wstring& icon) {
  int result = 0;
  if (choices.empty()) return result;
  // Measured before any window of the box exists.
  const int title_width = TITLELEN(title);
  const int widest_choice = ITEMSMAXLEN(choices);
  const int value = preselected.value_or(1);
  // The box may be as tall as the work area; the room and the scroll bar
  // in 96-DPI pixels, rounded so that the box fits and the bar has its width.
  const RECT work = kit::work_area();
  const int room = (work.bottom - work.top) * 96 / kit::dpi();
  const int scroll_bar = (GetSystemMetrics(SM_CXVSCROLL) * 96 + kit::dpi() - 1) / kit::dpi();
  const OptionBoxLayout layout = option_box_layout(static_cast<int>(choices.size()), widest_choice, title_width,
                                                   kit::unscaled(GetSystemMetrics(SM_CXFRAME)), room, scroll_bar);

  kit::main_window_first = false;
  kit::WindowDef def;
  def.name = L"OPTIONBOX";
  def.title = title;
  def.width = layout.width;
  def.height = layout.height;
  def.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  def.ex_style = WS_EX_TOPMOST;
  def.icon = icon;
  const HWND box = kit::define_window(def);

  kit::ControlDef frame;
  frame.name = L"Frame_1";
  frame.style = BS_GROUPBOX;
  frame.row = layout.frame.row;
  frame.col = layout.frame.col;
  frame.width = layout.frame.width;
  frame.height = layout.frame.height;
  frame.text = as_shown(caption);
  frame.font = kBoxFont;
  frame.text_colour = kCaptionBlue;
  kit::add_control(box, frame);

  std::vector<std::wstring> shown;
  for (const auto& choice : choices) shown.push_back(as_shown(choice));
  std::vector<int> rows, cols;
  for (const Box& option : layout.options) {
    rows.push_back(option.row);
    cols.push_back(option.col);
  }
  // Choices that the frame cannot hold scroll in a pane within it.
  const HWND pane = layout.pane.width == 0
                        ? nullptr
                        : kit::add_scroll_pane(box, layout.pane.row, layout.pane.col, layout.pane.width,
                                               layout.pane.height, layout.content_height, layout.step);
  const std::vector<HWND> options = kit::add_radio_group(
      box, L"Radio_1", shown, rows, cols, layout.options.front().width, layout.options.front().height, kBoxFont, value,
      [&result, box](int) { result = kit::radio_value(box, L"Radio_1"); }, pane);

  // WS_GROUP ends the radio group, so the arrow keys stay among the choices.
  const HWND ok = kit::add_control(box, button_def(L"OK", L"Ok", layout.ok, WS_GROUP));
  const HWND cancel = kit::add_control(box, button_def(L"CANCEL", L"Cancel", layout.cancel, 0));
  kit::on_click(ok, [&result] { OPTIONBOX_OK(result); });
  kit::on_click(cancel, [&result] { OPTIONBOX_CANCEL(result); });
  kit::on_key(box, VK_ESCAPE, [&result] { OPTIONBOX_CANCEL(result); });
  kit::on_message(box, [&result](UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg == WM_CLOSE) {
      // Alt+F4 and the task bar still close the box: that counts as Cancel,
      // so that a choice is never taken without Ok.
      OPTIONBOX_CANCEL(result);
      *r = 0;
      return true;
    }
    return false;
  });

  EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  kit::center_in_work_area(box);

  // The selected choice takes the keyboard focus, as in a dialog.
  kit::on_init(box, [box, options] {
    const int selected = kit::radio_value(box, L"Radio_1");
    if (selected >= 1 && selected <= static_cast<int>(options.size())) SetFocus(options[selected - 1]);
  });
  kit::activate(box);
  return result;
}

}  // namespace ostrivel
