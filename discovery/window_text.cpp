/*
 * Text and geometry for the installation and drive windows, with no window calls.
 * drives_still_selected filters a drive selection, and centred_in and xpadc_with_widths centre
 * titles. installation_layout and drives_layout size the windows, while check_row, check_col and
 * check_name place and name each drive's box.
 */
#include "discovery/window_text.h"

#include <algorithm>

#include "kit/text.h"

namespace ostrivel {

std::vector<std::wstring> drives_still_selected(const std::vector<std::wstring>& present,
                                                const std::vector<std::wstring>& selection) {
  std::vector<std::wstring> kept;
  // The outer loop runs over the present drives, so their order is kept and chosen drives that are
  // gone drop out. The break adds a drive once even when the selection repeats it.
  for (const std::wstring& drive : present)
    for (const std::wstring& chosen : selection)
      if (kit::equal_ignoring_case(drive, chosen)) {
        kept.push_back(drive);
        break;
      }
  return kept;
}

std::wstring centred_in(const std::wstring& text, int n) {
  const int len = static_cast<int>(text.size());
  if (len >= n) return text;
  // "ab" in 7 gets 2 blanks before and 3 after.
  const int before = (n - len) / 2;
  return std::wstring(static_cast<size_t>(before), L' ') + text +
         std::wstring(static_cast<size_t>(n - len - before), L' ');
}

std::wstring xpadc_with_widths(const std::wstring& text, double pixels, int text_width, int fill_width,
                               const std::wstring& fill) {
  // Trimmed as the title is: blanks, tabs, CR and LF in front, blanks behind.
  const std::wstring t = kit::trim(text);
  // The negated test also returns the text when pixels is NaN.
  if (fill_width <= 0 || fill.empty() || !(pixels > text_width)) return t;
  const double n = static_cast<double>(kit::narrow(text).size());
  // n counts the untrimmed text, to match text_width. For "Hi" 20 wide, pixels 100 and a fill 4
  // wide: wanted = 2 + 80/4 = 22, giving 10 fill characters on each side.
  const double wanted = n + (pixels - text_width) / fill_width;
  if (wanted > 1e6) return t;  // a span no title bar has
  const long long total = static_cast<long long>(wanted);
  const long long len = static_cast<long long>(kit::narrow(t).size());
  if (total <= len) return t;
  const long long before = (total - len) / 2;
  // Only the fill's first character is repeated.
  const std::wstring one = fill.substr(0, 1);
  std::wstring out;
  for (long long k = 0; k < before; ++k) out += one;
  out += t;
  for (long long k = 0; k < total - len - before; ++k) out += one;
  return out;
}

InstallationLayout installation_layout(std::size_t rows) {
  InstallationLayout l;
  l.wide = rows > 11;
  if (l.wide) {
    l.width = 694;
    l.grid_width = 666;
  }
  // Part 2 is 452 wide and part 3 110; part 1 takes the rest.
  l.part_ends = {{l.width - 562, l.width - 110, l.width}};
  return l;
}

double title_span(int outer_width) {
  return (outer_width - 70) * 1.2;
}

namespace {
constexpr int kColumnStep = 50;  // a box of 32 and the room before the next
}

DrivesLayout drives_layout(int drives, int room) {
  int columns = 1;
  // One column needs 120 plus 30 per drive. When that exceeds room, fitting is how many rows fit
  // (at least 1) and columns is the drives divided by it, rounded up. For 20 drives in 500: 620 >
  // 500, fitting 12, columns 2, rows 10.
  if (120 + 30 * drives > room) {
    const int fitting = std::max(1, (room - 120) / 30);
    columns = std::max(1, (drives + fitting - 1) / fitting);
  }
  const int rows = (drives + columns - 1) / columns;
  const int wider = kColumnStep * (columns - 1);
  DrivesLayout l;
  l.rows = rows;
  l.width = 110 + wider;
  l.height = 120 + 30 * rows;
  l.frame_width = 76 + wider;
  l.frame_height = 26 + 30 * rows;
  l.button_row = 46 + 30 * rows;
  l.button_col = 30 + wider / 2;
  return l;
}

int DrivesLayout::check_row(int k) const {
  // Boxes fill a column top to bottom before the next one starts. With 10 rows, box 11 sits at row
  // 30 and column 86. max(rows, 1) keeps zero rows from dividing by zero.
  return 30 * ((k - 1) % std::max(rows, 1) + 1);
}

int DrivesLayout::check_col(int k) const {
  return 36 + kColumnStep * ((k - 1) / std::max(rows, 1));
}

std::wstring check_name(int k) {
  // Numbers below 10 get a leading zero, so names sort in order up to 99.
  return L"Check_" + std::wstring(k < 10 ? L"0" : L"") + std::to_wstring(k);
}

}  // namespace ostrivel
