// Every window of the system at the display scaling this run has: one
// group each at 96, 120, 144 and 192 dots per inch. Each window and each of its
// controls is its 96-DPI layout scaled by the setting over 96, and each
// caption that fits its control at 96 fits at the setting too, measured in
// the font the control draws with.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <thread>

#include "discovery/discovery.h"
#include "discovery/installation_window.h"
#include "discovery/window_text.h"
#include "discovery_fixture.h"
#include "driver/driver.h"
#include "kit/gui.h"
#include "kit/listview.h"
#include "kit/statusbar.h"
#include "kit/text.h"
#include "launcher/optionbox.h"
#include "launcher/runtime.h"
#include "setup/setup.h"
#include "setup_layouts.h"

namespace {

using namespace ostrivel;
using setup_test::Want;

const DWORD kPid = GetCurrentProcessId();
const std::wstring kFolder = L"C:\\ostrivel-tests\\scaling";

// The setting this process runs at, as Windows reports it.
int setting() {
  kit::WindowDC screen(nullptr);
  return GetDeviceCaps(screen.get(), LOGPIXELSY);
}

// A 96-DPI number at the setting; a layout rounds once at 96 and once at
// the setting, and the system's frames do not scale with it.
double at_setting(int pixels) { return pixels * setting() / 96.0; }
constexpr double kRounding = 2;
// A margin of the system's drawing, given at 96, in whole pixels at the setting.
int margin(int pixels) { return static_cast<int>(at_setting(pixels) + 0.5); }

// A window as laid out at 96 dots per inch. A control of width -1 is
// placed by the system (a status bar along the bottom).
struct Layout {
  int width = 0, height = 0;
  std::vector<Want> controls;
  std::vector<int> part_ends;  // of the status bar
  std::vector<int> columns;    // of the grid
  // The size in points of each control's font: 9 unless listed.
  std::map<std::wstring, int> points = {};
};

// The system font as a device context has it at 96 dots per inch, in which
// the option box and the installation window's title measure their texts.
int width_as_at_96(const std::wstring& text) {
  LOGFONTW lf = {};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
  lf.lfHeight = 16;
  lf.lfWidth = 7;
  kit::GdiObject font(CreateFontIndirectW(&lf));
  kit::WindowDC dc(nullptr);
  kit::SelectedObject selected(dc.get(), font.get());
  SIZE size = {};
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

BOOL CALLBACK add_if_named(HWND child, LPARAM lp) {
  if (!driver::name_of(child).empty()) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(child);
  return TRUE;
}

// The controls of a window: its children that carry a name.
std::vector<HWND> named_children(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, add_if_named, reinterpret_cast<LPARAM>(&children));
  return children;
}

// --- captions -------------------------------------------------------------------

// The room a text takes in a font: its width on one line, or its height
// when it wraps within `wrap` pixels.
SIZE extent(HFONT font, const std::wstring& text, UINT format, int wrap = 0) {
  kit::WindowDC dc(nullptr);
  kit::SelectedObject selected(dc.get(), font);
  RECT rc = {0, 0, wrap, 0};
  DrawTextW(dc.get(), text.c_str(), -1, &rc, format | DT_CALCRECT);
  return {rc.right - rc.left, rc.bottom - rc.top};
}

HFONT font_of(HWND control) { return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)); }

struct Caption {
  HWND hwnd;
  std::wstring control;
  std::string what;
  SIZE need, room;
  int margin;  // what the control keeps beside its caption: its width less the room
};

std::wstring right_trimmed(std::wstring text) {
  while (!text.empty() && text.back() == L' ') text.pop_back();
  return text;
}

