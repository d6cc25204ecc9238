// The installation window and the drive window, run by GETHMGVERSIONS on the
// test's main thread and driven from a second thread through their names.
#include <gtest/gtest.h>

#include <thread>

#include "discovery/discovery.h"
#include "discovery_fixture.h"
#include "driver/driver.h"
#include "kit/gui.h"
#include "kit/listview.h"
#include "kit/statusbar.h"
#include "kit/text.h"

namespace discovery_test {
namespace {

// The windows are created on the test's main thread, so every search is limited to this process.
const DWORD kSelf = GetCurrentProcessId();

// Runs GETHMGVERSIONS(column) here while drive() works the windows.
template <class F>
std::wstring pick_while(F&& drive, int column = 2) {
  // The driving thread starts first because GETHMGVERSIONS returns only once its window closes.
  // Joining before returning lets every check in drive finish before the caller looks at the
  // result.
  std::thread t(std::forward<F>(drive));
  std::wstring result = ostrivel::GETHMGVERSIONS(column);
  t.join();
  return result;
}

struct NamedCount {
  std::wstring name;
  int n = 0;
};

// Counts visible top-level windows whose name matches, ignoring case, and returns TRUE so the
// enumeration goes on through every window.
BOOL CALLBACK count_if_named(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<NamedCount*>(lp);
  if (IsWindowVisible(h) && kit::equal_ignoring_case(driver::name_of(h), s->name)) ++s->n;
  return TRUE;
}

int windows_named(const std::wstring& name) {
  NamedCount s{name};
  EnumWindows(count_if_named, reinterpret_cast<LPARAM>(&s));
  return s.n;
}

// Reads the cell in the given zero-based column for each row.
std::vector<std::wstring> column_of(HWND grid, int column) {
  std::vector<std::wstring> cells;
  for (int r = 0; r < driver::list_count(grid); ++r) cells.push_back(driver::list_text(grid, r, column));
  return cells;
}

// If the control has no font set, GetObjectW gets a null handle and the zeroed LOGFONTW is
// returned.
LOGFONTW font_of(HWND control) {
  LOGFONTW lf = {};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(lf), &lf);
  return lf;
}

// Some pixel of the control's top band has exactly this colour (once painted).
bool shows_colour(HWND control, COLORREF colour, int width, int height) {
  return driver::wait_until(
      [&] {
        kit::WindowDC dc(control);
        // Scanning starts at (2, 2), skipping the edge; wait_until repeats the whole scan, with
        // limit 3000, until the colour appears.
        for (int x = 2; x < width; ++x)
          for (int y = 2; y < height; ++y)
            if (GetPixel(dc.get(), x, y) == colour) return true;
        return false;
      },
      3000);
}

// The focus reported is that of the thread owning the given window, and it is null if that thread
// has none.
HWND focus_of(HWND window) {
  GUITHREADINFO gti = {};
  gti.cbSize = sizeof(gti);
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gti);
  return gti.hwndFocus;
}

class DiscoveryWindow : public Machine {
 protected:
  // Each test sets these two kit settings itself, whatever an earlier test left.
  void SetUp() override {
    kit::main_window_first = false;
    kit::set_main_release_action([] {});
  }
  // n registered copies in C:\hmgw\rNN, newest first.
  void registered_copies(int n) {
    plain_folder(L"C:\\hmgw");
    for (int k = 1; k <= n; ++k) {
      const std::wstring id = (k < 10 ? L"0" : L"") + std::to_wstring(k);
      plain_folder(L"C:\\hmgw\\r" + id);
      registered(L"!w" + id, L"HMG 3.4." + std::to_wstring(k), L"C:\\hmgw\\r" + id + L"\\", L"2017" + id + L"01");
    }
  }
};

