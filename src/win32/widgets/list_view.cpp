/*
 * Wraps a report-view list whose control keeps only a row count: it asks for each cell's text
 * through LVN_GETDISPINFO, which Notified answers from text_. Headers, sort arrows, selection and
 * redraws are all set by messages to the control or to its header window. One column can be
 * painted by the owner: CustomDraw walks the custom-draw stages and calls paint_ after the control
 * has drawn each cell of paintedColumn_. Column clicks and row activation go to the handlers set
 * for them.
 */
#include "win32/widgets/list_view.h"

#include <commctrl.h>

#include <algorithm>

namespace pelmora {
namespace {

// LVS_OWNERDATA keeps no rows in the control. LVS_SHOWSELALWAYS keeps the selected row marked
// while the list lacks focus.
constexpr DWORD kStyle =
    WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
// This is the buffer size, in characters including the terminator, for captions and cell texts
// read back; longer ones come back cut.
constexpr int kCaptionLength = 256;

// The report view is a common control, whose library loads with the first
// list made, not with the tray program.
const wchar_t* ListViewClass()
{
    // The function-local static runs InitCommonControlsEx once, on the first call, and its result
    // is not used.
    static const bool registered = [] {
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
        return ::InitCommonControlsEx(&classes) != FALSE;
    }();
    static_cast<void>(registered);
    return WC_LISTVIEWW;
}

} // namespace

// Full-row select makes a click on any cell select and highlight the whole row.
ListView::ListView(HWND parent, std::string name, int id, int rowHeight)
    : Control(parent, std::move(name), id, ListViewClass(), kStyle, WS_EX_CLIENTEDGE)
{
    ::SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                   LVS_EX_FULLROWSELECT);
    // A report view makes its rows as high as its small pictures: a list of
    // empty ones, which the control frees with itself, sets the height.
    ::SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL,
                   reinterpret_cast<LPARAM>(::ImageList_Create(1, rowHeight, ILC_COLOR, 0, 0)));
}

void ListView::SetColumns(const std::vector<Column>& columns)
{
    // Deleting from the last column back keeps each remaining index valid, and it leaves indices 0
    // to n-1 free for the new columns.
    for (int column = ColumnCount() - 1; column >= 0; --column) {
        ::SendMessageW(Handle(), LVM_DELETECOLUMN, static_cast<WPARAM>(column), 0);
    }
    for (std::size_t index = 0; index < columns.size(); ++index) {
        std::wstring caption = columns[index].caption;
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = columns[index].alignRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = columns[index].width;
        column.pszText = caption.data();
        column.iSubItem = static_cast<int>(index);
        ::SendMessageW(Handle(), LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
    }
}

int ListView::ColumnCount() const
{
    const auto header = reinterpret_cast<HWND>(::SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
    return static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

std::vector<std::wstring> ListView::Captions() const
{
    std::vector<std::wstring> captions;
    for (int index = 0; index < ColumnCount(); ++index) {
        std::wstring caption(kCaptionLength, L'\0');
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = caption.data();
        column.cchTextMax = kCaptionLength;
        ::SendMessageW(Handle(), LVM_GETCOLUMNW, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&column));
        // Cutting at the first null leaves the caption's own length out of the 256-character
        // buffer.
        caption.resize(caption.find(L'\0'));
        captions.push_back(caption);
    }
    return captions;
}

void ListView::SetCaptions(const std::vector<std::wstring>& captions)
{
    // Extra captions are ignored, and missing ones leave their columns as they are: 3 columns and
    // 5 captions set 3.
    const int count = std::min(ColumnCount(), static_cast<int>(captions.size()));
    for (int index = 0; index < count; ++index) {
        std::wstring caption = captions[static_cast<std::size_t>(index)];
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = caption.data();
        ::SendMessageW(Handle(), LVM_SETCOLUMNW, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&column));
    }
}

void ListView::ShowSortArrow(int column, bool ascending)
{
    const auto header = reinterpret_cast<HWND>(::SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
    for (int index = 0; index < ColumnCount(); ++index) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        ::SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item));
        // Both arrow flags are cleared on every column before one is set, so a column of -1 clears
        // every arrow.
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (index == column) {
            item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
        }
        ::SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item));
    }
}

int ListView::RowCount() const
{
    return static_cast<int>(::SendMessageW(Handle(), LVM_GETITEMCOUNT, 0, 0));
}