// Each caption of a window with the room its control gives it.
std::vector<Caption> captions(HWND window) {
  std::vector<Caption> out;
  // The box of a check box or radio button and the gap before its text.
  const int check_mark = margin(16);
  for (HWND c : named_children(window)) {
    RECT rc;
    GetClientRect(c, &rc);
    const std::wstring name = driver::name_of(c);
    const std::wstring text = driver::text(c);
    wchar_t cls[64] = {};
    GetClassNameW(c, cls, 64);
    const DWORD style = driver::style(c);
    const std::string what = kit::narrow(name + L" \"" + text + L"\"");
    if (lstrcmpiW(cls, WC_BUTTONW) == 0 && !text.empty()) {
      const DWORD kind = style & BS_TYPEMASK;
      if (kind == BS_GROUPBOX) {
        out.push_back(
            {c, name, what, extent(font_of(c), text, DT_SINGLELINE), {rc.right - margin(16), rc.bottom}, margin(16)});
      } else if (kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON) {
        // A centred caption keeps clear of the box on both sides.
        const int room = rc.right - ((style & BS_CENTER) == BS_CENTER ? 2 * margin(18) : check_mark);
        const UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
        out.push_back({c, name, what, extent(font_of(c), text, format, room), {room, rc.bottom}, rc.right - room});
      } else {
        out.push_back(
            {c, name, what, extent(font_of(c), text, DT_SINGLELINE), {rc.right - margin(6), rc.bottom}, margin(6)});
      }
    } else if (lstrcmpiW(cls, WC_STATICW) == 0 && !text.empty()) {
      const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
      out.push_back(
          {c, name, what, extent(font_of(c), text, DT_WORDBREAK | prefix, rc.right), {rc.right, rc.bottom}, 0});
    } else if (lstrcmpiW(cls, STATUSCLASSNAMEW) == 0) {
      const std::vector<int> ends = kit::status_part_ends(c);
      for (size_t k = 0; k < ends.size(); ++k) {
        const int room = ends[k] - (k ? ends[k - 1] : 0) - margin(6);
        const std::wstring part = right_trimmed(kit::status_text(c, static_cast<int>(k)));
        out.push_back({c,
                       name,
                       kit::narrow(L"StatusBar part \"" + part + L"\""),
                       extent(font_of(c), part, DT_SINGLELINE | DT_NOPREFIX),
                       {room, rc.bottom},
                       -1});
      }
    } else if (lstrcmpiW(cls, WC_LISTVIEWW) == 0) {
      const kit::HeaderLook look = kit::list_header_look(c);
      for (int k = 0; k < kit::list_column_count(c); ++k) {
        wchar_t header[128] = {};
        LVCOLUMNW col = {};
        col.mask = LVCF_TEXT;
        col.pszText = header;
        col.cchTextMax = 128;
        SendMessageW(c, LVM_GETCOLUMNW, k, reinterpret_cast<LPARAM>(&col));
        if (!header[0]) continue;
        const HFONT font = (k >= look.first && k <= look.last) ? kit::font_handle(look.font) : font_of(c);
        const int room = driver::list_column_width(c, k) - 2 * margin(6);
        out.push_back({c,
                       name,
                       kit::narrow(L"Grid_1 header \"" + std::wstring(header) + L"\""),
                       extent(font, header, DT_SINGLELINE | DT_NOPREFIX),
                       {room, rc.bottom},
                       -1});
      }
    }
  }
  // The title, as the title bar draws it: after the icon, before the close box.
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  kit::GdiObject caption_font(CreateFontIndirectW(&metrics.lfCaptionFont));
  const RECT outer = driver::outer_rect(window);
  const bool menu = (driver::style(window) & WS_SYSMENU) != 0;
  const int room = (outer.right - outer.left) - 2 * GetSystemMetrics(SM_CXFRAME) -
                   (menu ? GetSystemMetrics(SM_CXSMICON) + GetSystemMetrics(SM_CXSIZE) : 0) - margin(8);
  const std::wstring title = right_trimmed(driver::text(window));
  out.push_back({window,
                 L"title",
                 kit::narrow(L"title \"" + title + L"\""),
                 extent(static_cast<HFONT>(caption_font.get()), title, DT_SINGLELINE | DT_NOPREFIX),
                 {room, metrics.iCaptionHeight},
                 -1});
  return out;
}

// The width a control's caption needs on one line, its margin included
// (0: none that counts).
int caption_needs(const std::vector<Caption>& all, HWND control) {
  for (const Caption& c : all) {
    if (c.hwnd != control || c.margin < 0) continue;
    const std::wstring text = driver::text(control);
    return extent(font_of(control), text, DT_SINGLELINE).cx + c.margin;
  }
  return 0;
}

