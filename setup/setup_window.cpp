// The setup window SetUp: how the HMG copy is chosen, the folder for
// option 3, the preferences, and the two machine-wide check boxes.
#include <shlwapi.h>

#include <algorithm>
#include <vector>

#include "discovery/discovery.h"
#include "kit/gui.h"
#include "kit/text.h"
#include "launcher/runtime.h"
#include "setup/controls.h"
#include "setup/setup.h"
#include "setup/texts.h"

namespace ostrivel {

namespace {
// The label's background colour while option 3 is not chosen; with option 3 it is kWhite.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInactive = RGB(212, 208, 200);

HWND label_1() { return kit::find_control(L"SetUp", L"Label_1"); }


// The option the radio can show: a value outside 1 to 3 (a missing key
// reads 0) is shown, and kept, as the default option 2.
int shown_option(double value) {
  return (value == 1 || value == 2 || value == 3) ? static_cast<int>(value) : 2;
}
}  // namespace

// Loaded from the executable's own resources on the first call only, and shared by every later
// call through set_label_cursor.
HCURSOR minion_cursor() {
  static const HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), L"MINION");
  return cursor;
}

// SetClassLongPtrW changes the cursor of the whole window class, not just this label. So one call
// reaches every label of that class in the process. A null label changes nothing.
void set_label_cursor(HWND label, bool minion) {
  if (!label) return;
  HCURSOR cursor = minion ? minion_cursor() : nullptr;
  SetClassLongPtrW(label, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

// PathCompactPathW works in place in a buffer of at least MAX_PATH characters. So the copy goes
// into a zero-filled buffer no smaller than that, which also leaves the terminating NUL. Without a
// device context the path comes back unshortened. A negative width is taken as 0.
std::wstring GETCOMPACTPATHPIX(const std::optional<std::wstring>& path, int width, HWND window) {
  if (!path) return std::wstring();
  std::vector<wchar_t> buf(std::max<size_t>(MAX_PATH, path->size() + 1), L'\0');
  std::copy(path->begin(), path->end(), buf.begin());
  kit::WindowDC dc(window);
  if (!dc) return *path;
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  {
    kit::SelectedObject selected(dc.get(), font);
    PathCompactPathW(dc.get(), buf.data(), static_cast<UINT>(std::max(width, 0)));
  }
  return std::wstring(buf.data());
}

// Option 3 makes the label white, with a tooltip and the animated cursor, so it reads as
// clickable. Options 1 and 2 grey it out with no tooltip and no cursor of its own. Each choice is
// stored in NOPTIDE.
void SPECIFIC(int option) {
  HWND label = label_1();
  const bool active = option == 3;
  kit::set_colours(label, kit::kNoColour, active ? kWhite : kInactive);
  kit::set_tooltip(label, active ? texts::kLabelTip : L"");
  set_label_cursor(label, active);
  NOPTIDE = option;
}

void SEARCHIDE() {
  HWND setup = kit::find_window(L"SetUp");
  // Clicks on the label do nothing unless the radio shows option 3.
  if (kit::radio_value(setup, L"RadioGroup_1") != 3) return;
  // A second click while the installation window is open brings that one
  // forward and gives no folder. Leaving it without a pick keeps the folder.
  const std::wstring folder = GETHMGVERSIONS(2);
  // The window may have been released while GETHMGVERSIONS was open. Then nothing is written to
  // it.
  if (kit::is_blank(folder) || !kit::is_alive(setup)) return;
  CNEWIDE = folder;
  HWND label = label_1();
  RECT rc;
  GetClientRect(label, &rc);
  // The label's client width, rc.right, is the pixel width the path is shortened to.
  kit::set_text(label, GETCOMPACTPATHPIX(CNEWIDE, rc.right, label));
}

void SETUP() {
  // The tooltip names the program CAPP, only when CAPP is not blank and LHBP is false.
  const std::wstring tip1 =
      (!kit::is_blank(CAPP) && !LHBP) ? std::wstring(texts::kOtherProgramTip) + CAPP : std::wstring();
  const std::wstring tip2 = ISVALIDINPATH() ? texts::kInPathTip : L"";
  // Both pairs start out equal, holding the values the check boxes show.
  AACTUAL = {LHBP, LINPATH};
  AINITIAL = {LHBP, LINPATH};

  kit::WindowDef def;
  def.name = L"SetUp";
  def.title = texts::kSetupTitle;
  def.x = 765;
  def.y = 186;
  def.width = 306;
  def.height = 422;
  def.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  def.icon = L"HBP";
  def.main = true;
  HWND w = kit::define_window(def);

  HWND frame = add_arial_control(w, L"Frame_1", WC_BUTTONW, BS_GROUPBOX, 10, 20, 260, 196, L"Run IDE from", 11);
  kit::set_colours(frame, kBlue, kit::kNoColour);
  kit::add_radio_group(w, L"RadioGroup_1",
                       {L"Select HMG installed version", L"Higher HMG version number",
                        L"Specific IDE (User default version)"},
                       {40, 65, 90}, {40, 40, 40}, 220, 28, kit::Font{L"Arial", 10, false}, shown_option(NOPTIDE),
                       [](int k) { SPECIFIC(k); });
  kit::ControlDef label;
  label.name = L"Label_1";
  label.win_class = WC_STATICW;
  label.style = SS_LEFT | SS_NOTIFY | SS_NOPREFIX | WS_GROUP;
  label.ex_style = WS_EX_CLIENTEDGE;
  label.row = 120;
  label.col = 60;
  label.width = 190;
  label.height = 24;
  // The full path first; it is shortened to the label's width once the window has its layout.
  label.text = CNEWIDE.value_or(L"");
  label.font = kit::Font{L"Arial", 9, false};
  label.back_colour = kWhite;
  HWND l1 = kit::add_control(w, label);
  kit::on_click(l1, [] { SEARCHIDE(); });
  HWND prefs = add_arial_control(w, L"Button_3", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 162, 50, 200, 30, L"&Preferences", 9);
  kit::on_click(prefs, [] { PREFERENCES(); });
  HWND c1 = add_arial_control(w, L"Check_1", WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 230, 40, 230, 38, texts::kCheck1Caption, 10);
  kit::set_checked(c1, LHBP);
  kit::set_tooltip(c1, tip1);
  kit::on_click(c1, [c1] { REQUIREELEVATE(kit::is_checked(c1), 1); });
  HWND c2 = add_arial_control(w, L"Check_2", WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 280, 40, 230, 38, texts::kCheck2Caption, 10);
  kit::set_checked(c2, LINPATH);
  kit::set_tooltip(c2, tip2);
  kit::on_click(c2, [c2] { REQUIREELEVATE(kit::is_checked(c2), 2); });
  HWND confirm = add_arial_control(w, L"Button_1", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 350, 30, 100, 28, L"&Confirm", 10);
  kit::set_tooltip(confirm, L"Saves configurations and finish application");
  kit::on_click(confirm, [] { CONFIRM(); });
  HWND quit = add_arial_control(w, L"Button_2", WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 350, 170, 100, 28, L"&Quit", 10);
  kit::set_tooltip(quit, L"Exit the program leaving any changes");
  kit::on_click(quit, [w] { kit::release(w); });

  kit::center_on_screen(w);
  RECT rc;
  GetClientRect(l1, &rc);
  kit::set_text(l1, GETCOMPACTPATHPIX(CNEWIDE, rc.right, l1));
  kit::TooltipLook look;
  look.text = RGB(255, 0, 0);
  look.has_font = true;
  look.font = kit::Font{L"Arial", 10, true};
  kit::set_tooltip_look(l1, look);
  // The styles are added after creation. SWP_FRAMECHANGED has the window apply them, so the long
  // captions wrap and centre.
  for (HWND check : {c1, c2}) {
    SetWindowLongPtrW(check, GWL_STYLE, GetWindowLongPtrW(check, GWL_STYLE) | BS_MULTILINE | BS_CENTER);
    SetWindowPos(check, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }
  // The shield shows when LELEVATED is set, or when LISINI is false and LISADMIN is true.
  kit::set_shield(confirm, LELEVATED || (!LISINI && LISADMIN));
  // Brings the label's look and NOPTIDE into line with the option shown, so a stored value outside
  // 1 to 3 becomes 2.
  SPECIFIC(shown_option(NOPTIDE));
  kit::activate(w);
}

}  // namespace ostrivel
