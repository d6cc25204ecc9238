#include "kit/gui.h"

#include <uxtheme.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>

#include "kit/error_report.h"
#include "kit/text.h"

namespace kit {

bool main_window_first = true;
bool balloon_tooltips = false;
bool custom_tooltips = false;

namespace {

constexpr const wchar_t* kWindowClass = L"OstrivelWindow";
constexpr const wchar_t* kPaneClass = L"OstrivelPane";
// Sent to a scroll pane by a control of it that got the focus.
constexpr UINT kShowFocusedMessage = WM_APP + 0x4F;

struct ControlInfo {
  HWND window = nullptr;  // top-level owner of the control
  std::wstring name;
  int option = 0;  // radio options: 1, 2, ...
  COLORREF text_colour = kNoColour;
  COLORREF back_colour = kNoColour;
  GdiObject back_brush;
  std::function<void()> click;
  std::map<UINT, std::function<LRESULT(NMHDR*)>> notify;
  std::wstring tooltip;
  TooltipLook look;
  bool shield = false;
  std::function<void(int)> radio_change;
};

struct WindowInfo {
  HWND hwnd = nullptr;
  std::wstring name;
  unsigned long serial = 0;  // the order of definition: later windows have larger ones
  bool main = false;
  bool modal = false;
  bool alive = true;
  bool shown = false;
  GdiObject background;
  HWND tooltip = nullptr;
  std::map<HFONT, HWND> font_tooltips;  // for tips in a font of their own
  HWND focus = nullptr;                 // the control that had the focus when the window was last active
  std::vector<HWND> controls;  // in definition order
  std::vector<HWND> disabled_while_modal;
  std::function<void()> init;
  std::function<void()> released;
  std::vector<std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)>> messages;
};

struct KeyHandler {
  HWND target;
  UINT vk;
  UINT modifiers;
  std::function<void()> fn;
};

std::vector<std::shared_ptr<WindowInfo>> g_windows;  // in definition order
std::map<HWND, ControlInfo> g_controls;
struct PaneInfo {
  int content = 0;  // height of the content, pixels at the setting
  int line = 0;     // one step of the scroll bar's arrows
  int position = 0;
};
std::map<HWND, PaneInfo> g_panes;
std::vector<KeyHandler> g_keys;
std::map<std::wstring, HFONT> g_fonts;
HWND g_event_window = nullptr;
unsigned long g_next_serial = 1;
// The controls whose press is being handled, each with the serial that the
// next window defined would have had when it began: the windows a press
// opened are those from that serial on.
std::map<HWND, unsigned long> g_pressing;
constexpr UINT_PTR kPressSubclassId = 0x4F50;
bool g_ending = false;  // the main window was released: every loop unwinds
std::function<void()> g_main_release = [] { ExitProcess(0); };
int g_next_id = 100;

std::shared_ptr<WindowInfo> info_of(HWND hwnd) {
  for (auto& w : g_windows)
    if (w->hwnd == hwnd && w->alive) return w;
  return nullptr;
}

ControlInfo* control_info(HWND hwnd) {
  auto it = g_controls.find(hwnd);
  return it == g_controls.end() ? nullptr : &it->second;
}

bool main_exists() {
  for (auto& w : g_windows)
    if (w->main && w->alive) return true;
  return false;
}

void set_name_property(HWND hwnd, const std::wstring& name) {
  ATOM atom = GlobalAddAtomW(name.c_str());
  if (atom) SetPropW(hwnd, kNameProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(atom)));
}

void drop_name_property(HWND hwnd) {
  HANDLE atom = RemovePropW(hwnd, kNameProperty);
  if (atom) GlobalDeleteAtom(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(atom)));
  RemovePropW(hwnd, kOptionProperty);
}

bool has_class(HWND hwnd, const wchar_t* cls) {
  wchar_t name[32] = {};
  return GetClassNameW(hwnd, name, 32) && lstrcmpiW(name, cls) == 0;
}

HWND top_level_of(HWND hwnd) {
  HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  return root ? root : hwnd;
}

// The window whose event runs is remembered for event_window().
class EventScope {
 public:
  explicit EventScope(HWND w) : saved_(g_event_window) { g_event_window = w; }
  ~EventScope() { g_event_window = saved_; }

 private:
  HWND saved_;
};

void forget_window(HWND hwnd) {
  auto info = info_of(hwnd);
  if (!info) return;
  info->alive = false;
  for (HWND c : info->controls) {
    drop_name_property(c);
    g_controls.erase(c);
  }
  drop_name_property(hwnd);
  std::vector<KeyHandler> kept;
  for (auto& k : g_keys) {
    bool mine = k.target == hwnd;
    for (HWND c : info->controls) mine = mine || k.target == c;
    if (!mine) kept.push_back(std::move(k));
  }
  g_keys.swap(kept);
  for (HWND w : info->disabled_while_modal)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  info->disabled_while_modal.clear();
}

