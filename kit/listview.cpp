/*
 * Drives report-style list views through LVM_ messages: columns, rows of cell texts and the
 * selection. Header looks live in g_headers, keyed by list view. list_set_header_look stores one
 * and subclasses the list view. list_subclass then hands the header's item paints that fall in
 * range to paint_header_item, and drops the entry and the subclass on WM_NCDESTROY.
 */
#include "kit/listview.h"

#include <map>

namespace kit {

namespace {

struct HeaderState {
  HeaderLook look;
  GdiObject brush;
};
// An entry lives from list_set_header_look until the list view's WM_NCDESTROY; its brush is empty
// when no background colour was given.
std::map<HWND, HeaderState> g_headers;
constexpr UINT_PTR kSubclassId = 0x4F48;  // the header painter

LRESULT paint_header_item(const HeaderState& state, NMCUSTOMDRAW* cd) {
  const int item = static_cast<int>(cd->dwItemSpec);
  if (item < state.look.first || item > state.look.last) return CDRF_DODEFAULT;
  RECT rc = cd->rc;
  if (state.brush.get()) FillRect(cd->hdc, &rc, static_cast<HBRUSH>(state.brush.get()));
  DrawEdge(cd->hdc, &rc, BDR_RAISEDINNER, BF_RECT);
  wchar_t text[260] = {};
  HDITEMW hd = {};
  hd.mask = HDI_TEXT | HDI_FORMAT;
  hd.pszText = text;
  hd.cchTextMax = 260;
  // Text and alignment are read back from the header item, so they follow the columns as last set;
  // the text is cut at 259 characters.
  SendMessageW(cd->hdr.hwndFrom, HDM_GETITEMW, item, reinterpret_cast<LPARAM>(&hd));
  UINT align = DT_LEFT;
  if ((hd.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) align = DT_CENTER;
  if ((hd.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) align = DT_RIGHT;
  SelectedObject font(cd->hdc, font_handle(state.look.font));
  SetBkMode(cd->hdc, TRANSPARENT);
  if (state.look.text != kNoColour) SetTextColor(cd->hdc, state.look.text);
  // The text keeps 6 pixels at 96 DPI clear of each side.
  InflateRect(&rc, -scaled(6), 0);
  DrawTextW(cd->hdc, text, -1, &rc, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  return CDRF_SKIPDEFAULT;
}

LRESULT CALLBACK list_subclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  if (msg == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    auto it = g_headers.find(hwnd);
    // The header is the list view's child, so its custom-draw notices reach the list view as
    // WM_NOTIFY; only those from this list's own header, with a look stored, are painted here.
    if (it != g_headers.end() && hdr->code == NM_CUSTOMDRAW &&
        hdr->hwndFrom == reinterpret_cast<HWND>(SendMessageW(hwnd, LVM_GETHEADER, 0, 0))) {
      auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(lp);
      // Asking for item notices at the prepaint stage is what makes CDDS_ITEMPREPAINT arrive.
      if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (cd->dwDrawStage == CDDS_ITEMPREPAINT) return paint_header_item(it->second, cd);
      return CDRF_DODEFAULT;
    }
  } else if (msg == WM_NCDESTROY) {
    g_headers.erase(hwnd);
    RemoveWindowSubclass(hwnd, list_subclass, kSubclassId);
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

bool is_list_view(HWND hwnd) {
  wchar_t cls[64] = {};
  return hwnd && GetClassNameW(hwnd, cls, 64) && lstrcmpiW(cls, WC_LISTVIEWW) == 0;
}

void list_set_columns(HWND list, const std::vector<ListColumn>& columns) {
  // Deleting column 0 until the call fails removes every column, whatever their number.
  while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (size_t k = 0; k < columns.size(); ++k) {
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    col.fmt = columns[k].format;
    col.cx = scaled(columns[k].width);
    std::wstring header = columns[k].header;
    col.pszText = header.data();
    col.iSubItem = static_cast<int>(k);
    SendMessageW(list, LVM_INSERTCOLUMNW, k, reinterpret_cast<LPARAM>(&col));
  }
}

int list_column_count(HWND list) {
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void list_clear(HWND list) {
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
}

void list_add_row(HWND list, const std::vector<std::wstring>& cells) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iItem = list_row_count(list);
  std::wstring first = cells.empty() ? std::wstring() : cells[0];
  item.pszText = first.data();
  const int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return;
  // Later cells go to the row index the insert returned, which may differ from the one asked for.
  for (size_t k = 1; k < cells.size(); ++k) {
    std::wstring cell = cells[k];
    LVITEMW sub = {};
    sub.iSubItem = static_cast<int>(k);
    sub.pszText = cell.data();
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&sub));
  }
}

int list_row_count(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring list_cell(HWND list, int row, int column) {
  std::wstring buf(512, L'\0');
  for (;;) {
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = buf.data();
    item.cchTextMax = static_cast<int>(buf.size());
    const int n = static_cast<int>(SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    // The reply is the count of characters copied; one less than the buffer means the text may be
    // cut, so the buffer grows fourfold (512, 2048, 8192, 32768, 131072) and the read repeats,
    // until a size of 65536 or more returns the text as it came.
    if (n < static_cast<int>(buf.size()) - 1 || buf.size() >= (1u << 16)) {
      buf.resize(static_cast<size_t>(n > 0 ? n : 0));
      return buf;
    }
    buf.resize(buf.size() * 4);
  }
}

int list_selected_row(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void list_select_row(HWND list, int row) {
  LVITEMW clear = {};
  clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Item -1 means every row; state 0 under this mask clears selection and focus, so at most one
  // row is selected afterwards.
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
  if (row < 0 || row >= list_row_count(list)) return;
  LVITEMW set = {};
  set.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  set.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&set));
  SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
}

void list_set_header_look(HWND list, const HeaderLook& look) {
  auto& state = g_headers[list];
  state.look = look;
  state.brush = look.back == kNoColour ? GdiObject() : GdiObject(CreateSolidBrush(look.back));
  // Installing again under the same id only updates the subclass, so repeated calls do not stack.
  SetWindowSubclass(list, list_subclass, kSubclassId, 0);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (header) InvalidateRect(header, nullptr, TRUE);
}

HeaderLook list_header_look(HWND list) {
  auto it = g_headers.find(list);
  if (it != g_headers.end()) return it->second.look;
  HeaderLook none;
  // first 1 above last 0 marks that no look was set.
  none.first = 1;
  return none;
}

}  // namespace kit
