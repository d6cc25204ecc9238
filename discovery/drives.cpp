// The drive window: which drive roots the installation search scans.
#include <algorithm>

#include "discovery/installation_window.h"
#include "discovery/machine_win32.h"
#include "discovery/window_text.h"
#include "kit/dialogs.h"
#include "kit/gui.h"
#include "kit/win.h"

namespace ostrivel {

namespace {

// SCAN_SELECTED returns the number of drives it scanned, so any value above 0 closes this window
// and returns focus to the installation grid. A 0 (the user chose to go back) and a 99 both land
// here, and focus moves to the first check box when this window still exists.
void ok_clicked() {
  const int r = SCAN_SELECTED();
  if (r > 0) {
    if (HWND drives = kit::find_window(L"Drives")) kit::release(drives);
    if (HWND grid = kit::find_control(L"HMG_Ver", L"Grid_1")) SetFocus(grid);
  } else if (HWND first = kit::find_control(L"Drives", check_name(1))) {
    SetFocus(first);
  }
}

}  // namespace

// The Win32 drive bitmask: bit 0 is A:, bit 1 is B:, and so on.
int GETLOGICALDRIVES() {
  return static_cast<int>(GetLogicalDrives());
}

// This needs an open installation call. It rebuilds ADRIVES from the bitmask; for example a mask
// of 0b1100 sets bits 2 and 3 and gives "C:" and "D:". The earlier selection is then passed
// through drives_still_selected against the drives now present, before the check boxes are ticked
// from it.
void WHICHDRIVE() {
  InstallationCall* call = current_call();
  if (!call) return;
  // One drive window at a time: a second click brings it forward.
  if (HWND open = kit::find_window(L"Drives")) {
    SetForegroundWindow(open);
    return;
  }
  const auto mask = static_cast<unsigned>(GETLOGICALDRIVES());
  call->ADRIVES.clear();
  for (int k = 0; k < 26; ++k)  // letters A to Z
    if (mask & (1u << k)) call->ADRIVES.push_back({static_cast<wchar_t>(L'A' + k), L':'});
  call->ASELECTEDDRV = drives_still_selected(call->ADRIVES, call->ASELECTEDDRV);
  const int n = static_cast<int>(call->ADRIVES.size());
  // As tall as the work area allows, in 96-DPI pixels.
  const RECT work = kit::work_area();
  // The work area's height is turned into 96-DPI pixels; for example 1040 pixels at 144 DPI gives
  // 1040*96/144 = 693.
  const DrivesLayout layout = drives_layout(n, (work.bottom - work.top) * 96 / kit::dpi());

  kit::WindowDef def;
  def.name = L"Drives";
  def.title = L"Drives";
  def.x = 240;
  def.y = 132;
  def.width = layout.width;
  def.height = layout.height;
  def.style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;  // no system menu, so no close box
  def.ex_style = WS_EX_TOPMOST;
  HWND window = kit::define_window(def);
  // A captioned window is kept at least as wide as its caption's buttons
  // need; this one has none, so let it be as narrow as it is defined.
  kit::on_message(window, [](UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
    if (msg != WM_GETMINMAXINFO) return false;
    auto* info = reinterpret_cast<MINMAXINFO*>(lp);
    info->ptMinTrackSize = {40, 40};
    *result = 0;
    return true;
  });
  // The window is resized after the WM_GETMINMAXINFO handler is in place, so the small minimum
  // already applies to this resize.
  kit::resize_window(window, layout.width, layout.height);

  // The check boxes are named check_name(1..n) in drive order, which is what SCAN_SELECTED walks
  // until a name is missing. The trailing space in their text is stripped again there.
  for (int k = 1; k <= n; ++k) {
    const std::wstring& drive = call->ADRIVES[static_cast<size_t>(k - 1)];
    kit::ControlDef check;
    check.name = check_name(k);
    check.style = BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP;
    check.row = layout.check_row(k);
    check.col = layout.check_col(k);
    check.width = 32;
    check.height = 30;
    check.text = drive + L" ";
    check.font = kit::Font{L"Arial", 9, false};
    HWND box = kit::add_control(window, check);
    const auto& selected = call->ASELECTEDDRV;
    kit::set_checked(box, std::find(selected.begin(), selected.end(), drive) != selected.end());
  }
  kit::ControlDef frame;
  frame.name = L"Frame_1";
  frame.style = BS_GROUPBOX;
  frame.row = 10;
  frame.col = 16;
  frame.width = layout.frame_width;
  frame.height = layout.frame_height;
  frame.text = L"Search in";
  frame.font = kit::Font{L"Arial", 9, true};
  frame.text_colour = RGB(0, 0, 255);
  kit::add_control(window, frame);
  kit::ControlDef ok;
  ok.name = L"Button_1";
  ok.style = BS_PUSHBUTTON | WS_TABSTOP;
  ok.row = layout.button_row;
  ok.col = layout.button_col;
  ok.width = 50;
  ok.height = 28;
  ok.text = L"&Ok";
  ok.font = kit::Font{L"Arial", 9, false};
  kit::on_click(kit::add_control(window, ok), ok_clicked);
  kit::on_key(window, VK_ESCAPE, [window] { kit::release(window); });

  kit::center_on_screen(window);
  kit::activate(window);
}

// Returns 99 when there is no call or no drive window. When no box is ticked, it asks the user:
// yes gives 0 and keeps the window open, and no gives 99. Otherwise it replaces the selection,
// rebuilds the table from the ticked drives, refills the grid in the current mode and returns how
// many drives were ticked.
int SCAN_SELECTED() {
  InstallationCall* call = current_call();
  HWND window = kit::find_window(L"Drives");
  if (!call || !window) return 99;
  std::vector<std::wstring> ticked;
  for (int k = 1;; ++k) {
    HWND box = kit::find_control(window, check_name(k));
    if (!box) break;
    if (!kit::is_checked(box)) continue;
    std::wstring drive = kit::text_of(box);
    if (!drive.empty() && drive.back() == L' ') drive.pop_back();
    ticked.push_back(drive);
  }
  if (ticked.empty()) {
    const bool back =
        kit::question_box(L"At least you must select a unit.\r\n\r\nBack to the drives selection?", L"Attention");
    return back ? 0 : 99;
  }
  call->ASELECTEDDRV = ticked;
  call->AVERSIONS = HMG_FIND(windows_machine(), call->ASELECTEDDRV);
  REFRESHGRID(0);
  return static_cast<int>(ticked.size());
}

}  // namespace ostrivel
