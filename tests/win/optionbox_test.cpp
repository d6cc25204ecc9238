// The option box in-process, driven from a second thread through its names.
#include "launcher/optionbox.h"

#include <gtest/gtest.h>

#include <thread>

#include "driver/driver.h"
#include "kit/gui.h"

namespace {

using ostrivel::OPTIONBOX;

// Each test starts with kit::main_window_first set and ends with it cleared; the tests expect
// OPTIONBOX to clear it while the box is open and set it again once the box closes.
class OptionBox : public ::testing::Test {
 protected:
  void SetUp() override { kit::main_window_first = true; }
  void TearDown() override { kit::main_window_first = false; }

  // Opens the box on this thread while `drive` works it from another one.
  int run(const std::vector<std::wstring>& choices, std::optional<int> preselected,
          const std::function<void(HWND)>& drive, const std::wstring& title = L"Project \"demo.hbp\" not found") {
    // The lambda captures by reference, which is sound because t.join() runs before run returns.
    // The thread finds the box by its window name within this process.
    std::thread t([&] {
      HWND box = driver::wait_window(GetCurrentProcessId(), L"optionbox");
      // With no box found the driver only records the failure; nothing is posted to a box that was
      // never seen.
      if (!box) {
        ADD_FAILURE() << "no option box";
        return;
      }
      drive(box);
      // A failed expectation must not leave the box waiting for ever.
      if (!driver::wait_gone(GetCurrentProcessId(), L"optionbox", 3000)) PostMessageW(box, WM_CLOSE, 0, 0);
    });
    // OPTIONBOX blocks this thread until the box closes. The message becomes the frame's caption,
    // and "HBPX" names the icon the box looks for. Joining afterwards means every expectation the
    // driver made is in before the result is returned.
    const int result = OPTIONBOX(title, L"At C:\\Work", choices, preselected, L"HBPX");
    t.join();
    return result;
  }
};

// Three choices shared by the tests that do not vary the list.
const std::vector<std::wstring> kThree = {L"one", L"two", L"three"};

// Returns the width in pixels of `text` as measured in the device context kit::WindowDC gives for
// no window. Expected widths below are computed this way.
int text_width(const std::wstring& text) {
  kit::WindowDC dc(nullptr);
  SIZE size = {};
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The keyboard focus of the window's thread (GetFocus sees only our own).
HWND focus_of(HWND window) {
  // cbSize must hold the struct's size, or GetGUIThreadInfo fails and nullptr is returned.
  GUITHREADINFO gti = {};
  gti.cbSize = sizeof(gti);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gti) ? gti.hwndFocus : nullptr;
}

// The cases follow height = 110 + 30n, frame height = 26 + 30n and button row = 50 + 30n for n
// choices. For example, n = 2 gives 170, 86 and 110. Each radio's top is 30 + 25(k - 1).
TEST_F(OptionBox, GeometryFollowsTheNumberOfChoices) {
  struct Case {
    std::vector<std::wstring> choices;
    int height, frame_h, buttons_row;
  };
  const Case cases[] = {
      {{L"one"}, 140, 56, 80},
      {{L"one", L"two"}, 170, 86, 110},
      {{L"one", L"two", L"three", L"four"}, 230, 146, 170},
  };
  // Buttons start where a span of 210 plus the sizing frame width is centred in the 260-pixel box;
  // a frame width of 4 would give (260 - 214) / 2 = 23.
  const int x0 = (260 - (210 + GetSystemMetrics(SM_CXFRAME))) / 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choices.size());
    const int n = static_cast<int>(c.choices.size());
    // Preselecting n checks the last radio, so pressing Ok must return n.
    int result = run(c.choices, n, [&](HWND box) {
      RECT rc = driver::outer_rect(box);
      EXPECT_EQ(rc.right - rc.left, 260);
      EXPECT_EQ(rc.bottom - rc.top, c.height);
      RECT work;
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      // The box is centred in the work area, not the whole screen, with integer division rounding
      // down.
      EXPECT_EQ(rc.left, work.left + (work.right - work.left - 260) / 2);
      EXPECT_EQ(rc.top, work.top + (work.bottom - work.top - c.height) / 2);

      RECT frame = driver::client_rect_in_parent(driver::control(box, L"Frame_1"));
      EXPECT_EQ(frame.left, 10);
      EXPECT_EQ(frame.top, 4);
      EXPECT_EQ(frame.right - frame.left, 236);
      EXPECT_EQ(frame.bottom - frame.top, c.frame_h);
      EXPECT_EQ(driver::text(driver::control(box, L"Frame_1")), L"At C:\\Work");

      ASSERT_EQ(static_cast<int>(driver::controls(box, L"Radio_1").size()), n);
      for (int k = 1; k <= n; ++k) {
        HWND option = driver::control(box, L"Radio_1", k);
        RECT o = driver::client_rect_in_parent(option);
        EXPECT_EQ(o.top, 30 + 25 * (k - 1));
        EXPECT_EQ(o.left, 26);
        EXPECT_EQ(o.right - o.left, 210);
        EXPECT_EQ(o.bottom - o.top, 28);
        EXPECT_EQ(driver::text(option), c.choices[k - 1]);
        EXPECT_EQ(driver::style(option) & BS_TYPEMASK, static_cast<DWORD>(BS_AUTORADIOBUTTON));
        EXPECT_EQ(driver::is_checked(option), k == n);
      }
      // Only the first radio is checked for WS_GROUP, the style that starts the group the arrow
      // keys move within.
      EXPECT_TRUE(driver::style(driver::control(box, L"Radio_1", 1)) & WS_GROUP);

      HWND ok = driver::control(box, L"OK"), cancel = driver::control(box, L"CANCEL");
      RECT b1 = driver::client_rect_in_parent(ok), b2 = driver::client_rect_in_parent(cancel);
      EXPECT_EQ(b1.top, c.buttons_row);
      EXPECT_EQ(b2.top, c.buttons_row);
      EXPECT_EQ(b1.left, x0);
      EXPECT_EQ(b2.left, x0 + 110);
      EXPECT_EQ(b1.right - b1.left, 100);
      EXPECT_EQ(b2.bottom - b2.top, 28);
      EXPECT_EQ(driver::text(ok), L"Ok");
      EXPECT_EQ(driver::text(cancel), L"Cancel");
      driver::click(ok);
    });
    EXPECT_EQ(result, n);
  }
}