// A press reaches its handler only as a mouse or a key could make it: on a
// control that is shown and enabled, in a window that is enabled (no
// window or box that it opened is still open), and not while the control's
// last press is still being handled. Windows delivers a posted BM_CLICK,
// as UI automation and scripts press buttons, in every one of these cases.
bool press_counts(HWND control) {
  return IsWindowVisible(control) && IsWindowEnabled(control) && IsWindowEnabled(top_level_of(control)) &&
         g_pressing.count(control) == 0;
}

// A press again on a control whose press still runs brings forward the
// newest window that the running press opened, as a user who clicks again
// wants to see it.
void bring_forward_what_its_press_opened(HWND control) {
  auto running = g_pressing.find(control);
  if (running == g_pressing.end()) return;
  for (auto w = g_windows.rbegin(); w != g_windows.rend() && (*w)->serial >= running->second; ++w) {
    if ((*w)->alive && IsWindowVisible((*w)->hwnd)) {
      SetForegroundWindow((*w)->hwnd);
      return;
    }
  }
}

// Whether a press counts; one that does not, on a control whose press
// still runs, brings that press's window forward.
bool take_press(HWND control) {
  if (press_counts(control)) return true;
  bring_forward_what_its_press_opened(control);
  return false;
}

// Marks a control's press as running for the length of its handler.
class PressScope {
 public:
  explicit PressScope(HWND control) : control_(control) { g_pressing[control] = g_next_serial; }
  ~PressScope() { g_pressing.erase(control_); }
  PressScope(const PressScope&) = delete;
  PressScope& operator=(const PressScope&) = delete;

 private:
  HWND control_;
};

// Buttons take a BM_CLICK only when it counts as a press: a check box or a
// radio button would otherwise change its state before it tells anyone.
LRESULT CALLBACK button_subclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  if (msg == BM_CLICK && !take_press(hwnd)) return 0;
  if (msg == WM_SETFOCUS && g_panes.count(GetParent(hwnd)))
    SendMessageW(GetParent(hwnd), kShowFocusedMessage, reinterpret_cast<WPARAM>(hwnd), 0);
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, button_subclass, kPressSubclassId);
  return DefSubclassProc(hwnd, msg, wp, lp);
}

bool is_tooltip_of(const WindowInfo& info, HWND hwnd) {
  if (hwnd && hwnd == info.tooltip) return true;
  for (const auto& font_tip : info.font_tooltips)
    if (font_tip.second == hwnd) return true;
  return false;
}

LRESULT tooltip_custom_draw(HWND tooltip, NMTTCUSTOMDRAW* cd) {
  if (!custom_tooltips) return CDRF_DODEFAULT;
  if (cd->nmcd.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
  TOOLINFOW ti = {};
  ti.cbSize = sizeof(ti);
  if (!SendMessageW(tooltip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&ti))) return CDRF_DODEFAULT;
  ControlInfo* c = control_info(reinterpret_cast<HWND>(ti.uId));
  if (!c) return CDRF_DODEFAULT;
  LRESULT r = CDRF_DODEFAULT;
  if (c->look.text != kNoColour) SetTextColor(cd->nmcd.hdc, c->look.text);
  if (c->look.back != kNoColour) SetBkColor(cd->nmcd.hdc, c->look.back);
  if (c->look.has_font) {
    SelectObject(cd->nmcd.hdc, font_handle(c->look.font));
    r |= CDRF_NEWFONT;
  }
  return r;
}

// The keyboard focus as a dialog keeps it: the control that had it when
// the window was left gets it back when the window is active again (after
// a window or box that a press opened has closed); a window that had none
// gives it to its first tab stop.
bool can_take_focus(HWND window, HWND control) {
  return control && IsWindow(control) && IsChild(window, control) && IsWindowVisible(control) &&
         IsWindowEnabled(control);
}

