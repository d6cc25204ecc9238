#include "launcher/optionbox_layout.h"

#include <algorithm>

namespace ostrivel {

OptionBoxLayout option_box_layout(int choices, int widest_choice, int title_width, int frame_metric) {
  const int e = 30 * (choices - 2);
  const int w = std::max({widest_choice, title_width, 210});
  // The two buttons and their gap span 210 pixels; C++ division cuts towards zero.
  const int x0 = ((w + 50) - (210 + frame_metric)) / 2;
  OptionBoxLayout l;
  l.width = w + 50;
  l.height = 170 + e;
  l.frame = {4, 10, w + 26, 86 + e};
  for (int k = 0; k < choices; ++k) l.options.push_back({30 + 25 * k, 26, w, 28});
  l.ok = {110 + e, x0, 100, 28};
  l.cancel = {110 + e, x0 + 110, 100, 28};
  return l;
}

}  // namespace ostrivel
