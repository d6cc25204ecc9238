// GETHMGVERSIONS and the installation window HMG_Ver.
#include "discovery/discovery.h"

#include <algorithm>

#include "discovery/installation_window.h"
#include "discovery/machine_win32.h"
#include "discovery/window_text.h"
#include "kit/fs.h"
#include "kit/gui.h"
#include "kit/listview.h"
#include "kit/statusbar.h"
#include "kit/text.h"
#include "launcher/runtime.h"

namespace ostrivel {

namespace {

// The InstallationCall whose installation window is open, or null outside window_path; pick,
// REFRESHGRID and, through current_call, the drive window all read it, and each does nothing when
// it is null.
InstallationCall* g_call = nullptr;

// Messages HMG_Ver posts to itself, so that a pick or the drive window's
// loop never runs inside a control's own notification.
constexpr UINT kPickMessage = WM_APP + 31;
constexpr UINT kDrivesMessage = WM_APP + 32;

// Sets g_call for the lifetime of the scope and puts back whatever was there before, so g_call
// never outlives the InstallationCall that window_path owns on its stack.
class CallScope {
 public:
  explicit CallScope(InstallationCall* call) : saved_(g_call) { g_call = call; }
  ~CallScope() { g_call = saved_; }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  InstallationCall* saved_;
};

// The drive of the running program is the first two characters of its path, taken from the module
// path when CCURPROGRAM is empty; for example "C:\APPS\X.EXE" gives "C:".
std::wstring start_drive() {
  const std::wstring exe = CCURPROGRAM.empty() ? kit::module_path() : CCURPROGRAM;
  return exe.substr(0, 2);
}

// Mode 1 passes every row, mode 2 only Registered rows and mode 3 only UnRegistered ones; any
// other mode passes none, which is why REFRESHGRID forces NMODE back into 1..3 first.
bool row_passes(const InstallationRow& row, int mode) {
  return mode == 1 || (mode == 2 && row.kind == L"Registered") || (mode == 3 && row.kind == L"UnRegistered");
}

// Sorts the call's table in place, highest first. The sort is stable, so ties keep HMG_FIND's date
// order. Column 6 compares the numbers, so 10.0 sorts above 9.5, while the text columns compare
// code units, so "HMG 9" sorts above "HMG 10". A sort column outside 1..6 leaves the order as
// built. The result is the requested column of the first row, and column_text makes an unknown
// column empty.
std::wstring sort_path(InstallationCall& call, int column, int sort_column) {
  auto& table = call.AVERSIONS;
  if (table.empty()) return std::wstring();
  if (sort_column >= 1 && sort_column <= 6) {
    std::stable_sort(table.begin(), table.end(), [&](const InstallationRow& a, const InstallationRow& b) {
      if (sort_column == 6) return a.number > b.number;
      return column_text(a, sort_column) > column_text(b, sort_column);  // texts: by code units
    });
  }
  return column_text(table.front(), column);
}

// When the grid is missing, selected becomes -1 and the row asked for is 0, which GETTUPLA answers
// with empty cells. When the grid is not a list view, value_or gives the empty text. Either way
// the window is released after the result is written.
void pick(HWND window) {
  HWND grid = kit::find_control(window, L"Grid_1");
  const int selected = grid ? kit::list_selected_row(grid) : -1;
  if (g_call) g_call->result = GETTUPLA(L"Grid_1", L"HMG_Ver", selected + 1, g_call->column).value_or(L"");
  kit::release(window);
}

// Builds and shows the window under a CallScope. The value returned is call.result as it stands
// once kit::activate returns, and only pick writes it, so closing with Esc leaves it as pick never
// set it.
std::wstring window_path(InstallationCall& call) {
  CallScope scope(&call);
  // Balloon tooltips, custom-drawn (the entry has switched both on already).
  kit::balloon_tooltips = true;
  kit::custom_tooltips = true;
  const InstallationLayout layout = installation_layout(call.AVERSIONS.size());

  kit::WindowDef def;
  def.name = L"HMG_Ver";
  def.title = kInstallationTitle;
  def.x = 352;
  def.y = 223;
  def.width = layout.width;
  def.height = layout.height;
  def.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;  // close box only, fixed border
  HWND window = kit::define_window(def);

  kit::ControlDef grid_def;
  grid_def.name = L"Grid_1";
  grid_def.win_class = WC_LISTVIEWW;
  grid_def.style = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP;
  grid_def.ex_style = WS_EX_CLIENTEDGE;
  grid_def.row = layout.grid_row;
  grid_def.col = layout.grid_col;
  grid_def.width = layout.grid_width;
  grid_def.height = layout.grid_height;
  grid_def.font = kit::Font{L"Arial", 9, false};
  HWND grid = kit::add_control(window, grid_def);
  // The mask and the value are the same bits, so gridlines and full-row selection are switched on
  // and the grid's other extended styles are left as they are.
  SendMessageW(grid, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
               LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  // The six columns follow column_text 1..6; the sixth has width zero and no title, so it holds
  // the number text hidden from view.
  kit::list_set_columns(grid, {{L"HMG version", 140, LVCFMT_LEFT},
                               {L"Folder", 214, LVCFMT_LEFT},
                               {L"Installed on", 90, LVCFMT_CENTER},
                               {L"How is installed", 106, LVCFMT_CENTER},
                               {L"Character set", 94, LVCFMT_CENTER},
                               {L"", 0, LVCFMT_LEFT}});
  // Only columns 0 to 4, the visible ones, get the coloured bold header.
  kit::HeaderLook look;
  look.first = 0;
  look.last = 4;
  look.font = kit::Font{L"Arial", 9, true};
  look.text = RGB(204, 0, 0);
  look.back = RGB(212, 208, 200);
  kit::list_set_header_look(grid, look);

  HWND bar = kit::add_status_bar(window, L"StatusBar", kit::Font{L"Courier New", 9, true},
                                 {layout.part_ends.begin(), layout.part_ends.end()});
  kit::status_set_text(bar, 0, centred_in(L"Drives", 14), true);
  kit::status_set_text(bar, 1, centred_in(L"[Esc] to exit or [Double-Click] to select", 64), false);
  kit::status_set_text(bar, 2, centred_in(call.AMODES[0], 14), true);
  kit::status_set_tip(bar, 0, L"Click here to include other drives");
  kit::status_set_tip(bar, 2, L"Click here to change installation mode");
  // Part 0 posts kDrivesMessage, so the drive window opens outside the status bar's own
  // notification. Part 2 advances the mode by one, and REFRESHGRID wraps it from 3 back to 1.
  kit::on_status_click(bar, [window](int part) {
    if (part == 0) PostMessageW(window, kDrivesMessage, 0, 0);
    if (part == 2) REFRESHGRID(1);
  });

  kit::on_key(window, VK_ESCAPE, [window] { kit::release(window); });
  kit::on_key(grid, VK_RETURN, [window] { pick(window); });
  kit::on_notify(grid, NM_DBLCLK, [window](NMHDR*) -> LRESULT {
    PostMessageW(window, kPickMessage, 0, 0);
    return 0;
  });
  // Messages handled here report result 0 and return true. Any other message returns false and
  // goes on to default handling.
  kit::on_message(window, [window, grid](UINT msg, WPARAM wp, LPARAM, LRESULT* result) {
    if (msg == kPickMessage) {
      pick(window);
    } else if (msg == kDrivesMessage) {
      WHICHDRIVE();
    } else if (msg == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE) {
      SetFocus(grid);  // back to the grid, where Enter picks
    } else {
      return false;
    }
    *result = 0;
    return true;
  });
  // The drive window belongs to this call: it goes with the installation
  // window, so that its Ok never refills a grid that is gone.
  kit::on_release(window, [] {
    if (HWND drives = kit::find_window(L"Drives")) kit::release(drives);
  });
  // MOVETITLE pads the title to the window's width once the window exists to be measured.
  kit::on_init(window, [grid] {
    MOVETITLE(kInstallationTitle);
    SetFocus(grid);
  });

  // This must come after the CallScope, because REFRESHGRID reads g_call. It must also come after
  // the grid and status bar exist, because it finds them by name. A step of 0 keeps the mode, or
  // sets it to 1 when it is outside 1..3.
  REFRESHGRID(0);
  kit::center_on_screen(window);
  kit::activate(window);
  return call.result;
}

}  // namespace

InstallationCall* current_call() {
  return g_call;
}

// The sort path skips the one-window check, so it answers even while the window is open. Both
// paths rebuild the table from the program's own drive only, so a drive choice made in an earlier
// window is not kept.
std::wstring GETHMGVERSIONS(int column, std::optional<int> sort_column) {
  if (!sort_column) {
    // One installation window at a time: a second request brings the open
    // one forward and picks nothing itself.
    if (HWND open = kit::find_window(L"HMG_Ver")) {
      SetForegroundWindow(open);
      return std::wstring();
    }
  }
  InstallationCall call;
  call.column = column;
  call.ASELECTEDDRV = {start_drive()};
  call.AVERSIONS = HMG_FIND(windows_machine(), call.ASELECTEDDRV);
  if (sort_column) return sort_path(call, column, *sort_column);
  return window_path(call);
}

// NMODE moves by step and wraps: for example 3 plus 1 gives 4, which becomes 1. Redraw is off
// while the grid is cleared and refilled, and the full repaint comes afterwards. The first shown
// row is then selected, or none when the filter leaves no row.
void REFRESHGRID(int step) {
  InstallationCall* call = g_call;
  if (!call) return;
  call->NMODE += step;
  if (call->NMODE > 3 || call->NMODE < 1) call->NMODE = 1;
  HWND grid = kit::find_control(L"HMG_Ver", L"Grid_1");
  if (!grid) return;
  SendMessageW(grid, WM_SETREDRAW, FALSE, 0);
  kit::list_clear(grid);
  for (const auto& row : call->AVERSIONS) {
    if (!row_passes(row, call->NMODE)) continue;
    std::vector<std::wstring> cells;
    for (int k = 1; k <= 6; ++k) cells.push_back(column_text(row, k));
    kit::list_add_row(grid, cells);
  }
  SendMessageW(grid, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(grid, nullptr, TRUE);
  if (HWND bar = kit::find_control(L"HMG_Ver", L"StatusBar"))
    kit::status_set_text(bar, 2, centred_in(call->AMODES[call->NMODE - 1], 14), true);
  kit::list_select_row(grid, kit::list_row_count(grid) > 0 ? 0 : -1);
  SetFocus(grid);
}

// Rows are numbered from 1. A row out of range still gives one empty cell per column. Only a
// control that is not a list view gives nullopt.
std::optional<std::vector<std::wstring>> GETTUPLA(const std::wstring& control, const std::wstring& window, int row) {
  HWND grid = kit::find_control(window, control);
  if (!kit::is_list_view(grid)) return std::nullopt;
  std::vector<std::wstring> cells(static_cast<size_t>(kit::list_column_count(grid)));
  if (row >= 1 && row <= kit::list_row_count(grid))
    for (size_t k = 0; k < cells.size(); ++k) cells[k] = kit::list_cell(grid, row - 1, static_cast<int>(k));
  return cells;
}

// Columns are numbered from 1. A column out of range gives the empty text rather than nullopt, so
// nullopt still means the control itself was not found.
std::optional<std::wstring> GETTUPLA(const std::wstring& control, const std::wstring& window, int row, int column) {
  auto cells = GETTUPLA(control, window, row);
  if (!cells) return std::nullopt;
  if (column < 1 || column > static_cast<int>(cells->size())) return std::wstring();
  return (*cells)[static_cast<size_t>(column - 1)];
}

void MOVETITLE(const std::wstring& title) {
  HWND window = kit::event_window();
  if (!window) return;
  RECT rc;
  GetWindowRect(window, &rc);
  // The span in 96-DPI pixels, as XPADC measures: the same title at any setting.
  kit::set_text(window, XPADC(title, title_span(kit::unscaled(rc.right - rc.left))));
}

// Only the first character of fill is used, and a space when fill is empty. If there is no DC or a
// measurement fails, the text comes back trimmed and unpadded; otherwise xpadc_with_widths pads it
// using the measured widths.
std::wstring XPADC(const std::wstring& text, double pixels, const std::wstring& fill) {
  const std::wstring pad = fill.empty() ? std::wstring(L" ") : fill.substr(0, 1);
  kit::WindowDC dc(GetActiveWindow());  // its default font: the system font
  kit::SelectedObject font(dc.get(), kit::layout_measuring_font());
  SIZE text_size = {}, fill_size = {};
  if (!dc || !GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &text_size) ||
      !GetTextExtentPoint32W(dc.get(), pad.c_str(), 1, &fill_size))
    return kit::trim(text);
  return xpadc_with_widths(text, pixels, text_size.cx, fill_size.cx, pad);
}

}  // namespace ostrivel
