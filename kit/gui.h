// Windows and controls by name, in place of a GUI kit.
//
// A window is defined by name (hidden), gets its controls, and is activated:
// activate() shows it and runs a nested message loop until the window is
// released; only then does the code that activated it continue. Every open
// window's events run in whatever loop is innermost.
//
// Names are compared without regard to letter case. Each window and control
// carries its name as a window property (kNameProperty, a global atom), so
// that a test driver in another process finds controls by the same names.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/win.h"

namespace kit {

inline constexpr const wchar_t* kNameProperty = L"Ostrivel.Name";
// Radio options carry their number (1, 2, ...) in this property.
inline constexpr const wchar_t* kOptionProperty = L"Ostrivel.Option";
inline constexpr COLORREF kNoColour = CLR_INVALID;

// Display scaling. Positions and sizes handed to the layer (windows and
// controls, list columns, status-bar parts) are pixels at 96 dots per inch;
// the layer makes them at the system's setting, each scaled by its dots per
// inch over 96, as a program whose manifest declares it DPI-aware must do
// itself. At 96 every number stays as it is given.
int dpi();  // the system's setting, read once
int scaled(int pixels);    // 96-DPI pixels at the setting
int unscaled(int pixels);  // pixels at the setting as 96-DPI pixels
// Layouts that measure texts in the default font of a device context (the
// system font) measure in this one: none at 96 dots per inch, the default
// font itself; at any other setting the system font at its 96-DPI size, so
// that a measured width is in 96-DPI pixels and grows with the window as
// the controls' own fonts do.
HFONT layout_measuring_font();

struct Font {
  std::wstring face = L"Arial";
  int points = 9;
  bool bold = false;
};
HFONT font_handle(const Font& font);  // cached for the process

// The main-window-first rule: while it is on, defining any window but the
// main one before a main window exists stops the process with the
// run-time error report.
extern bool main_window_first;
// Start-up switches for tooltips: balloon style, and custom drawing.
extern bool balloon_tooltips;
extern bool custom_tooltips;

// Positions and sizes at 96 dots per inch (see dpi()).
struct WindowDef {
  std::wstring name;
  std::wstring title;
  int x = 0, y = 0;           // screen position of the outer rectangle
  int width = 0, height = 0;  // outer size
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  DWORD ex_style = 0;
  std::wstring icon;  // icon resource name, else icon file, else IDI_APPLICATION
  bool main = false;
  bool modal = false;  // disables every other window of the system while shown
  HWND owner = nullptr;
  COLORREF background = kNoColour;  // kNoColour: the button-face colour
};

struct ControlDef {
  std::wstring name;
  HWND parent = nullptr;  // a scroll pane of the window, not scrolled yet (null: the window itself)
  const wchar_t* win_class = WC_BUTTONW;
  DWORD style = 0;  // WS_CHILD | WS_VISIBLE are always added
  DWORD ex_style = 0;
  int row = 0, col = 0, width = 0, height = 0;
  std::wstring text;
  Font font;
  COLORREF text_colour = kNoColour;
  COLORREF back_colour = kNoColour;
};

HWND define_window(const WindowDef& def);
// A control's caption at a setting other than 96 dots per inch: where it
// fits on one line at 96 but its glyphs have grown more than the control,
// the control is widened to the right by what it lacks, when it is added.
HWND add_control(HWND window, const ControlDef& def);
// Widens a control (left edge kept) to what its caption needs on one line,
// to at most max_width (96-DPI pixels).
void widen_to_caption(HWND control, int max_width);
// The common short form: name, class, style, place, size, text and font.
HWND add_control(HWND window, const std::wstring& name, const wchar_t* win_class, DWORD style, int row, int col,
                 int width, int height, const std::wstring& text, const Font& font);

// Shows the window and runs its message loop until it is released.
void activate(HWND window);
// Releases (destroys) a window. Releasing the main window releases all of
// them and ends the process through the main-release action.
void release(HWND window);
bool is_alive(HWND window);
// What releasing the main window does; by default ExitProcess(0). Window
// tests replace it so that the loops unwind instead.
void set_main_release_action(std::function<void()> action);

HWND find_window(const std::wstring& name);
HWND find_control(HWND window, const std::wstring& name);
HWND find_control(const std::wstring& window, const std::wstring& control);
std::wstring name_of(HWND hwnd);
// The window whose event is running (the top-level window of the control or
// window that received it); null outside events.
HWND event_window();

// Events. A click is BN_CLICKED for buttons and STN_CLICKED for labels.
void on_click(HWND control, std::function<void()> fn);
// WM_NOTIFY from a control, by notification code.
void on_notify(HWND control, UINT code, std::function<LRESULT(NMHDR*)> fn);
// A key without modifiers (or with the ones given: MOD_CONTROL, ...): on a
// window it acts only while that window is the active window; on a control
// only while the control has the keyboard focus.
void on_key(HWND window_or_control, UINT vk, std::function<void()> fn, UINT modifiers = 0);
void on_init(HWND window, std::function<void()> fn);     // right after it is shown
void on_release(HWND window, std::function<void()> fn);  // as it is released
// Any other message that reaches the top-level window's procedure; return
// true when handled (the result goes to *result).
void on_message(HWND window, std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> fn);

// Colours of a control (labels, check boxes, radio buttons, group boxes).
void set_colours(HWND control, COLORREF text, COLORREF back);

// Radio group: one automatic radio button per option, all under one name;
// option k (from 1) at rows[k-1], cols[k-1]. The first starts the group.
std::vector<HWND> add_radio_group(HWND window, const std::wstring& name, const std::vector<std::wstring>& options,
                                  const std::vector<int>& rows, const std::vector<int>& cols, int width, int height,
                                  const Font& font, int value, std::function<void(int)> on_change,
                                  HWND parent = nullptr);

// A scroll pane: a part of a window, at row, col and width x height, whose
// controls (added with it as their parent, at rows and columns of its
// content) scroll up and down through a content of content_height, by
// its scroll bar, the mouse wheel (a line of `line`) and the keyboard: a
// control that gets the focus is scrolled into view. The scroll bar takes
// its width from the pane's right side. Events of its controls reach the
// window as those of any other.
HWND add_scroll_pane(HWND window, int row, int col, int width, int height, int content_height, int line);
// The pane's scroll position, in pixels at the setting from its content's top.
int scroll_position(HWND pane);
int radio_value(HWND window, const std::wstring& name);  // 0 when none is selected
void set_radio_value(HWND window, const std::wstring& name, int value);

bool is_checked(HWND check);
void set_checked(HWND check, bool checked);
std::wstring text_of(HWND hwnd);
void set_text(HWND hwnd, const std::wstring& text);

// Tooltips: one tooltip control per window and font. An empty text removes the tool.
void set_tooltip(HWND control, const std::wstring& text);
std::wstring tooltip_text(HWND control);
struct TooltipLook {
  COLORREF text = kNoColour;
  COLORREF back = kNoColour;
  bool has_font = false;
  Font font;
};
void set_tooltip_look(HWND control, const TooltipLook& look);
// The window's tooltip control, and the one that shows a control's tip
// (a tip in a font of its own has a tooltip in that font).
HWND tooltip_window(HWND window);
HWND tooltip_window_of(HWND control);

// The UAC shield on a button; the layer remembers the state it asked for,
// since not every runtime draws it.
void set_shield(HWND button, bool shown);
bool has_shield(HWND button);

// The primary screen's work area (the screen without the task bar), in
// pixels at the setting.
RECT work_area();

// Every place below keeps the window inside the work area of the screen
// it is on, as far as its size allows.
void center_on_screen(HWND window);
void center_in_work_area(HWND window);
// Centres the window over another (null: over the screen).
void center_over(HWND window, HWND owner);
// Moves a window to 96-DPI offsets from another window's top-left corner
// (null: from the screen's), size unchanged.
void move_window(HWND window, int x, int y, HWND from = nullptr);
// Gives a window a new outer size in 96-DPI pixels, place unchanged.
void resize_window(HWND window, int width, int height);
// A control's outer rectangle in its parent's client area, in pixels.
RECT rect_in_parent(HWND control);
// Moves every child of a window by pixels, sizes unchanged.
void move_children(HWND parent, int dx, int dy);

}  // namespace kit
