// Report-style list views ("grids"): columns, rows of texts, the selection,
// and header items drawn in a font and colours of their own.
#pragma once

#include <string>
#include <vector>

#include "kit/gui.h"

namespace kit {

struct ListColumn {
  std::wstring header;
  int width = 100;  // at 96 dots per inch
  int format = LVCFMT_LEFT;  // LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_RIGHT
};

// Columns replace any there were.
void list_set_columns(HWND list, const std::vector<ListColumn>& columns);
int list_column_count(HWND list);
void list_clear(HWND list);
void list_add_row(HWND list, const std::vector<std::wstring>& cells);
int list_row_count(HWND list);
std::wstring list_cell(HWND list, int row, int column);  // from 0
int list_selected_row(HWND list);                        // -1 when none
// Selects and focuses one row (kept in view); -1 clears the selection.
void list_select_row(HWND list, int row);
bool is_list_view(HWND hwnd);

// Header items first..last (from 0) drawn with this font and colours; the
// other items keep the default look. The list view draws its header's
// items itself (a subclass), since the header tells the list view, not the
// window, when it paints.
struct HeaderLook {
  int first = 0, last = 0;
  Font font;
  COLORREF text = kNoColour;
  COLORREF back = kNoColour;
};
void list_set_header_look(HWND list, const HeaderLook& look);
// The look given, for tests; first > last when none was.
HeaderLook list_header_look(HWND list);

}  // namespace kit