TEST_F(DiscoveryWindow, ElevenRowsAndTheLookOfTheWindow) {
  registered_copies(11);
  const std::wstring result = pick_while([&] {
    HWND w = driver::wait_window(kSelf, L"hmg_ver");
    ASSERT_TRUE(w);
    HWND grid = driver::control(w, L"Grid_1");
    HWND bar = driver::control(w, L"StatusBar");
    ASSERT_TRUE(grid && bar);
    const RECT outer = driver::outer_rect(w);
    EXPECT_EQ(outer.right - outer.left, 676);
    EXPECT_EQ(outer.bottom - outer.top, 310);
    // The window is centred: on a 1024-pixel-wide screen the left edge is (1024 - 676) / 2 = 174.
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 676) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 310) / 2);
    EXPECT_EQ(driver::style(w) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
    EXPECT_TRUE(driver::style(w) & WS_SYSMENU);
    EXPECT_FALSE(driver::ex_style(w) & WS_EX_TOPMOST);
    const std::wstring title = driver::text(w);
    EXPECT_EQ(title.front(), L' ');
    EXPECT_NE(title.find(L"VezovadedEd - HMG installed versions"), std::wstring::npos);

    const RECT g = driver::client_rect_in_parent(grid);
    EXPECT_EQ(g.left, 10);
    EXPECT_EQ(g.top, 16);
    EXPECT_EQ(g.right - g.left, 648);
    EXPECT_EQ(g.bottom - g.top, 232);
    EXPECT_TRUE(driver::style(grid) & LVS_SHOWSELALWAYS);
    EXPECT_TRUE(driver::style(grid) & LVS_SINGLESEL);
    EXPECT_FALSE(driver::style(grid) & LVS_EDITLABELS);
    const DWORD ex = static_cast<DWORD>(SendMessageW(grid, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(ex & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT), DWORD(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
    // The sixth column has width 0 yet holds text, which is 3.411 for HMG 3.4.11 as checked below.
    const int widths[] = {140, 214, 90, 106, 94, 0};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(driver::list_column_width(grid, c), widths[c]) << c;
    EXPECT_EQ(driver::list_count(grid), 11);
    EXPECT_EQ(driver::list_selected(grid), 0);
    EXPECT_EQ(driver::list_text(grid, 0, 0), L"HMG 3.4.11");
    // The folder is shown in upper case and without the trailing backslash stored in
    // InstallLocation.
    EXPECT_EQ(driver::list_text(grid, 0, 1), L"C:\\HMGW\\R11");
    EXPECT_EQ(driver::list_text(grid, 0, 2), L"11/01/17");
    EXPECT_EQ(driver::list_text(grid, 0, 5), L"3.411");

    // Each value is a part's right edge, and the last one equals the window's outer width.
    EXPECT_EQ(kit::status_part_ends(bar), (std::vector<int>{114, 566, 676}));
    EXPECT_EQ(kit::status_text(bar, 0), L"    Drives    ");
    // The hint is padded with 11 blanks before it and 12 after it.
    EXPECT_EQ(kit::status_text(bar, 1),
              std::wstring(11, L' ') + L"[Esc] to exit or [Double-Click] to select" + std::wstring(12, L' '));
    EXPECT_EQ(kit::status_text(bar, 2), L" All Instls.  ");
    EXPECT_TRUE(kit::status_raised(bar, 0));
    EXPECT_FALSE(kit::status_raised(bar, 1));
    EXPECT_TRUE(kit::status_raised(bar, 2));
    EXPECT_EQ(kit::status_tip(bar, 0), L"Click here to include other drives");
    EXPECT_EQ(kit::status_tip(bar, 1), L"");
    EXPECT_EQ(kit::status_tip(bar, 2), L"Click here to change installation mode");

    // The headers of columns 1 to 5 in their own colours, painted.
    const kit::HeaderLook look = kit::list_header_look(grid);
    EXPECT_EQ(look.first, 0);
    EXPECT_EQ(look.last, 4);
    EXPECT_TRUE(look.font.bold);
    HWND header = reinterpret_cast<HWND>(SendMessageW(grid, LVM_GETHEADER, 0, 0));
    // Both the grey and the red must occur somewhere in the header's first 130 by 18 pixels.
    EXPECT_TRUE(shows_colour(header, RGB(212, 208, 200), 130, 18));
    EXPECT_TRUE(shows_colour(header, RGB(204, 0, 0), 130, 18));
    EXPECT_EQ(std::wstring(font_of(grid).lfFaceName), L"Arial");
    EXPECT_EQ(std::wstring(font_of(bar).lfFaceName), L"Courier New");
    EXPECT_EQ(font_of(bar).lfWeight, FW_BOLD);
    // Escape closes the window without a pick, so the call returns an empty string.
    driver::key(w, VK_ESCAPE);
  });
  EXPECT_EQ(result, L"");
  EXPECT_EQ(kit::find_window(L"HMG_Ver"), nullptr);
}

TEST_F(DiscoveryWindow, TwelveRowsAndTheFilter) {
  registered_copies(8);
  // Fields follow declaration order: version HMG 5.k, no HMG.CH, no extra includes, no hmglib, a
  // ChangeLog dated 2020010k that is visible, an IDE folder, the folder not hidden, and the stamp
  // left as now.
  for (int k = 1; k <= 4; ++k)
    folder({L"C:\\HMG_u" + std::to_wstring(k),
            "HMG 5." + std::to_string(k),
            {},
            {},
            {},
            20200100u + static_cast<unsigned>(k),
            true,
            false,
            true,
            false,
            0});
  const std::wstring result = pick_while([&] {
    HWND w = driver::wait_window(kSelf, L"HMG_Ver");
    ASSERT_TRUE(w);
    HWND grid = driver::control(w, L"Grid_1");
    HWND bar = driver::control(w, L"StatusBar");
    const RECT outer = driver::outer_rect(w);
    // With twelve rows (eight registered plus four folders found by scanning C:), the window, the
    // grid and each status-part edge are 18 pixels wider than with eleven rows: 676 becomes 694
    // and 648 becomes 666.
    EXPECT_EQ(outer.right - outer.left, 694);
    EXPECT_EQ(driver::client_rect_in_parent(grid).right - driver::client_rect_in_parent(grid).left, 666);
    EXPECT_EQ(kit::status_part_ends(bar), (std::vector<int>{132, 584, 694}));
    EXPECT_EQ(driver::list_count(grid), 12);
    const struct {
      const wchar_t* caption;
      int rows;
      const wchar_t* kind;  // every row's column 4 (null: both kinds)
    } steps[] = {{L"  Registered  ", 8, L"Registered"},
                 {L" UnRegistered ", 4, L"UnRegistered"},
                 {L" All Instls.  ", 12, nullptr}};
    // Each click on part 2 moves the filter from All to Registered, to UnRegistered and back to
    // All, giving 8, 4 and 12 rows. Every change reselects row 0, and column 3 holds each row's
    // kind.
    for (const auto& s : steps) {
      click_part(bar, 2);
      EXPECT_TRUE(driver::wait_until([&] { return kit::status_text(bar, 2) == s.caption; })) << s.caption;
      EXPECT_EQ(driver::list_count(grid), s.rows);
      EXPECT_EQ(driver::list_selected(grid), 0);
      EXPECT_TRUE(kit::status_raised(bar, 2));
      if (s.kind) {
        for (const auto& k : column_of(grid, 3)) EXPECT_EQ(k, s.kind);
      }
    }
    // Closing from the system menu also returns an empty string.
    PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
  });
  EXPECT_EQ(result, L"");
}

TEST_F(DiscoveryWindow, PicksReturnTheFolderAsTheTableHoldsIt) {
  registered_copies(2);  // rows 2 and 3: C:\HMGW\R02, C:\HMGW\R01
  // Dated 2030, it is newer than both registered copies, so it takes row 0 and is returned in its
  // own letter case.
  folder({L"C:\\HMG_Pick", "HMG 3.4.4", {}, {}, {}, 20300101, true, false, true, false, 0});  // row 1
  enum How { kDoubleClickRow2, kEnterAfterDown, kEnter, kDoubleClickNowhere };
  // The column argument chooses what comes back: 2 gives the folder and 1 gives the name.
  // Double-clicking item 1 returns R02, Enter with no move returns row 0, Down then Enter returns
  // row 1's name HMG 3.4.2, and a double click below the rows returns nothing.
  const struct {
    How how;
    int column;
    const wchar_t* result;
  } cases[] = {
      {kDoubleClickRow2, 2, L"C:\\HMGW\\R02"},
      {kEnter, 2, L"C:\\HMG_Pick"},
      {kEnterAfterDown, 1, L"HMG 3.4.2"},
      {kDoubleClickNowhere, 2, L""},
  };
  for (const auto& c : cases) {
    const std::wstring result = pick_while(
        [&] {
          HWND w = driver::wait_window(kSelf, L"HMG_Ver");
          ASSERT_TRUE(w);
          HWND grid = driver::control(w, L"Grid_1");
          // Keys are sent only once the grid has focus, so that Down or Enter cannot arrive before
          // the grid takes it.
          ASSERT_TRUE(driver::wait_until([&] { return focus_of(w) == grid; }));
          if (c.how == kDoubleClickRow2 || c.how == kDoubleClickNowhere) {
            RECT rc = {};
            // LVM_GETITEMRECT reads the wanted portion from rc.left, so it is set before the call;
            // item 1 is the second row.
            rc.left = LVIR_BOUNDS;
            SendMessageW(grid, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
            // A y of 200 lies inside the grid but below its three rows.
            const int y = c.how == kDoubleClickRow2 ? (rc.top + rc.bottom) / 2 : 200;
            driver::double_click(grid, 60, y);
          } else {
            if (c.how == kEnterAfterDown) {
              driver::key(w, VK_DOWN);
              ASSERT_TRUE(driver::wait_until([&] { return driver::list_selected(grid) == 1; }));
            }
            driver::key(w, VK_RETURN);
          }
        },
        c.column);
    EXPECT_EQ(result, c.result) << c.how;
    // Each case opens a fresh window and leaves it closed.
    EXPECT_EQ(kit::find_window(L"HMG_Ver"), nullptr);
  }
}

// A window of the test that, asked from the driver thread, makes a second
// window-path call on the main thread while the first window is open.
struct SecondCall {
  HWND hwnd = nullptr;
  // The result starts as "not called", so an empty string proves that the handler ran.
  std::wstring result = L"not called";
  // WM_APP runs a second GETHMGVERSIONS on the thread that owns this window. A SendMessageW from
  // the driver thread is handled only while that thread pumps messages, which here happens inside
  // the first call.
  static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP) {
      auto* self = reinterpret_cast<SecondCall*>(GetWindowLongPtrW(h, GWLP_USERDATA));
      self->result = ostrivel::GETHMGVERSIONS(2);
      return 0;
    }
    return DefWindowProcW(h, m, wp, lp);
  }
  SecondCall() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DiscoverySecondCall";
    RegisterClassW(&wc);
    // HWND_MESSAGE makes a message-only window, which EnumWindows does not list, so windows_named
    // never counts it.
    hwnd = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    // The handler finds this object through GWLP_USERDATA.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~SecondCall() { DestroyWindow(hwnd); }
};