// The box is W + 50 wide and the frame W + 26, where W is the wider of the title's width minus 70
// and the widest choice. Case one keeps W at the title's value; case two makes W the width of 80 M
// characters.
TEST_F(OptionBox, LongTitleAndLongChoiceWidenTheBox) {
  // A title measuring over 280 pixels sets W to its width minus 70; a wider choice wins over it.
  const std::wstring title(60, L'W');
  const int title_w = text_width(title) - 70;
  ASSERT_GT(title_w, 210);
  EXPECT_EQ(ostrivel::TITLELEN(title), title_w);
  struct Case {
    std::wstring choice;
    int w;
  };
  const Case cases[] = {{L"short", title_w}, {std::wstring(80, L'M'), text_width(std::wstring(80, L'M'))}};
  for (const auto& c : cases) {
    // Ensures each case's expected width is not below the title's, so the case really tests "the
    // wider wins".
    ASSERT_GE(c.w, title_w);
    run(
        {L"a", c.choice}, 2,
        [&](HWND box) {
          RECT rc = driver::outer_rect(box);
          EXPECT_EQ(rc.right - rc.left, c.w + 50);
          RECT frame = driver::client_rect_in_parent(driver::control(box, L"Frame_1"));
          EXPECT_EQ(frame.right - frame.left, c.w + 26);
          RECT o = driver::client_rect_in_parent(driver::control(box, L"Radio_1", 2));
          EXPECT_EQ(o.right - o.left, c.w);
          RECT b = driver::client_rect_in_parent(driver::control(box, L"OK"));
          // The Ok button's left edge uses the same centring as the 260-pixel layout, applied to
          // the widened box.
          EXPECT_EQ(b.left, ((c.w + 50) - (210 + GetSystemMetrics(SM_CXFRAME))) / 2);
          driver::click(driver::control(box, L"CANCEL"));
        },
        title);
  }
}