void restore_focus(WindowInfo& info) {
  HWND target = can_take_focus(info.hwnd, info.focus) ? info.focus : GetNextDlgTabItem(info.hwnd, nullptr, FALSE);
  if (can_take_focus(info.hwnd, target)) SetFocus(target);
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return guarded(L"window procedure", [&]() -> LRESULT {
    auto info = info_of(hwnd);
    if (!info) return DefWindowProcW(hwnd, msg, wp, lp);
    EventScope scope(hwnd);
    for (auto handler : info->messages) {  // a copy: the handler may add more
      LRESULT result = 0;
      if (handler(msg, wp, lp, &result)) return result;
    }
    switch (msg) {
      case WM_COMMAND: {
        HWND ctl = reinterpret_cast<HWND>(lp);
        ControlInfo* c = ctl ? control_info(ctl) : nullptr;
        if (c && (HIWORD(wp) == BN_CLICKED || HIWORD(wp) == STN_CLICKED)) {
          if (!take_press(ctl)) return 0;
          PressScope press(ctl);
          if (c->radio_change) {
            auto fn = c->radio_change;
            int option = c->option;
            fn(option);
          } else if (c->click) {
            auto fn = c->click;
            fn();
          }
          return 0;
        }
        break;
      }
      case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (hdr->code == NM_CUSTOMDRAW && is_tooltip_of(*info, hdr->hwndFrom))
          return tooltip_custom_draw(hdr->hwndFrom, reinterpret_cast<NMTTCUSTOMDRAW*>(lp));
        ControlInfo* c = control_info(hdr->hwndFrom);
        if (c) {
          auto it = c->notify.find(hdr->code);
          if (it != c->notify.end()) {
            auto fn = it->second;
            return fn(hdr);
          }
        }
        break;
      }
      case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wp);
        ControlInfo* c = control_info(reinterpret_cast<HWND>(lp));
        if (c && c->text_colour != kNoColour) SetTextColor(dc, c->text_colour);
        if (c && c->back_colour != kNoColour) {
          SetBkColor(dc, c->back_colour);
          return reinterpret_cast<LRESULT>(c->back_brush.get());
        }
        if (info->background.get()) {
          LOGBRUSH lb;
          GetObjectW(info->background.get(), sizeof(lb), &lb);
          SetBkColor(dc, lb.lbColor);
          return reinterpret_cast<LRESULT>(info->background.get());
        }
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      case WM_ERASEBKGND:
        if (info->background.get()) {
          RECT rc;
          GetClientRect(hwnd, &rc);
          FillRect(reinterpret_cast<HDC>(wp), &rc, static_cast<HBRUSH>(info->background.get()));
          return 1;
        }
        break;
      case WM_NEXTDLGCTL: {
        // Wine's IsDialogMessage asks the window itself to move the focus
        // (Tab, the arrow keys in a radio group); answer as a dialog would.
        HWND target = LOWORD(lp) ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(hwnd, GetFocus(), wp != 0);
        if (!target) return 0;
        SetFocus(target);
        const bool auto_radio =
            has_class(target, WC_BUTTONW) && (GetWindowLongPtrW(target, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
        if (auto_radio && LOWORD(lp) && SendMessageW(target, BM_GETCHECK, 0, 0) != BST_CHECKED)
          SendMessageW(target, BM_CLICK, 0, 0);
        return 0;
      }
      case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
          HWND focus = GetFocus();
          if (focus && IsChild(hwnd, focus)) info->focus = focus;
          return 0;
        }
        restore_focus(*info);
        return 0;
      case WM_CLOSE:
        release(hwnd);
        return 0;
      case WM_NCDESTROY:
        forget_window(hwnd);
        break;
      default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  });
}

// --- scroll panes --------------------------------------------------------------

int pane_height(HWND pane) {
  RECT rc;
  GetClientRect(pane, &rc);
  return rc.bottom;
}

// Scrolls the pane's content to a position, kept within its range.
void scroll_pane_to(HWND pane, PaneInfo& p, int position) {
  const int range = std::max(0, p.content - pane_height(pane));
  position = std::max(0, std::min(position, range));
  if (position == p.position) return;
  const int dy = p.position - position;
  p.position = position;
  SCROLLINFO si = {sizeof(si), SIF_POS, 0, 0, 0, position, 0};
  SetScrollInfo(pane, SB_VERT, &si, TRUE);
  // Each control is moved itself: the system scrolls only the children
  // that are in view, and those out of view would stay behind.
  move_children(pane, 0, dy);
  InvalidateRect(pane, nullptr, TRUE);
  UpdateWindow(pane);
}