TEST_F(DiscoveryWindow, OneInstallationWindowAndOneDriveWindowAtATime) {
  registered_copies(2);
  // It is built on the main thread, so its handler runs there too.
  SecondCall second;
  const std::wstring result = pick_while([&] {
    HWND w = driver::wait_window(kSelf, L"HMG_Ver");
    ASSERT_TRUE(w);
    // SendMessageW returns only after the second call has finished, which must give an empty
    // string and leave just one installation window.
    SendMessageW(second.hwnd, WM_APP, 0, 0);
    EXPECT_EQ(second.result, L"");
    EXPECT_EQ(windows_named(L"HMG_Ver"), 1);
    HWND bar = driver::control(w, L"StatusBar");
    click_part(bar, 0);
    ASSERT_TRUE(driver::wait_window(kSelf, L"Drives"));
    // A second click while the drive window is open must not add another, and part 2 must still
    // cycle the filter.
    click_part(bar, 0);
    click_part(bar, 2);  // the installation window stays usable
    EXPECT_TRUE(driver::wait_until([&] { return kit::status_text(bar, 2) == L"  Registered  "; }));
    EXPECT_EQ(windows_named(L"Drives"), 1);
    // Released with the drive window still open: both go, nothing is refilled.
    PostMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(driver::wait_gone(kSelf, L"Drives"));
  });
  EXPECT_EQ(result, L"");
  EXPECT_EQ(kit::find_window(L"Drives"), nullptr);
  EXPECT_EQ(kit::find_window(L"HMG_Ver"), nullptr);
}