// An empty title measures 0, so TITLELEN gives -70. No items give 0, and otherwise the widest
// item's width counts.
TEST_F(OptionBox, WidthsAreMeasuredOverUtf16Characters) {
  EXPECT_EQ(ostrivel::GETMINWIDTH(nullptr, L"\u00E9"), text_width(L"\u00E9"));
  EXPECT_EQ(ostrivel::TITLELEN(L""), -70);
  EXPECT_EQ(ostrivel::ITEMSMAXLEN({}), 0);
  EXPECT_EQ(ostrivel::ITEMSMAXLEN({L"ab", L"abcdef", L"abc"}), text_width(L"abcdef"));
}

TEST_F(OptionBox, WindowIsTopmostFixedWithItsCloseBoxGreyed) {
  int result = run(kThree, 3, [&](HWND box) {
    EXPECT_EQ(driver::text(box), L"Project \"demo.hbp\" not found");
    EXPECT_TRUE(driver::ex_style(box) & WS_EX_TOPMOST);
    const DWORD style = driver::style(box);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    // No icon HBPX in the executable: the standard application icon.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(box, WM_GETICON, ICON_BIG, 0)), LoadIconW(nullptr, IDI_APPLICATION));
    // A class brush of a system colour index plus one is the Win32 way of asking for that colour's
    // background.
    EXPECT_EQ(GetClassLongPtrW(box, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    // The frame's caption is drawn in blue.
    HDC dc = CreateCompatibleDC(nullptr);
    // SendMessageW from the driver thread waits while the box's thread handles the message. The
    // handler sets the text colour in this memory DC, which is read back afterwards.
    SendMessageW(box, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(driver::control(box, L"Frame_1")));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 255));
    DeleteDC(dc);
    // While the box is open the flag must be off.
    EXPECT_FALSE(kit::main_window_first);
    driver::click(driver::control(box, L"OK"));
  });
  EXPECT_EQ(result, 3);
  EXPECT_TRUE(kit::main_window_first);  // switched back on by Ok
}

TEST_F(OptionBox, ResultFollowsPicksAndTheWayOut) {
  // Ok after picking 2 gives 2; Cancel and Esc give 0 whatever was picked.
  struct Case {
    const char* way;
    int expected;
  };
  // SetUp runs once for the whole loop, so the flag is set again for each way out.
  for (const Case c : {Case{"ok", 2}, Case{"cancel", 0}, Case{"esc", 0}}) {
    SCOPED_TRACE(c.way);
    kit::main_window_first = true;
    int result = run(kThree, 3, [&](HWND box) {
      HWND two = driver::control(box, L"Radio_1", 2);
      driver::click(two);
      // Waiting for the check makes the pick land before Ok, Cancel or Esc, so the zero results
      // come from the way out and not from a missed click.
      ASSERT_TRUE(driver::wait_until([&] { return driver::is_checked(two); }));
      if (std::string(c.way) == "ok") driver::click(driver::control(box, L"OK"));
      if (std::string(c.way) == "cancel") driver::click(driver::control(box, L"CANCEL"));
      if (std::string(c.way) == "esc") {
        // Esc acts only while the box is the foreground window, as the test further down shows.
        ASSERT_TRUE(driver::wait_until([&] { return GetForegroundWindow() == box; }));
        driver::key(box, VK_ESCAPE);
      }
    });
    EXPECT_EQ(result, c.expected);
    EXPECT_TRUE(kit::main_window_first);
  }
}

