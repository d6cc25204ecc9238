// Texts and geometry of the installation and drive windows, as plain
// functions so that native tests cover them.
#pragma once

#include <array>
#include <climits>
#include <string>
#include <vector>

namespace ostrivel {

// text with floor((n - length) / 2) blanks before it and the rest after it;
// unchanged when it is n characters or longer.
std::wstring centred_in(const std::wstring& text, int n);

// The centring of XPADC once the widths are measured: text_width is the
// width of the untrimmed text, fill_width that of one fill character.
// Lengths count the bytes of the UTF-8 form. A fill without width cannot
// pad, so the trimmed text comes back as it is.
std::wstring xpadc_with_widths(const std::wstring& text, double pixels, int text_width, int fill_width,
                               const std::wstring& fill);

struct InstallationLayout {
  bool wide = false;
  int width = 676, height = 310;
  int grid_row = 16, grid_col = 10, grid_width = 648, grid_height = 232;
  std::array<int, 3> part_ends{{114, 566, 676}};
};
// "Wide" when the table has more than 11 rows.
InstallationLayout installation_layout(std::size_t rows);
// MOVETITLE's span: (outer width - 70) x 1.2.
double title_span(int outer_width);

struct DrivesLayout {
  int width = 110, height = 0;
  int frame_width = 76, frame_height = 0;
  int button_row = 0, button_col = 30;
  // The drives stand one below the other, in columns of `rows` when the
  // window would otherwise be taller than its room.
  int rows = 0;
  int check_row(int k) const;  // of the k-th drive's box, from 1
  int check_col(int k) const;
};
// room: the tallest the window may be (the work area's height), in 96-DPI
// pixels. Where one column would make it taller, the drives flow into as
// few columns as keep it within, each as full as the next.
DrivesLayout drives_layout(int drives, int room = INT_MAX);
// The present drives ("C:" form) that the selection holds, in their order.
// Letter case does not count: the executable's drive may be "c:".
std::vector<std::wstring> drives_still_selected(const std::vector<std::wstring>& present,
                                                const std::vector<std::wstring>& selection);
// "Check_01", "Check_02", ...
std::wstring check_name(int k);

}  // namespace ostrivel