TEST_F(DiscoveryWindow, DriveWindowRescansTheTickedDrives) {
  // Drive bits 2 and 3 are C: and D:, and the checkboxes and rescans below assume that no other
  // drive exists.
  ASSERT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 3)) << "the group runs with C: and D: only";
  registered_copies(1);
  folder({L"C:\\HMG_onc", "HMG 3.4.4", {}, {}, {}, 20200101, true, false, true, false, 0});
  folder({L"D:\\HMG_ond", "HMG 3.4.3", {}, {}, {}, 20210101, true, false, true, false, 0});
  const std::wstring result = pick_while([&] {
    HWND w = driver::wait_window(kSelf, L"HMG_Ver");
    ASSERT_TRUE(w);
    HWND grid = driver::control(w, L"Grid_1");
    HWND bar = driver::control(w, L"StatusBar");
    // Only C: is ticked at first, so the newer D:\HMG_ond is missing and C:\HMG_onc leads.
    EXPECT_EQ(column_of(grid, 1), (std::vector<std::wstring>{L"C:\\HMG_onc", L"C:\\HMGW\\R01"}));
    click_part(bar, 2);
    // Two clicks take the filter from All to Registered and then to UnRegistered.
    click_part(bar, 2);  // UnRegistered
    ASSERT_TRUE(driver::wait_until([&] { return kit::status_text(bar, 2) == L" UnRegistered "; }));

    click_part(bar, 0);
    HWND d = driver::wait_window(kSelf, L"Drives");
    ASSERT_TRUE(d);
    const RECT outer = driver::outer_rect(d);
    EXPECT_EQ(outer.right - outer.left, 110);
    EXPECT_EQ(outer.bottom - outer.top, 180);
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 110) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 180) / 2);
    EXPECT_TRUE(driver::ex_style(d) & WS_EX_TOPMOST);
    EXPECT_FALSE(driver::style(d) & WS_SYSMENU);
    EXPECT_TRUE(driver::style(d) & WS_THICKFRAME);
    EXPECT_EQ(driver::text(d), L"Drives");
    // There is one checkbox per drive; the second name is written in lower case and is found all
    // the same.
    HWND c1 = driver::control(d, L"Check_01"), c2 = driver::control(d, L"check_02");
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(driver::control(d, L"Check_03"), nullptr);
    EXPECT_EQ(driver::text(c1), L"C: ");
    EXPECT_EQ(driver::text(c2), L"D: ");
    EXPECT_TRUE(driver::is_checked(c1));
    EXPECT_FALSE(driver::is_checked(c2));
    EXPECT_TRUE(driver::style(c1) & BS_LEFTTEXT);
    EXPECT_EQ(driver::client_rect_in_parent(c2).top, 60);
    EXPECT_EQ(driver::client_rect_in_parent(c2).left, 36);
    HWND frame = driver::control(d, L"Frame_1");
    const RECT f = driver::client_rect_in_parent(frame);
    EXPECT_EQ(f.top, 10);
    EXPECT_EQ(f.left, 16);
    EXPECT_EQ(f.right - f.left, 76);
    EXPECT_EQ(f.bottom - f.top, 86);
    EXPECT_EQ(driver::text(frame), L"Search in");
    EXPECT_EQ(font_of(frame).lfWeight, FW_BOLD);
    EXPECT_TRUE(shows_colour(frame, RGB(0, 0, 255), 70, 16));
    HWND ok = driver::control(d, L"Button_1");
    EXPECT_EQ(driver::client_rect_in_parent(ok).top, 106);
    EXPECT_EQ(driver::client_rect_in_parent(ok).left, 30);
    EXPECT_EQ(driver::text(ok), L"&Ok");

    // This unticks C:, ticks D: and confirms; waiting for both states keeps Ok from being clicked
    // before the ticks land.
    driver::click(c1);
    driver::click(c2);
    ASSERT_TRUE(driver::wait_until([&] { return !driver::is_checked(c1) && driver::is_checked(c2); }));
    driver::click(ok);
    ASSERT_TRUE(driver::wait_gone(kSelf, L"Drives"));
    // D: alone, the filter kept.
    EXPECT_EQ(column_of(grid, 1), (std::vector<std::wstring>{L"D:\\HMG_ond"}));
    EXPECT_EQ(kit::status_text(bar, 2), L" UnRegistered ");
    EXPECT_EQ(driver::list_selected(grid), 0);
    EXPECT_TRUE(driver::wait_until([&] { return focus_of(w) == grid; }));
    click_part(bar, 2);
    // Back on All, the table holds D:\HMG_ond plus the registered R01, two rows.
    EXPECT_TRUE(driver::wait_until([&] { return driver::list_count(grid) == 2; }));

    // Opened again: the selection left by the rescan (D: alone).
    click_part(bar, 0);
    d = driver::wait_window(kSelf, L"Drives");
    ASSERT_TRUE(d);
    EXPECT_FALSE(driver::is_checked(driver::control(d, L"Check_01")));
    EXPECT_TRUE(driver::is_checked(driver::control(d, L"Check_02")));
    // Escape closes the drive window without a rescan, so the row count stays 2.
    driver::key(d, VK_ESCAPE);
    ASSERT_TRUE(driver::wait_gone(kSelf, L"Drives"));
    EXPECT_EQ(driver::list_count(grid), 2);
    // A double click below the two rows ends the call with an empty result.
    driver::double_click(grid, 60, 200);
  });
  EXPECT_EQ(result, L"");
}