LRESULT CALLBACK pane_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto found = g_panes.find(hwnd);
  if (found == g_panes.end()) return DefWindowProcW(hwnd, msg, wp, lp);
  PaneInfo& p = found->second;
  switch (msg) {
    case WM_VSCROLL: {
      const int page = pane_height(hwnd);
      switch (LOWORD(wp)) {
        case SB_LINEUP:
          scroll_pane_to(hwnd, p, p.position - p.line);
          break;
        case SB_LINEDOWN:
          scroll_pane_to(hwnd, p, p.position + p.line);
          break;
        case SB_PAGEUP:
          scroll_pane_to(hwnd, p, p.position - page);
          break;
        case SB_PAGEDOWN:
          scroll_pane_to(hwnd, p, p.position + page);
          break;
        case SB_TOP:
          scroll_pane_to(hwnd, p, 0);
          break;
        case SB_BOTTOM:
          scroll_pane_to(hwnd, p, p.content);
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          // The whole position: the message's own holds 16 bits only.
          SCROLLINFO si = {sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
          GetScrollInfo(hwnd, SB_VERT, &si);
          scroll_pane_to(hwnd, p, si.nTrackPos);
          break;
        }
        default:
          break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      UINT lines = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      const int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
      const int step = lines == WHEEL_PAGESCROLL ? pane_height(hwnd) : p.line * static_cast<int>(lines);
      scroll_pane_to(hwnd, p, p.position - notches * step);
      return 0;
    }
    case kShowFocusedMessage: {
      // The focused control whole in view: scrolled up or down to it.
      const RECT rc = rect_in_parent(reinterpret_cast<HWND>(wp));
      if (rc.top < 0)
        scroll_pane_to(hwnd, p, p.position + rc.top);
      else if (rc.bottom > pane_height(hwnd))
        scroll_pane_to(hwnd, p, p.position + rc.bottom - pane_height(hwnd));
      return 0;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Its controls' events and colours are the window's.
      return SendMessageW(GetAncestor(hwnd, GA_ROOT), msg, wp, lp);
    case WM_NCDESTROY:
      g_panes.erase(found);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void register_class() {
  static bool done = false;
  if (done) return;
  done = true;
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_BAR_CLASSES |
                                               ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);
  wc.style = 0;
  wc.lpfnWndProc = pane_proc;
  wc.lpszClassName = kPaneClass;
  RegisterClassExW(&wc);
}

HICON load_named_icon(const std::wstring& name, int size) {
  if (name.empty()) return LoadIconW(nullptr, IDI_APPLICATION);
  HANDLE h = LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_ICON, size, size, LR_SHARED);
  if (!h) h = LoadImageW(nullptr, name.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE);
  if (!h) return LoadIconW(nullptr, IDI_APPLICATION);
  return static_cast<HICON>(h);
}

// Runs the loop of one window until it is released (or the process ends).
void run_loop(const std::shared_ptr<WindowInfo>& info);

bool dispatch_key(const MSG& m) {
  UINT vk = static_cast<UINT>(m.wParam);
  UINT mods = 0;
  if (m.message == WM_CHAR && m.wParam >= 1 && m.wParam <= 26) {
    // A control character is Ctrl with a letter whose key-down nobody took
    // (or that came without a key-down, as from an input method or a driver).
    vk = static_cast<UINT>('A' + m.wParam - 1);
    mods = MOD_CONTROL;
  } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
    if (GetKeyState(VK_CONTROL) < 0) mods |= MOD_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0) mods |= MOD_SHIFT;
    if (GetKeyState(VK_MENU) < 0) mods |= MOD_ALT;
  } else {
    return false;
  }
  HWND active = GetActiveWindow();
  for (const auto& k : g_keys) {
    if (k.vk != vk || k.modifiers != mods) continue;
    bool applies = false;
    if (control_info(k.target))
      applies = m.hwnd == k.target;
    else  // the key must come from inside the window, and it must be active
      applies = active == k.target && top_level_of(m.hwnd) == k.target;
    if (!applies) continue;
    auto fn = k.fn;
    EventScope scope(top_level_of(k.target));
    guarded(L"key handler", [&] { fn(); });
    return true;
  }
  return false;
}

