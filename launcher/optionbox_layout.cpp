#include "launcher/optionbox_layout.h"

#include <algorithm>

namespace ostrivel {

namespace {
constexpr int kFirstRow = 30, kStep = 25, kOptionHeight = 28;
// The frame's caption above the first choice, and its line below the last.
constexpr int kPaneRow = 26, kBelowPane = 4;
}  // namespace

OptionBoxLayout option_box_layout(int choices, int widest_choice, int title_width, int frame_metric, int room,
                                  int scroll_bar) {
  int e = 30 * (choices - 2);
  // Taller than the room: the box takes the room; the choices scroll
  // within the frame when they no longer fit in it.
  bool scrolls = false;
  int content = 0;
  if (170 + e > room) {
    e = std::max(room, 140) - 170;
    const int pane_height = (86 + e) + 4 - kPaneRow - kBelowPane;
    content = (kFirstRow - kPaneRow) + kStep * (choices - 1) + kOptionHeight + kBelowPane;
    scrolls = content > pane_height;
  }
  const int widest = std::max({widest_choice, title_width, 210});
  const int w = widest + (scrolls ? scroll_bar : 0);
  // The two buttons and their gap span 210 pixels; C++ division cuts towards zero.
  const int x0 = ((w + 50) - (210 + frame_metric)) / 2;
  OptionBoxLayout l;
  l.width = w + 50;
  l.height = 170 + e;
  l.frame = {4, 10, w + 26, 86 + e};
  if (scrolls) {
    l.pane = {kPaneRow, 26, w, l.frame.row + l.frame.height - kBelowPane - kPaneRow};
    l.content_height = content;
  }
  l.step = kStep;
  const int first = scrolls ? kFirstRow - kPaneRow : kFirstRow;
  const int col = scrolls ? 0 : 26;
  for (int k = 0; k < choices; ++k) l.options.push_back({first + kStep * k, col, widest, kOptionHeight});
  l.ok = {110 + e, x0, 100, 28};
  l.cancel = {110 + e, x0 + 110, 100, 28};
  return l;
}

}  // namespace ostrivel