TEST_F(DiscoveryWindow, NoDriveTickedAsksTheQuestion) {
  registered_copies(1);
  folder({L"C:\\HMG_q", "HMG 3.4.4", {}, {}, {}, 20200101, true, false, true, false, 0});
  const std::wstring result = pick_while([&] {
    HWND w = driver::wait_window(kSelf, L"HMG_Ver");
    ASSERT_TRUE(w);
    HWND grid = driver::control(w, L"Grid_1");
    click_part(driver::control(w, L"StatusBar"), 0);
    HWND d = driver::wait_window(kSelf, L"Drives");
    ASSERT_TRUE(d);
    HWND c1 = driver::control(d, L"Check_01");
    // With the only ticked drive unticked, Ok asks a yes/no question. Yes returns focus to the
    // first checkbox and keeps the drive window, while No closes it and leaves the table as it
    // was.
    driver::click(c1);
    ASSERT_TRUE(driver::wait_until([&] { return !driver::is_checked(c1); }));
    for (int answer : {IDYES, IDNO}) {
      driver::click(driver::control(d, L"Button_1"));
      auto box = driver::wait_message_box(kSelf);
      ASSERT_TRUE(box);
      EXPECT_EQ(box->title, L"Attention");
      EXPECT_EQ(box->text, L"At least you must select a unit.\r\n\r\nBack to the drives selection?");
      EXPECT_TRUE(box->yes_no);
      EXPECT_TRUE(box->system_modal);
      driver::answer(*box, answer);
      if (answer == IDYES) {
        EXPECT_TRUE(driver::wait_until([&] { return focus_of(d) == c1; }));
        EXPECT_TRUE(kit::is_alive(d));
      }
    }
    EXPECT_TRUE(driver::wait_gone(kSelf, L"Drives"));
    EXPECT_EQ(column_of(grid, 1), (std::vector<std::wstring>{L"C:\\HMG_q", L"C:\\HMGW\\R01"}));
    driver::key(w, VK_ESCAPE);
  });
  EXPECT_EQ(result, L"");
}

TEST_F(DiscoveryWindow, AnEmptyTableStillFilters) {
  // With no entries and no folders the grid is empty, yet a click still cycles the filter, and
  // Enter on the empty grid returns an empty string.
  const std::wstring result = pick_while([&] {
    HWND w = driver::wait_window(kSelf, L"HMG_Ver");
    ASSERT_TRUE(w);
    HWND grid = driver::control(w, L"Grid_1");
    HWND bar = driver::control(w, L"StatusBar");
    EXPECT_EQ(driver::list_count(grid), 0);
    click_part(bar, 2);
    EXPECT_TRUE(driver::wait_until([&] { return kit::status_text(bar, 2) == L"  Registered  "; }));
    ASSERT_TRUE(driver::wait_until([&] { return focus_of(w) == grid; }));
    driver::key(w, VK_RETURN);
  });
  EXPECT_EQ(result, L"");
}

}  // namespace
}  // namespace discovery_test