void run_loop(const std::shared_ptr<WindowInfo>& info) {
  while (info->alive && !g_ending) {
    MSG m;
    BOOL r = GetMessageW(&m, nullptr, 0, 0);
    if (r == 0) {  // WM_QUIT: hand it on to the outer loops
      g_ending = true;
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (r < 0) break;
    if (dispatch_key(m)) continue;
    HWND top = top_level_of(m.hwnd);
    if (top && info_of(top) && IsDialogMessageW(top, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

}  // namespace

int dpi() {
  static const int value = [] {
    WindowDC screen(nullptr);
    const int d = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    return d > 0 ? d : 96;
  }();
  return value;
}

int scaled(int pixels) { return MulDiv(pixels, dpi(), 96); }

int unscaled(int pixels) { return MulDiv(pixels, 96, dpi()); }

HFONT layout_measuring_font() {
  if (dpi() == 96) return nullptr;
  // The system font at its size at 96 dots per inch, 16 pixels high and 7
  // wide on average. The stock one is not used at other settings: under
  // Wine 8 it grows there in height only, not in width (measured at 120 to
  // 192), so its widths would be in no one setting's pixels.
  static const HFONT font = [] {
    LOGFONTW lf = {};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    lf.lfHeight = 16;
    lf.lfWidth = 7;
    return CreateFontIndirectW(&lf);
  }();
  return font;
}

namespace {
// A font's pixel height at a setting: its height at 96 dots per inch,
// scaled down to whole pixels, so that a text never grows more than the
// control it stands in (Arial 10 is 13 pixels at 96, so 16 rather than 17
// at 120).
HFONT create_font(const Font& font, int at_dpi) {
  LOGFONTW lf = {};
  lf.lfHeight = -(MulDiv(font.points, 96, 72) * at_dpi / 96);
  lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, font.face.c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&lf);
}

// Fonts are made once for the process, at a setting each.
HFONT cached_font(const Font& font, int at_dpi) {
  const std::wstring key =
      font.face + L"|" + std::to_wstring(font.points) + (font.bold ? L"|b|" : L"||") + std::to_wstring(at_dpi);
  HFONT& h = g_fonts[key];
  if (!h) h = create_font(font, at_dpi);
  return h;
}

// The room a control keeps between its edges and its caption, in 96-DPI
// pixels; a caption that needs more is cut. -1: a control whose caption
// is not one line (multi-line buttons, edit fields and the like).
int caption_margin(HWND control) {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  if (has_class(control, WC_STATICW)) {
    const DWORD kind = style & SS_TYPEMASK;
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT ? 0 : -1;
  }
  if (!has_class(control, WC_BUTTONW) || (style & BS_MULTILINE)) return -1;
  switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX:
      return 16;  // the frame's line and a gap on each side
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return 16;  // the box or circle and the gap before the text
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return 6;  // the button's edges
    default:
      return -1;
  }
}

// The width a caption takes on one line in a font.
int caption_width(HFONT font, const std::wstring& text, bool prefix) {
  WindowDC dc(nullptr);
  if (!dc) return 0;
  SelectedObject selected(dc.get(), font);
  RECT rc = {0, 0, 0, 0};
  DrawTextW(dc.get(), text.c_str(), -1, &rc, DT_SINGLELINE | DT_CALCRECT | (prefix ? 0 : DT_NOPREFIX));
  return rc.right - rc.left;
}

bool takes_prefix(HWND control) {
  return !has_class(control, WC_STATICW) || !(GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX);
}

// Widens a control, its left edge kept, to the width its caption needs on
// one line, but to no more than max_width pixels.
void widen_to_caption_within(HWND control, int max_width) {
  const int margin = caption_margin(control);
  if (margin < 0) return;
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  const int needed = caption_width(font, text_of(control), takes_prefix(control)) + scaled(margin);
  RECT outer;
  GetWindowRect(control, &outer);
  const int wanted = std::min(needed, max_width);
  if (wanted > outer.right - outer.left)
    SetWindowPos(control, nullptr, 0, 0, wanted, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace

HFONT font_handle(const Font& font) {
  return cached_font(font, dpi());
}

void widen_to_caption(HWND control, int max_width) {
  widen_to_caption_within(control, scaled(max_width));
}

HWND define_window(const WindowDef& def) {
  register_class();
  if (main_window_first && !def.main && !main_exists())
    report_error(L"Main Window Not Defined.", L"define window " + def.name);
  if (find_window(def.name)) report_error(L"Window " + def.name + L" already defined.", L"define window");
  HWND hwnd = CreateWindowExW(def.ex_style, kWindowClass, def.title.c_str(), def.style, scaled(def.x),
                              scaled(def.y), scaled(def.width), scaled(def.height), def.owner, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) report_error(L"The window " + def.name + L" could not be created.", L"define window");
  auto info = std::make_shared<WindowInfo>();
  info->hwnd = hwnd;
  info->serial = g_next_serial++;
  info->name = def.name;
  info->main = def.main;
  info->modal = def.modal;
  if (def.background != kNoColour) info->background = GdiObject(CreateSolidBrush(def.background));
  g_windows.push_back(info);
  set_name_property(hwnd, def.name);
  SendMessageW(hwnd, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(load_named_icon(def.icon, GetSystemMetrics(SM_CXICON))));
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(load_named_icon(def.icon, GetSystemMetrics(SM_CXSMICON))));
  return hwnd;
}

namespace {
// Glyphs do not grow exactly with their font's height: at some settings a
// caption that fits its control at 96 dots per inch needs a few pixels
// more than the control has grown. The control then gets them, to the
// right, so that what shows at 96 shows at every setting.
void fit_caption_as_at_96(HWND control, const ControlDef& def) {
  if (dpi() == 96 || def.text.empty()) return;
  const int margin = caption_margin(control);
  if (margin < 0) return;
  if (caption_width(cached_font(def.font, 96), def.text, takes_prefix(control)) + margin > def.width) return;
  widen_to_caption_within(control, std::numeric_limits<int>::max());
}
}  // namespace

HWND add_control(HWND window, const ControlDef& def) {
  auto info = info_of(window);
  if (!info) report_error(L"The window of control " + def.name + L" is not defined.", L"add control");
  DWORD style = WS_CHILD | WS_VISIBLE | def.style;
  HWND hwnd =
      CreateWindowExW(def.ex_style, def.win_class, def.text.c_str(), style, scaled(def.col), scaled(def.row),
                      scaled(def.width), scaled(def.height), def.parent ? def.parent : window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(g_next_id++)), GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) report_error(L"The control " + def.name + L" could not be created.", L"add control");
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_handle(def.font)), FALSE);
  fit_caption_as_at_96(hwnd, def);
  ControlInfo& c = g_controls[hwnd];
  c.window = window;
  c.name = def.name;
  info->controls.push_back(hwnd);
  set_name_property(hwnd, def.name);
  if (lstrcmpiW(def.win_class, WC_BUTTONW) == 0) SetWindowSubclass(hwnd, button_subclass, kPressSubclassId, 0);
  if (def.text_colour != kNoColour || def.back_colour != kNoColour)
    set_colours(hwnd, def.text_colour, def.back_colour);
  return hwnd;
}

HWND add_control(HWND window, const std::wstring& name, const wchar_t* win_class, DWORD style, int row, int col,
                 int width, int height, const std::wstring& text, const Font& font) {
  ControlDef def;
  def.name = name;
  def.win_class = win_class;
  def.style = style;
  def.row = row;
  def.col = col;
  def.width = width;
  def.height = height;
  def.text = text;
  def.font = font;
  return add_control(window, def);
}

HWND add_scroll_pane(HWND window, int row, int col, int width, int height, int content_height, int line) {
  if (!info_of(window)) report_error(L"The window of a scroll pane is not defined.", L"add scroll pane");
  // A control parent: the dialog keys go through the pane to its controls.
  HWND pane =
      CreateWindowExW(WS_EX_CONTROLPARENT, kPaneClass, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, scaled(col),
                      scaled(row), scaled(width), scaled(height), window, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!pane) report_error(L"A scroll pane could not be created.", L"add scroll pane");
  PaneInfo& p = g_panes[pane];
  p.content = scaled(content_height);
  p.line = std::max(1, scaled(line));
  SCROLLINFO si = {
      sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, p.content - 1, static_cast<UINT>(pane_height(pane)), 0, 0};
  SetScrollInfo(pane, SB_VERT, &si, TRUE);
  return pane;
}

int scroll_position(HWND pane) {
  auto found = g_panes.find(pane);
  return found == g_panes.end() ? 0 : found->second.position;
}

void set_colours(HWND control, COLORREF text, COLORREF back) {
  ControlInfo* c = control_info(control);
  if (!c) return;
  c->text_colour = text;
  c->back_colour = back;
  c->back_brush = back == kNoColour ? GdiObject() : GdiObject(CreateSolidBrush(back));
  // Themed buttons (group boxes, check boxes, radios) ignore colours. An
  // empty class list leaves Wine's theme on; a blank one turns it off everywhere.
  if (has_class(control, WC_BUTTONW)) SetWindowTheme(control, L" ", L" ");
  InvalidateRect(control, nullptr, TRUE);
}

void activate(HWND window) {
  auto info = info_of(window);
  if (!info) report_error(L"Window is not defined.", L"activate");
  if (info->modal) {
    for (auto& w : g_windows) {
      if (w == info || !w->alive || !IsWindowEnabled(w->hwnd)) continue;
      EnableWindow(w->hwnd, FALSE);
      info->disabled_while_modal.push_back(w->hwnd);
    }
  }
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetForegroundWindow(window);
  info->shown = true;
  if (info->init) {
    auto fn = info->init;
    EventScope scope(window);
    guarded(L"on init", [&] { fn(); });
  }
  run_loop(info);
}

void release(HWND window) {
  auto info = info_of(window);
  if (!info || !info->alive) return;
  if (info->released) {
    auto fn = info->released;
    info->released = nullptr;
    EventScope scope(window);
    fn();
  }
  // Give the other windows back their input before this one goes, so that
  // activation returns to them.
  for (HWND w : info->disabled_while_modal)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  info->disabled_while_modal.clear();
  if (info->main) {
    for (auto& w : std::vector<std::shared_ptr<WindowInfo>>(g_windows))
      if (w->alive && w != info) DestroyWindow(w->hwnd);
    DestroyWindow(window);
    g_ending = true;
    g_main_release();
    return;
  }
  DestroyWindow(window);
  PostMessageW(nullptr, WM_NULL, 0, 0);  // wake the loop that waits on it
}

bool is_alive(HWND window) { return info_of(window) != nullptr; }

void set_main_release_action(std::function<void()> action) {
  g_main_release = std::move(action);
  g_ending = false;
}

HWND find_window(const std::wstring& name) {
  for (auto& w : g_windows)
    if (w->alive && equal_ignoring_case(w->name, name)) return w->hwnd;
  return nullptr;
}

HWND find_control(HWND window, const std::wstring& name) {
  auto info = info_of(window);
  if (!info) return nullptr;
  const std::wstring wanted = upper(name);
  for (HWND c : info->controls) {
    ControlInfo* ci = control_info(c);
    if (ci && upper(ci->name) == wanted) return c;
  }
  return nullptr;
}

HWND find_control(const std::wstring& window, const std::wstring& control) {
  return find_control(find_window(window), control);
}

std::wstring name_of(HWND hwnd) {
  if (auto info = info_of(hwnd)) return info->name;
  if (ControlInfo* c = control_info(hwnd)) return c->name;
  return std::wstring();
}

HWND event_window() { return g_event_window; }

void on_click(HWND control, std::function<void()> fn) {
  if (ControlInfo* c = control_info(control)) c->click = std::move(fn);
}

void on_notify(HWND control, UINT code, std::function<LRESULT(NMHDR*)> fn) {
  if (ControlInfo* c = control_info(control)) c->notify[code] = std::move(fn);
}

void on_key(HWND target, UINT vk, std::function<void()> fn, UINT modifiers) {
  g_keys.push_back({target, vk, modifiers, std::move(fn)});
}

void on_init(HWND window, std::function<void()> fn) {
  if (auto info = info_of(window)) info->init = std::move(fn);
}

void on_release(HWND window, std::function<void()> fn) {
  if (auto info = info_of(window)) info->released = std::move(fn);
}

void on_message(HWND window, std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> fn) {
  if (auto info = info_of(window)) info->messages.push_back(std::move(fn));
}

std::vector<HWND> add_radio_group(HWND window, const std::wstring& name, const std::vector<std::wstring>& options,
                                  const std::vector<int>& rows, const std::vector<int>& cols, int width, int height,
                                  const Font& font, int value, std::function<void(int)> on_change, HWND parent) {
  std::vector<HWND> buttons;
  for (size_t k = 0; k < options.size(); ++k) {
    ControlDef def;
    def.name = name;
    def.parent = parent;
    def.win_class = WC_BUTTONW;
    def.style = BS_AUTORADIOBUTTON | (k == 0 ? WS_GROUP | WS_TABSTOP : 0);
    def.row = rows[k];
    def.col = cols[k];
    def.width = width;
    def.height = height;
    def.text = options[k];
    def.font = font;
    HWND b = add_control(window, def);
    ControlInfo* c = control_info(b);
    c->option = static_cast<int>(k + 1);
    c->radio_change = on_change;
    SetPropW(b, kOptionProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(k + 1)));
    buttons.push_back(b);
  }
  set_radio_value(window, name, value);
  return buttons;
}