void ListView::SetRowCount(int count)
{
    // The selection is cleared before the count changes, since a kept index could now name a
    // different row.
    Select(-1);
    // The rows in view stay in view: the user may be reading them.
    ::SendMessageW(Handle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOSCROLL);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void ListView::RedrawRow(int row)
{
    ::SendMessageW(Handle(), LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
}

void ListView::RedrawColumn(int column)
{
    // With no rows there is no top row whose cell could give the column's left and right edges.
    if (RowCount() == 0) {
        return;
    }
    const RECT top = CellBounds(TopRow(), column);
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // The area runs from the top row's cell down to the client area's bottom, so it covers every
    // row in view below it.
    const RECT cells{top.left, top.top, top.right, client.bottom};
    ::InvalidateRect(Handle(), &cells, TRUE);
}

int ListView::TopRow() const
{
    return static_cast<int>(::SendMessageW(Handle(), LVM_GETTOPINDEX, 0, 0));
}

int ListView::RowsInView() const
{
    // LVM_GETCOUNTPERPAGE counts only the rows wholly in view, and the 1 adds a partly shown last
    // row: 12 whole rows give 13.
    return static_cast<int>(::SendMessageW(Handle(), LVM_GETCOUNTPERPAGE, 0, 0)) + 1;
}

RECT ListView::CellBounds(int row, int column) const
{
    // The first column's bounds are the whole row's.
    RECT bounds{};
    // LVM_GETSUBITEMRECT takes the column in top and the kind of rectangle in left, and writes its
    // result over both.
    bounds.top = column;
    bounds.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
    ::SendMessageW(Handle(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&bounds));
    return bounds;
}

std::wstring ListView::CellText(int row, int column) const
{
    std::wstring text(kCaptionLength, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = kCaptionLength;
    // The message returns the number of characters copied, at most 255 with this buffer; the max
    // keeps a negative result an empty string.
    const LRESULT length = ::SendMessageW(Handle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                          reinterpret_cast<LPARAM>(&item));
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
    return text;
}

int ListView::Selected() const
{
    return static_cast<int>(::SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                           MAKELPARAM(LVNI_SELECTED, 0)));
}

void ListView::Select(int row)
{
    LVITEMW state{};
    // With state left at zero, the first message goes to index -1 (every row) and clears selection
    // and focus everywhere. Only an index within the row count is then marked.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(&state));
    if (row < 0 || row >= RowCount()) {
        return;
    }
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&state));
}

LRESULT ListView::Notified(const NMHDR& header)
{
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        const auto& asked = reinterpret_cast<const NMLVDISPINFOW&>(header);
        const LVITEMW& item = asked.item;
        // The buffer belongs to the control and holds cchTextMax characters including the
        // terminator, so a 300-character text sent into 260 is cut to 259.
        if ((item.mask & LVIF_TEXT) != 0 && item.cchTextMax > 0) {
            const std::wstring text = text_ ? text_(item.iItem, item.iSubItem) : std::wstring();
            const std::size_t length =
                std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
            std::copy_n(text.begin(), length, item.pszText);
            item.pszText[length] = L'\0';
        }
        return 0;
    }
    case NM_CUSTOMDRAW: return CustomDraw(header);
    case LVN_COLUMNCLICK:
        if (clicked_) {
            clicked_(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
        }
        return 0;
    case LVN_ITEMACTIVATE:
        if (const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
            row >= 0 && activated_) {
            activated_(row);
        }
        return 0;
    default: return 0;
    }
}

// The owner's column is painted once the control has drawn the row's
// background (and its selection) under it.
LRESULT ListView::CustomDraw(const NMHDR& header) const
{
    const auto& draw = reinterpret_cast<const NMLVCUSTOMDRAW&>(header);
    switch (draw.nmcd.dwDrawStage) {
    // Without a paint handler the control draws everything itself and sends no later stages for
    // this paint.
    case CDDS_PREPAINT: return paint_ ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        // Only the painted column asks for a post-paint stage; the control draws the other columns
        // alone.
        return draw.iSubItem == paintedColumn_ ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM:
        if (draw.iSubItem == paintedColumn_) {
            const auto row = static_cast<int>(draw.nmcd.dwItemSpec);
            // The row comes from dwItemSpec, and the cell's rectangle is read afresh through
            // CellBounds.
            paint_(row, draw.nmcd.hdc, CellBounds(row, paintedColumn_));
        }
        return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
    }
}

} // namespace pelmora