// A single & is doubled on the way in, so the controls show it literally rather than as a mnemonic
// underline.
TEST_F(OptionBox, AmpersandsInNamesAreShownAsThemselves) {
  std::thread t([&] {
    // The box is looked up in capitals; names match without regard to case.
    HWND box = driver::wait_window(GetCurrentProcessId(), L"OPTIONBOX");
    ASSERT_TRUE(box);
    EXPECT_EQ(driver::text(driver::control(box, L"Frame_1")), L"At C:\\R&&D");
    EXPECT_EQ(driver::text(driver::control(box, L"Radio_1", 1)), L"with -> a&&b.prg");
    driver::click(driver::control(box, L"OK"));
  });
  EXPECT_EQ(OPTIONBOX(L"t", L"At C:\\R&D", {L"with -> a&b.prg"}, 1, L"HBPX"), 1);
  t.join();
}

// With no preselection the first radio is checked, so Ok gives 1.
TEST_F(OptionBox, WithoutPreselectionTheFirstIsSelected) {
  int result = run(kThree, std::nullopt, [&](HWND box) {
    EXPECT_TRUE(driver::is_checked(driver::control(box, L"Radio_1", 1)));
    driver::click(driver::control(box, L"OK"));
  });
  EXPECT_EQ(result, 1);
}

// The box starts with focus on the first radio. Down moves both focus and check to the second, Tab
// moves focus to Ok, and Space presses it, giving 2.
TEST_F(OptionBox, DialogKeysMoveTheSelectionAndPressButtons) {
  int result = run(kThree, 1, [&](HWND box) {
    HWND first = driver::control(box, L"Radio_1", 1), second = driver::control(box, L"Radio_1", 2);
    ASSERT_TRUE(driver::wait_until([&] { return focus_of(box) == first; }));
    driver::key(box, VK_DOWN);
    ASSERT_TRUE(driver::wait_until([&] { return driver::is_checked(second); }));
    EXPECT_FALSE(driver::is_checked(first));
    // Tab leaves the choices for Ok; Space presses it.
    driver::key(box, VK_TAB);
    HWND ok = driver::control(box, L"OK");
    ASSERT_TRUE(driver::wait_until([&] { return focus_of(box) == ok; }));
    driver::key(box, VK_SPACE);
  });
  EXPECT_EQ(result, 2);
}

TEST_F(OptionBox, EscWhileAnotherWindowIsActiveDoesNothing) {
  // The flag is cleared before the second window is defined.
  kit::main_window_first = false;
  kit::WindowDef other;
  other.name = L"Other";
  other.x = 10;
  other.width = 200;
  other.height = 120;
  HWND elsewhere = kit::define_window(other);
  ShowWindow(elsewhere, SW_SHOW);
  int result = run(kThree, 3, [&](HWND box) {
    driver::activate(elsewhere);
    ASSERT_TRUE(driver::wait_until([&] { return GetForegroundWindow() == elsewhere; }));
    // Esc goes to the other window while it is in front. After 200 ms the box must still exist,
    // and Ok then returns the preselected 3.
    driver::key(elsewhere, VK_ESCAPE);
    Sleep(200);
    EXPECT_TRUE(IsWindow(box));
    driver::click(driver::control(box, L"OK"));
  });
  EXPECT_EQ(result, 3);
  kit::release(elsewhere);
}

// WM_CLOSE after picking 2 returns 0, the same as Cancel, and still sets the flag again.
TEST_F(OptionBox, ClosingAnyOtherWayCancels) {
  int result = run(kThree, 3, [&](HWND box) {
    driver::click(driver::control(box, L"Radio_1", 2));
    ASSERT_TRUE(driver::wait_until([&] { return driver::is_checked(driver::control(box, L"Radio_1", 2)); }));
    PostMessageW(box, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(kit::main_window_first);
}

}  // namespace