int radio_value(HWND window, const std::wstring& name) {
  auto info = info_of(window);
  if (!info) return 0;
  const std::wstring wanted = upper(name);
  for (HWND b : info->controls) {
    ControlInfo* c = control_info(b);
    if (c && c->option > 0 && upper(c->name) == wanted &&
        SendMessageW(b, BM_GETCHECK, 0, 0) == BST_CHECKED)
      return c->option;
  }
  return 0;
}

void set_radio_value(HWND window, const std::wstring& name, int value) {
  auto info = info_of(window);
  if (!info) return;
  const std::wstring wanted = upper(name);
  for (HWND b : info->controls) {
    ControlInfo* c = control_info(b);
    if (c && c->option > 0 && upper(c->name) == wanted) {
      SendMessageW(b, BM_SETCHECK, c->option == value ? BST_CHECKED : BST_UNCHECKED, 0);
      // The checked option is the group's tab stop.
      LONG_PTR style = GetWindowLongPtrW(b, GWL_STYLE);
      bool stop = c->option == value || (value < 1 && c->option == 1);
      SetWindowLongPtrW(b, GWL_STYLE, stop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
  }
}

bool is_checked(HWND check) { return SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void set_checked(HWND check, bool checked) {
  SendMessageW(check, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::wstring text_of(HWND hwnd) {
  int n = GetWindowTextLengthW(hwnd);
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  n = GetWindowTextW(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(n > 0 ? n : 0));
  return s;
}

void set_text(HWND hwnd, const std::wstring& text) { SetWindowTextW(hwnd, text.c_str()); }

namespace {
HWND make_tooltip(HWND window, HFONT font) {
  DWORD style = WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | (balloon_tooltips ? TTS_BALLOON : 0);
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, GetModuleHandleW(nullptr), nullptr);
  // A maximum width lets texts with line breaks show as several lines.
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, scaled(400));
  if (font) SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return tip;
}

// The tooltip control that shows a control's tip. A tooltip sizes every
// tip in its own font, so a tip drawn in a font of its own gets a tooltip
// in that font: sized for the default one, it would wrap and lose its end.
HWND tooltip_of(const ControlInfo& c) {
  if (!c.look.has_font) return tooltip_window(c.window);
  auto info = info_of(c.window);
  if (!info) return nullptr;
  const HFONT font = font_handle(c.look.font);
  HWND& tip = info->font_tooltips[font];
  if (!tip) tip = make_tooltip(c.window, font);
  return tip;
}

// Adds, changes or (for an empty text) removes a control's tool in the
// tooltip that shows it.
void update_tool(ControlInfo& c, HWND control, const std::wstring& text) {
  if (text.empty() && c.tooltip.empty()) return;  // no tool to remove
  HWND tip = tooltip_of(c);
  if (!tip) return;
  TOOLINFOW ti = {};
  ti.cbSize = sizeof(ti);
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = c.window;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  std::wstring copy = text;
  ti.lpszText = copy.data();
  if (text.empty()) {
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  } else if (!c.tooltip.empty()) {
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  } else {
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  c.tooltip = text;
}
}  // namespace

HWND tooltip_window(HWND window) {
  auto info = info_of(window);
  if (!info) return nullptr;
  if (!info->tooltip) info->tooltip = make_tooltip(window, nullptr);
  return info->tooltip;
}

HWND tooltip_window_of(HWND control) {
  ControlInfo* c = control_info(control);
  return c ? tooltip_of(*c) : nullptr;
}

void set_tooltip(HWND control, const std::wstring& text) {
  if (ControlInfo* c = control_info(control)) update_tool(*c, control, text);
}

std::wstring tooltip_text(HWND control) {
  ControlInfo* c = control_info(control);
  return c ? c->tooltip : std::wstring();
}

void set_tooltip_look(HWND control, const TooltipLook& look) {
  ControlInfo* c = control_info(control);
  if (!c) return;
  // A tip already there moves to the tooltip of its new font.
  const std::wstring text = c->tooltip;
  update_tool(*c, control, L"");
  c->look = look;
  update_tool(*c, control, text);
}

void set_shield(HWND button, bool shown) {
  SendMessageW(button, BCM_SETSHIELD, 0, shown ? static_cast<LPARAM>(0xFFFFFFFF) : 0);
  if (ControlInfo* c = control_info(button)) c->shield = shown;
}

bool has_shield(HWND button) {
  ControlInfo* c = control_info(button);
  return c && c->shield;
}

namespace {
// Moves a window to a place, kept inside the work area of the screen that
// place is on as far as the window's size allows: its top-left corner
// first, so that a window taller than the room shows its caption.
void place_window(HWND window, int x, int y) {
  RECT rc;
  GetWindowRect(window, &rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  const RECT target = {x, y, x + w, y + h};
  MONITORINFO mi = {};
  mi.cbSize = sizeof(mi);
  if (GetMonitorInfoW(MonitorFromRect(&target, MONITOR_DEFAULTTONEAREST), &mi)) {
    // The primary screen's work area as the system parameter gives it
    // (Wine's monitor information does not follow a change of it).
    const RECT work = (mi.dwFlags & MONITORINFOF_PRIMARY) ? work_area() : mi.rcWork;
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - w));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - h));
  }
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Centres a window in an area of the screen; each division cuts towards zero.
void center_within(HWND window, const RECT& area) {
  RECT rc;
  GetWindowRect(window, &rc);
  const int x = area.left + ((area.right - area.left) - (rc.right - rc.left)) / 2;
  const int y = area.top + ((area.bottom - area.top) - (rc.bottom - rc.top)) / 2;
  place_window(window, x, y);
}

RECT screen_rect() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }
}  // namespace

RECT work_area() {
  RECT work = screen_rect();
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

void center_on_screen(HWND window) { center_within(window, screen_rect()); }

void center_over(HWND window, HWND owner) {
  RECT over = screen_rect();
  if (owner) GetWindowRect(owner, &over);
  center_within(window, over);
}

void move_window(HWND window, int x, int y, HWND from) {
  RECT origin = {};
  if (from) GetWindowRect(from, &origin);
  place_window(window, origin.left + scaled(x), origin.top + scaled(y));
}

RECT rect_in_parent(HWND control) {
  RECT rc;
  GetWindowRect(control, &rc);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

void move_children(HWND parent, int dx, int dy) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const RECT rc = rect_in_parent(c);
    SetWindowPos(c, nullptr, rc.left + dx, rc.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void resize_window(HWND window, int width, int height) {
  SetWindowPos(window, nullptr, 0, 0, scaled(width), scaled(height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void center_in_work_area(HWND window) {
  center_within(window, work_area());
}

}  // namespace kit
