/*
 * Wraps a status bar's messages: parts are laid out from right edges given at 96 DPI, and each
 * part's text carries its border type. Tooltips sit in the root window's tooltip control, one tool
 * per part, identified by the bar and part+1. status_set_tip and status_tip both build that tool
 * through part_tool, so they find the same one.
 */
#include "kit/statusbar.h"

namespace kit {

namespace {
TOOLINFOW part_tool(HWND bar, int part) {
  TOOLINFOW ti = {};
  ti.cbSize = sizeof(ti);
  ti.hwnd = bar;
  ti.uId = static_cast<UINT_PTR>(part) + 1;
  return ti;
}
}  // namespace

HWND add_status_bar(HWND window, const std::wstring& name, const Font& font, const std::vector<int>& part_ends) {
  ControlDef def;
  def.name = name;
  def.win_class = STATUSCLASSNAMEW;
  def.style = CCS_BOTTOM;
  def.font = font;
  HWND bar = add_control(window, def);
  std::vector<int> ends;
  for (int end : part_ends) ends.push_back(scaled(end));
  SendMessageW(bar, SB_SETPARTS, ends.size(), reinterpret_cast<LPARAM>(ends.data()));
  SendMessageW(bar, WM_SIZE, 0, 0);  // height from the font, along the bottom
  return bar;
}

std::vector<int> status_part_ends(HWND bar) {
  // With no buffer the bar returns the count; the ends come back in screen pixels, not at 96 DPI.
  int n = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
  std::vector<int> ends(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0) SendMessageW(bar, SB_GETPARTS, n, reinterpret_cast<LPARAM>(ends.data()));
  return ends;
}

void status_set_text(HWND bar, int part, const std::wstring& text, bool raised) {
  // The part index and the border type share wParam; without SBT_POPOUT the part is drawn sunken.
  SendMessageW(bar, SB_SETTEXTW, static_cast<WPARAM>(part) | (raised ? SBT_POPOUT : 0),
               reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring status_text(HWND bar, int part) {
  // The low word of the reply is the text length, the high word its drawing type, which
  // status_raised tests.
  const LRESULT r = SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0);
  std::wstring text(LOWORD(r) + 1, L'\0');
  SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
  text.resize(LOWORD(r));
  return text;
}

bool status_raised(HWND bar, int part) {
  return (HIWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0)) & SBT_POPOUT) != 0;
}

void status_set_tip(HWND bar, int part, const std::wstring& text) {
  HWND tip = tooltip_window(GetAncestor(bar, GA_ROOT));
  if (!tip) return;
  TOOLINFOW ti = part_tool(bar, part);
  // With TTF_SUBCLASS the tooltip watches the bar's mouse itself; the rect is the part's, in bar
  // coordinates.
  ti.uFlags = TTF_SUBCLASS;
  SendMessageW(bar, SB_GETRECT, part, reinterpret_cast<LPARAM>(&ti.rect));
  std::wstring copy = text;
  ti.lpszText = copy.data();
  // The old tool goes first, so a call replaces the tip, and an empty text just removes it.
  SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  if (!text.empty()) SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

std::wstring status_tip(HWND bar, int part) {
  HWND tip = tooltip_window(GetAncestor(bar, GA_ROOT));
  if (!tip) return std::wstring();
  TOOLINFOW ti = part_tool(bar, part);
  if (!SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti))) return std::wstring();
  wchar_t text[512] = {};
  ti.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&ti));
  return text;
}

void on_status_click(HWND bar, std::function<void(int)> fn) {
  on_notify(bar, NM_CLICK, [fn = std::move(fn)](NMHDR* hdr) -> LRESULT {
    const auto* mouse = reinterpret_cast<NMMOUSE*>(hdr);
    fn(static_cast<int>(mouse->dwItemSpec));
    return 0;
  });
}

}  // namespace kit