void expect_scaled(HWND window, const Layout& layout) {
  const RECT outer = driver::outer_rect(window);
  EXPECT_NEAR(outer.right - outer.left, at_setting(layout.width), kRounding) << "window width";
  EXPECT_NEAR(outer.bottom - outer.top, at_setting(layout.height), kRounding) << "window height";
  EXPECT_EQ(named_children(window).size(), layout.controls.size()) << "controls not in the layout";
  const std::vector<Caption> all = captions(window);
  for (const Want& want : layout.controls) {
    SCOPED_TRACE(kit::narrow(want.name) + " " + std::to_string(want.option));
    HWND c = driver::control(window, want.name, want.option);
    ASSERT_TRUE(c);
    // The font at the setting: its height at 96 scaled, rounded down.
    const auto points = layout.points.find(want.name);
    const int at_96 = MulDiv(points == layout.points.end() ? 9 : points->second, 96, 72);
    LOGFONTW lf = {};
    ASSERT_TRUE(GetObjectW(font_of(c), sizeof(lf), &lf)) << "no font of its own";
    EXPECT_EQ(-lf.lfHeight, at_96 * setting() / 96) << "font height";
    if (want.box.width < 0) continue;
    const RECT rc = driver::client_rect_in_parent(c);
    EXPECT_NEAR(rc.left, at_setting(want.box.left), kRounding);
    EXPECT_NEAR(rc.top, at_setting(want.box.top), kRounding);
    EXPECT_NEAR(rc.bottom - rc.top, at_setting(want.box.height), kRounding);
    // Wider than its box only by what its caption needs, where glyphs grew
    // more than their font, or, for a control that may, as wide as the
    // caption needs up to its widest.
    const int width = rc.right - rc.left;
    if (width > at_setting(want.box.width) + kRounding) {
      EXPECT_LE(width, caption_needs(all, c) + kRounding) << "wider than its caption needs";
      if (want.widest) {
        EXPECT_LE(width, at_setting(want.widest) + kRounding);
      }
    } else {
      EXPECT_NEAR(width, at_setting(want.box.width), kRounding);
    }
  }
  if (!layout.part_ends.empty()) {
    const std::vector<int> ends = kit::status_part_ends(driver::control(window, L"StatusBar"));
    ASSERT_EQ(ends.size(), layout.part_ends.size());
    for (size_t k = 0; k < ends.size(); ++k) EXPECT_NEAR(ends[k], at_setting(layout.part_ends[k]), kRounding) << k;
  }
  for (size_t k = 0; k < layout.columns.size(); ++k)
    EXPECT_NEAR(driver::list_column_width(driver::control(window, L"Grid_1"), static_cast<int>(k)),
                at_setting(layout.columns[k]), kRounding)
        << "column " << k;
}

// Each caption fits its room, but for those cut already at 96 dots per
// inch, which must then be cut there. A glyph's hinting at a larger size
// may add a pixel to a line.
void expect_captions_fit(HWND window, const std::set<std::wstring>& cut_at_96) {
  constexpr int kHinting = 1;
  for (const Caption& c : captions(window)) {
    const bool fits = c.need.cx <= c.room.cx + kHinting && c.need.cy <= c.room.cy;
    const bool known_cut = cut_at_96.count(c.control) > 0;
    if (known_cut && setting() != 96) continue;
    EXPECT_EQ(fits, !known_cut) << c.what << ": needs " << c.need.cx << " x " << c.need.cy << ", has "
                                << c.room.cx << " x " << c.room.cy;
  }
}

