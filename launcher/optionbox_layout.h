// The option box's geometry from its measured texts. Portable.
#pragma once

#include <climits>
#include <vector>

namespace ostrivel {

struct Box {
  int row = 0, col = 0, width = 0, height = 0;
};

struct OptionBoxLayout {
  int width = 0, height = 0;  // outer size of the window
  Box frame;
  // Where the choices scroll, when the box's room cannot hold them all
  // (width 0: they stand in the window itself). The options' rows are then
  // rows of the pane's content, which is content_height high.
  Box pane;
  int content_height = 0;
  int step = 0;  // from one choice's row to the next
  std::vector<Box> options;
  Box ok, cancel;
};

// choices: their number (at least one); widest_choice: ITEMSMAXLEN;
// title_width: TITLELEN; frame_metric: SM_CXFRAME; all in 96-DPI pixels.
// room: the tallest the box may be (the work area's height); a box that
// would grow taller takes that height, and where its choices then do not
// fit in the frame they scroll in a pane, whose scroll bar of scroll_bar
// pixels widens the box.
OptionBoxLayout option_box_layout(int choices, int widest_choice, int title_width, int frame_metric, int room = INT_MAX,
                                  int scroll_bar = 0);

}  // namespace ostrivel
