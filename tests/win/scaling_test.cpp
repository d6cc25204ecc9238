// Every window of the system at the display scaling this run has: one
// group each at 96, 120, 144 and 192 dots per inch. Each window and each of its
// controls is its 96-DPI layout scaled by the setting over 96, and each
// caption that fits its control at 96 fits at the setting too, measured in
// the font the control draws with.
#include <gtest/gtest.h>

#include <functional>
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

void expect_scaled(HWND window, const Layout& layout) {
  const RECT outer = driver::outer_rect(window);
  EXPECT_NEAR(outer.right - outer.left, at_setting(layout.width), kRounding) << "window width";
  EXPECT_NEAR(outer.bottom - outer.top, at_setting(layout.height), kRounding) << "window height";
  EXPECT_EQ(named_children(window).size(), layout.controls.size()) << "controls not in the layout";
  for (const Want& want : layout.controls) {
    SCOPED_TRACE(kit::narrow(want.name) + " " + std::to_string(want.option));
    HWND c = driver::control(window, want.name, want.option);
    ASSERT_TRUE(c);
    if (want.box.width < 0) continue;
    const RECT rc = driver::client_rect_in_parent(c);
    EXPECT_NEAR(rc.left, at_setting(want.box.left), kRounding);
    EXPECT_NEAR(rc.top, at_setting(want.box.top), kRounding);
    EXPECT_NEAR(rc.right - rc.left, at_setting(want.box.width), kRounding);
    EXPECT_NEAR(rc.bottom - rc.top, at_setting(want.box.height), kRounding);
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
  std::wstring control;
  std::string what;
  SIZE need, room;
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
        out.push_back({name, what, extent(font_of(c), text, DT_SINGLELINE), {rc.right - margin(16), rc.bottom}});
      } else if (kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON) {
        // A centred caption keeps clear of the box on both sides.
        const int room = rc.right - ((style & BS_CENTER) == BS_CENTER ? 2 * margin(18) : check_mark);
        const UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
        out.push_back({name, what, extent(font_of(c), text, format, room), {room, rc.bottom}});
      } else {
        out.push_back({name, what, extent(font_of(c), text, DT_SINGLELINE), {rc.right - margin(6), rc.bottom}});
      }
    } else if (lstrcmpiW(cls, WC_STATICW) == 0 && !text.empty()) {
      const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
      out.push_back({name, what, extent(font_of(c), text, DT_WORDBREAK | prefix, rc.right), {rc.right, rc.bottom}});
    } else if (lstrcmpiW(cls, STATUSCLASSNAMEW) == 0) {
      const std::vector<int> ends = kit::status_part_ends(c);
      for (size_t k = 0; k < ends.size(); ++k) {
        const int room = ends[k] - (k ? ends[k - 1] : 0) - margin(6);
        const std::wstring part = right_trimmed(kit::status_text(c, static_cast<int>(k)));
        out.push_back({name, kit::narrow(L"StatusBar part \"" + part + L"\""),
                       extent(font_of(c), part, DT_SINGLELINE | DT_NOPREFIX),
                       {room, rc.bottom}});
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
        out.push_back({name, kit::narrow(L"Grid_1 header \"" + std::wstring(header) + L"\""),
                       extent(font, header, DT_SINGLELINE | DT_NOPREFIX),
                       {room, rc.bottom}});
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
  out.push_back({L"title", kit::narrow(L"title \"" + title + L"\""),
                 extent(static_cast<HFONT>(caption_font.get()), title, DT_SINGLELINE | DT_NOPREFIX),
                 {room, metrics.iCaptionHeight}});
  return out;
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
  const int x0 = ((w + 50) - (210 + 4)) / 2;  // a frame of 4 pixels at 96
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
  Layout setup{306, 422, setup_test::kSetupControls, {}, {}};
  Layout prefer{326, 350, setup_test::kPreferControls, {}, {}};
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
          // "Code page:" in Arial 11 is some 76 pixels wide: it wraps, and
          // its 18 pixels show the first line only.
          expect_captions_fit(p, {L"Label_2"});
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
          EXPECT_NEAR(edit.left, client.right - edit.right, kRounding) << "the edit field is centred";
          for (const wchar_t* button : {L"Button_1", L"Button_2"}) {
            const RECT b = driver::client_rect_in_parent(driver::control(box, button));
            EXPECT_NEAR(b.right - b.left, at_setting(100), kRounding);
            EXPECT_NEAR(b.bottom - b.top, at_setting(28), kRounding);
            EXPECT_GT(b.top, edit.bottom);
            EXPECT_LE(b.bottom, client.bottom);
          }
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

}  // namespace