// Where the first column's header text begins, from the column's left
// edge: the header is printed into a bitmap, and the text is the first
// red of its painter (204, 0, 0) from the left. -1: no text found.
int header_text_start(HWND grid) {
  HWND header = reinterpret_cast<HWND>(SendMessageW(grid, LVM_GETHEADER, 0, 0));
  RECT item = {};
  SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  kit::WindowDC screen(nullptr);
  HDC dc = CreateCompatibleDC(screen.get());
  kit::GdiObject bitmap(CreateCompatibleBitmap(screen.get(), item.right, item.bottom));
  int start = -1;
  {
    kit::SelectedObject selected(dc, bitmap.get());
    SendMessageW(header, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    for (int x = item.left; x < item.right && start < 0; ++x)
      for (int y = item.top; y < item.bottom && start < 0; ++y) {
        const COLORREF c = GetPixel(dc, x, y);
        if (GetRValue(c) > 120 && GetGValue(c) < 90 && GetBValue(c) < 90) start = x - item.left;
      }
  }
  DeleteDC(dc);
  return start;
}

// --- the windows ------------------------------------------------------------------

class WindowsAtTheSetting : public discovery_test::Machine {
 protected:
  void SetUp() override {
    kit::set_main_release_action([] {});
    kit::main_window_first = false;
    kit::balloon_tooltips = kit::custom_tooltips = true;
    CreateDirectoryW(kFolder.c_str(), nullptr);
    CCURPROGRAM = kFolder + L"\\Ostrivel.exe";
    CINIFILE = kFolder + L"\\Ostrivel.ini";
    DeleteFileW(CINIFILE.c_str());
    CAPP.clear();
    LDELTEMP = LUTF = LISINI = true;
    LISADMIN = LELEVATED = false;
    reset_settings_to_defaults();
  }
  void TearDown() override {
    DeleteFileW((kFolder + L"\\Template.prg").c_str());
    discovery_test::Machine::TearDown();
  }

  // Runs `open` on this thread while `drive` works its windows from another;
  // whatever drive leaves open (after a failure) is closed, innermost first.
  static void run(const std::function<void()>& open, const std::function<void()>& drive) {
    kit::set_main_release_action([] {});  // lets this loop run after the last one ended
    std::thread t([&] {
      drive();
      for (const wchar_t* name : {L"InputBox", L"Prefer", L"SetUp", L"OPTIONBOX", L"Drives", L"HMG_Ver"}) {
        if (HWND w = driver::find_window(kPid, name)) {
          PostMessageW(w, WM_CLOSE, 0, 0);
          driver::wait_gone(kPid, name);
        }
      }
    });
    open();
    t.join();
  }
};

// The installation window and the drive window: a copy on C:, and the
// drives of the group (C: and D:).
Layout installation_layout() {
  Layout l;
  l.width = 676;
  l.height = 310;
  l.controls = {{L"Grid_1", 0, {10, 16, 648, 232}, nullptr}, {L"StatusBar", 0, {0, 0, -1, 0}, nullptr}};
  l.part_ends = {114, 566, 676};
  l.columns = {140, 214, 90, 106, 94, 0};
  return l;
}

Layout drives_layout(int n) {
  static std::vector<std::wstring> check_names;
  for (int k = static_cast<int>(check_names.size()) + 1; k <= n; ++k)
    check_names.push_back(L"Check_" + std::wstring(k < 10 ? L"0" : L"") + std::to_wstring(k));
  Layout l;
  l.width = 110;
  l.height = 120 + 30 * n;
  for (int k = 1; k <= n; ++k)
    l.controls.push_back({check_names[static_cast<size_t>(k - 1)].c_str(), 0, {36, 30 * k, 32, 30}, nullptr});
  l.controls.push_back({L"Frame_1", 0, {16, 10, 76, 26 + 30 * n}, nullptr});
  l.controls.push_back({L"Button_1", 0, {30, 46 + 30 * n, 50, 28}, nullptr});
  return l;
}

// The option box of a missing project demo.hbp in C:\Work.
const std::wstring kBoxTitle = L"Project \"demo.hbp\" not found";
const std::vector<std::wstring> kChoices = {L"Create new project \"demo\" with new -> Main.prg",
                                            L"Create new project \"demo\" with new -> demo.prg"};

Layout option_box_layout() {
  int w = std::max(width_as_at_96(kBoxTitle) - 70, 210);
  for (const std::wstring& choice : kChoices) w = std::max(w, width_as_at_96(choice));
  // The frame as Windows reports it at the setting, in 96-DPI pixels.
  const int frame = MulDiv(GetSystemMetrics(SM_CXFRAME), 96, setting());
  const int x0 = ((w + 50) - (210 + frame)) / 2;
  Layout l;
  l.width = w + 50;
  l.height = 170;
  l.controls = {{L"Frame_1", 0, {10, 4, w + 26, 86}, nullptr},
                {L"Radio_1", 1, {26, 30, w, 28}, nullptr},
                {L"Radio_1", 2, {26, 55, w, 28}, nullptr},
                {L"OK", 0, {x0, 110, 100, 28}, nullptr},
                {L"CANCEL", 0, {x0 + 110, 110, 100, 28}, nullptr}};
  return l;
}

TEST_F(WindowsAtTheSetting, EachWindowScalesAndItsCaptionsFit) {
  ASSERT_GE(setting(), 96);
  SCOPED_TRACE(std::to_string(setting()) + " dots per inch");
  NOPTPRG = 2;  // the template's controls enabled
  driver::write_bytes(kFolder + L"\\Template.prg", "* Main module for <HbpFile> project");
  const int drives = __builtin_popcount(GetLogicalDrives());
  discovery_test::HmgFolder copy;
  copy.path = L"C:\\HMG.3.4.4";
  copy.version = "HMG 3.4.4";
  folder(copy);

  // SetUp, then Prefer from its button, then the template's edit box from Edit.
  Layout setup{306,
               422,
               setup_test::kSetupControls,
               {},
               {},
               {{L"Frame_1", 11},
                {L"RadioGroup_1", 10},
                {L"Check_1", 10},
                {L"Check_2", 10},
                {L"Button_1", 10},
                {L"Button_2", 10}}};
  Layout prefer{326, 350, setup_test::kPreferControls,
                {},  {},  {{L"Frame_1", 11}, {L"Label_1", 11}, {L"Label_2", 11}, {L"RadioGroup_2", 10}}};
  run([] { SETUP(); },
      [&] {
        HWND w = driver::wait_window(kPid, L"SetUp");
        ASSERT_TRUE(w);
        {
          SCOPED_TRACE("SetUp");
          expect_scaled(w, setup);
          // Wine wraps a centred caption clear of the box on both sides:
          // three lines already at 96.
          expect_captions_fit(w, {L"Check_2"});
        }
        driver::click(driver::control(w, L"Button_3"));
        HWND p = driver::wait_window(kPid, L"Prefer");
        ASSERT_TRUE(p);
        {
          SCOPED_TRACE("Prefer");
          expect_scaled(p, prefer);
          const RECT s = driver::outer_rect(w), r = driver::outer_rect(p);
          EXPECT_NEAR(r.left - s.left, at_setting(152), kRounding);
          EXPECT_NEAR(r.top - s.top, at_setting(86), kRounding);
          expect_captions_fit(p, {});
        }
        driver::click(driver::control(p, L"Button_2"));
        HWND box = driver::wait_window(kPid, L"InputBox");
        ASSERT_TRUE(box);
        {
          SCOPED_TRACE("InputBox");
          const RECT outer = driver::outer_rect(box);
          EXPECT_NEAR(outer.right - outer.left, at_setting(600), kRounding);
          RECT client;
          GetClientRect(box, &client);
          const RECT edit = driver::client_rect_in_parent(driver::control(box, L"Edit_1"));
          EXPECT_NEAR(edit.right - edit.left, at_setting(570), kRounding);
          EXPECT_NEAR(edit.bottom - edit.top, at_setting(176), kRounding);
          EXPECT_NEAR(edit.left, client.right - edit.right, 1) << "the edit field is centred";
          for (const wchar_t* button : {L"Button_1", L"Button_2"}) {
            const RECT b = driver::client_rect_in_parent(driver::control(box, button));
            EXPECT_NEAR(b.right - b.left, at_setting(100), kRounding);
            EXPECT_NEAR(b.bottom - b.top, at_setting(28), kRounding);
            EXPECT_NEAR(b.top - edit.bottom, at_setting(10), kRounding);
            EXPECT_NEAR(client.bottom - b.bottom, at_setting(10), kRounding) << "the margin below the buttons";
          }
          // Centred over the preferences, across and down.
          const RECT over = driver::outer_rect(p);
          EXPECT_NEAR(outer.left - over.left, over.right - outer.right, 1);
          EXPECT_NEAR(outer.top - over.top, over.bottom - outer.bottom, 1);
          LOGFONTW lf = {};
          GetObjectW(font_of(driver::control(box, L"Edit_1")), sizeof(lf), &lf);
          EXPECT_EQ(-lf.lfHeight, MulDiv(10, 96, 72) * setting() / 96) << "Courier New 10";
          expect_captions_fit(box, {});
        }
        driver::click(driver::control(box, L"Button_2"));
        ASSERT_TRUE(driver::wait_gone(kPid, L"InputBox"));
        driver::click(driver::control(p, L"Button_5"));
        ASSERT_TRUE(driver::wait_gone(kPid, L"Prefer"));
        PostMessageW(w, WM_CLOSE, 0, 0);
      });

  run([] { OPTIONBOX(kBoxTitle, L"At C:\\Work", kChoices, 2, L"HBPX"); },
      [&] {
        HWND box = driver::wait_window(kPid, L"OPTIONBOX");
        ASSERT_TRUE(box);
        SCOPED_TRACE("OPTIONBOX");
        expect_scaled(box, option_box_layout());
        expect_captions_fit(box, {});
        driver::click(driver::control(box, L"CANCEL"));
      });

  kit::main_window_first = false;  // Ok and Cancel of the option box switch it on
  run([] { GETHMGVERSIONS(2); },
      [&] {
        HWND w = driver::wait_window(kPid, L"HMG_Ver");
        ASSERT_TRUE(w);
        {
          SCOPED_TRACE("HMG_Ver");
          // The title is centred once the window shows.
          ASSERT_TRUE(driver::wait_until([&] { return driver::text(w).front() == L' '; }));
          // The same blanks around it as at 96: the title bar scales with its text.
          const std::wstring title = kInstallationTitle;
          EXPECT_EQ(driver::text(w),
                    xpadc_with_widths(title, (676 - 70) * 1.2, width_as_at_96(title), width_as_at_96(L" "), L" "));
          expect_scaled(w, installation_layout());
          expect_captions_fit(w, {});
          // The painter keeps 6 pixels at 96 before a header's text; the
          // glyph itself begins a pixel or so into its cell, more at a
          // larger size.
          const int start = header_text_start(driver::control(w, L"Grid_1"));
          EXPECT_GE(start, margin(6)) << "the header's inset";
          EXPECT_LE(start, margin(6) + margin(1) + 1) << "the header's inset";
        }
        discovery_test::click_part(driver::control(w, L"StatusBar"), 0);
        HWND d = driver::wait_window(kPid, L"Drives");
        ASSERT_TRUE(d);
        {
          SCOPED_TRACE("Drives");
          expect_scaled(d, drives_layout(drives));
          expect_captions_fit(d, {});
        }
        PostMessageW(w, WM_CLOSE, 0, 0);
      });
}

// A font at the setting as the controls take theirs: its height at 96
// dots per inch, scaled down to whole pixels.
kit::GdiObject font_at_setting(const wchar_t* face, int points, bool bold) {
  LOGFONTW lf = {};
  lf.lfHeight = -(MulDiv(points, 96, 72) * setting() / 96);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  return kit::GdiObject(CreateFontIndirectW(&lf));
}

// The size of a tooltip of this style that shows a text in a font.
SIZE bubble_for(HWND like, HFONT font, const std::wstring& text) {
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, driver::style(like) & ~WS_VISIBLE, 0, 0, 0, 0,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, SendMessageW(like, TTM_GETMAXTIPWIDTH, 0, 0));
  std::wstring copy = text;
  TOOLINFOW ti = {};
  ti.cbSize = sizeof(ti);
  ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  ti.uId = 1;
  ti.lpszText = copy.data();
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(100, 100));
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  const RECT rc = driver::outer_rect(tip);
  DestroyWindow(tip);
  return {rc.right - rc.left, rc.bottom - rc.top};
}

