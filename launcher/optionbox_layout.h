// The option box's geometry from its measured texts. Portable.
#pragma once

#include <vector>

namespace ostrivel {

struct Box {
  int row = 0, col = 0, width = 0, height = 0;
};

struct OptionBoxLayout {
  int width = 0, height = 0;  // outer size of the window
  Box frame;
  std::vector<Box> options;
  Box ok, cancel;
};

// choices: their number (at least one); widest_choice: ITEMSMAXLEN;
// title_width: TITLELEN; frame_metric: SM_CXFRAME.
OptionBoxLayout option_box_layout(int choices, int widest_choice, int title_width, int frame_metric);

}  // namespace ostrivel
