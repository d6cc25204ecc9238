// The windows that grow with what they list, on the screens users have:
// 1366 x 768 at 125 % and 1920 x 1080 at 150 % (one group each). Where a
// window's layout would be taller than the work area it keeps within it,
// its buttons in view, and every choice can still be reached and picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "discovery/discovery.h"
#include "discovery_fixture.h"
#include "driver/driver.h"
#include "kit/gui.h"
#include "kit/text.h"
#include "launcher/optionbox.h"

namespace {

using namespace ostrivel;

const DWORD kPid = GetCurrentProcessId();

RECT work_area() {
  RECT work = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// The screen rectangle of a window's client area, or of a control.
RECT client_on_screen(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

bool inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string text_of(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// A control a mouse can reach: wholly inside its window's client area, the
// work area, and the visible part of every window between them.
void expect_reachable(HWND control, const char* what) {
  const RECT rc = driver::outer_rect(control);
  EXPECT_TRUE(inside(driver::outer_rect(GetAncestor(control, GA_ROOT)), work_area()))
      << what << ": its window leaves the work area";
  for (HWND up = GetParent(control); up; up = GetParent(up))
    EXPECT_TRUE(inside(rc, client_on_screen(up)))
        << what << " at " << text_of(rc) << " is cut off by " << kit::narrow(driver::name_of(up)) << " "
        << text_of(client_on_screen(up));
}

class WindowsOnAScreen : public discovery_test::Machine {
 protected:
  void SetUp() override {
    kit::main_window_first = false;
    kit::set_main_release_action([] {});
  }
};

// The option box of a missing project C:\New\demo.hbp whose folder holds
// programs prog01.prg ... with a main function each.
std::vector<std::wstring> creation_choices(int programs) {
  std::vector<std::wstring> choices;
  for (int k = 1; k <= programs; ++k)
    choices.push_back(L"Create new project \"demo\" with existed -> prog" + std::wstring(k < 10 ? L"0" : L"") +
                      std::to_wstring(k) + L".prg");
  choices.push_back(L"Create new project \"demo\" with new -> Main.prg");
  choices.push_back(L"Create new project \"demo\" with new -> demo.prg");
  return choices;
}

TEST_F(WindowsOnAScreen, TheOptionBoxKeepsItsButtonsAndEveryChoiceInReach) {
  // 17 and 20 programs are the folders that do not fit at 100 % beside
  // these screens' scaling; 40 make the choices scroll on either.
  for (const int programs : {17, 20, 40}) {
    SCOPED_TRACE(std::to_string(programs) + " programs");
    const std::vector<std::wstring> choices = creation_choices(programs);
    const int n = static_cast<int>(choices.size());
    int result = -1;
    std::thread t([&] {
      HWND box = driver::wait_window(kPid, L"OPTIONBOX");
      ASSERT_TRUE(box);
      for (const wchar_t* button : {L"OK", L"CANCEL"})
        expect_reachable(driver::control(box, button), kit::narrow(button).c_str());
      const std::vector<HWND> options = driver::controls(box, L"Radio_1");
      ASSERT_EQ(options.size(), static_cast<size_t>(n));
      // The focus on a choice, and the box done with what follows from it.
      const auto focus_on = [&](HWND option) {
        return driver::wait_until([&] { return driver::focus(box) == option; }) &&
               SendMessageW(box, WM_NULL, 0, 0) == 0;
      };
      // The last choice is preselected and has the focus: it is in view.
      ASSERT_TRUE(focus_on(options.back()));
      expect_reachable(options.back(), "the last choice");
      // Up to the first by keyboard: each choice comes into view as it
      // gets the focus.
      for (int k = n - 1; k >= 1; --k) {
        driver::key(box, VK_UP);
        ASSERT_TRUE(focus_on(options[k - 1])) << "choice " << k << " not reached";
      }
      expect_reachable(options.front(), "the first choice");
      HWND pane = GetParent(options.back());
      if (pane != box) {
        // The scroll bar's arrows and page areas, and the mouse wheel over
        // a choice (which hands it to the pane), each as far as it goes.
        RECT view;
        GetClientRect(pane, &view);
        const int line = MulDiv(25, kit::dpi(), 96);
        UINT wheel_lines = 3;
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &wheel_lines, 0);
        struct Scroll {
          const char* what;
          UINT msg;
          WPARAM wp;
          HWND to;
          int by;
        };
        const Scroll scrolls[] = {
            {"a line down", WM_VSCROLL, SB_LINEDOWN, pane, line},
            {"a page down", WM_VSCROLL, SB_PAGEDOWN, pane, view.bottom},
            {"a line up", WM_VSCROLL, SB_LINEUP, pane, -line},
            {"the wheel, a notch down", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), options.front(),
             line * static_cast<int>(wheel_lines)},
        };
        // The content: the choices 25 apart, with 4 pixels above the first and below the last.
        const int range = MulDiv(25 * n + 11, kit::dpi(), 96) - view.bottom;
        for (const Scroll& scroll : scrolls) {
          const int before = kit::scroll_position(pane);
          SendMessageW(scroll.to, scroll.msg, scroll.wp, 0);
          EXPECT_NEAR(kit::scroll_position(pane), std::clamp(before + scroll.by, 0, range), 1) << scroll.what;
        }
        // Back down with the scroll bar, as a mouse would, and picked there.
        SendMessageW(pane, WM_VSCROLL, SB_BOTTOM, 0);
      }
      expect_reachable(options.back(), "the last choice, scrolled to");
      driver::click(options.back());
      ASSERT_TRUE(driver::wait_until([&] { return driver::is_checked(options.back()); }));
      // Tab leaves the choices for Ok, as in the box that fits.
      driver::key(box, VK_TAB);
      EXPECT_TRUE(focus_on(driver::control(box, L"OK")));
      driver::click(driver::control(box, L"OK"));
      driver::wait_gone(kPid, L"OPTIONBOX");
    });
    result = OPTIONBOX(L"Project \"demo.hbp\" not found", L"At C:\\New", choices, n, L"HBPX");
    t.join();
    EXPECT_EQ(result, n);
  }
}

TEST_F(WindowsOnAScreen, TheDriveWindowKeepsOkAndEveryDriveInReach) {
  const DWORD drives = GetLogicalDrives();
  ASSERT_EQ(__builtin_popcount(drives), 18) << "the group runs with C: to T:";
  folder({L"T:\\HMG_ont", "HMG 3.4.4", {}, {}, {}, 20200101, true, false, true, false, 0});
  std::thread t([&] {
    HWND w = driver::wait_window(kPid, L"HMG_Ver");
    ASSERT_TRUE(w);
    HWND grid = driver::control(w, L"Grid_1");
    EXPECT_EQ(driver::list_count(grid), 0);
    discovery_test::click_part(driver::control(w, L"StatusBar"), 0);
    HWND d = driver::wait_window(kPid, L"Drives");
    ASSERT_TRUE(d);
    HWND ok = driver::control(d, L"Button_1");
    expect_reachable(ok, "Ok");
    for (int k = 1; k <= 18; ++k) {
      HWND box = driver::control(d, L"Check_" + std::wstring(k < 10 ? L"0" : L"") + std::to_wstring(k));
      ASSERT_TRUE(box) << k;
      expect_reachable(box, ("drive " + std::to_string(k)).c_str());
      EXPECT_TRUE(inside(driver::outer_rect(box), driver::outer_rect(driver::control(d, L"Frame_1"))))
          << "drive " << k << " outside its frame";
    }
    // The last drive, T:, ticked and scanned.
    HWND last = driver::control(d, L"Check_18");
    EXPECT_EQ(driver::text(last), L"T: ");
    driver::click(last);
    ASSERT_TRUE(driver::wait_until([&] { return driver::is_checked(last); }));
    driver::click(ok);
    ASSERT_TRUE(driver::wait_gone(kPid, L"Drives"));
    EXPECT_TRUE(driver::wait_until([&] { return driver::list_count(grid) == 1; })) << "T: was not scanned";
    EXPECT_EQ(driver::list_text(grid, 0, 1), L"T:\\HMG_ont");
    PostMessageW(w, WM_CLOSE, 0, 0);
  });
  GETHMGVERSIONS(2);
  t.join();
}

}  // namespace