// The folder label's tip is drawn in Arial 10 bold: it shows whole, in a
// balloon sized for that font, when the pointer rests on the label.
TEST_F(WindowsAtTheSetting, ATipInAFontOfItsOwnIsSizedForIt) {
  SCOPED_TRACE(std::to_string(setting()) + " dots per inch");
  NOPTIDE = 3;
  run([] { SETUP(); },
      [&] {
        HWND w = driver::wait_window(kPid, L"SetUp");
        ASSERT_TRUE(w);
        HWND label = driver::control(w, L"Label_1");
        HWND tip = kit::tooltip_window_of(label);
        ASSERT_TRUE(tip);
        EXPECT_NEAR(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), at_setting(400), kRounding);
        RECT rc;
        GetWindowRect(label, &rc);
        SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        PostMessageW(label, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
        ASSERT_TRUE(driver::wait_until([&] { return IsWindowVisible(tip) != FALSE; }, 5000)) << "no tip shown";
        const RECT shown = driver::outer_rect(tip);
        const std::wstring text = L"Click here to change it";
        const kit::GdiObject font = font_at_setting(L"Arial", 10, true);
        const SIZE need = bubble_for(tip, static_cast<HFONT>(font.get()), text);
        EXPECT_EQ(shown.right - shown.left, need.cx) << "sized for another font";
        EXPECT_EQ(shown.bottom - shown.top, need.cy) << "sized for another font";
        EXPECT_GT(shown.right - shown.left, extent(static_cast<HFONT>(font.get()), text, DT_SINGLELINE).cx);
        PostMessageW(w, WM_CLOSE, 0, 0);
      });
}

}  // namespace
