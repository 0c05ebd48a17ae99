#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/widgets/control.h"

namespace pelmora {

// A list of rows in columns under a header (the common controls' report
// view) whose rows the owner keeps: the control asks for the texts of the
// cells it draws, so a long list costs what the rows in view cost. A click
// anywhere in a row selects the whole row; one row at most is selected.
class ListView : public Control {
public:
    struct Column {
        std::wstring caption;
        int width = 0;
        bool alignRight = false;
    };

    // `rowHeight` in pixels; rows are never lower than the font needs.
    ListView(HWND parent, std::string name, int id, int rowHeight);

    void SetColumns(const std::vector<Column>& columns);
    std::vector<std::wstring> Captions() const;
    // As many captions as there are columns are taken, in order.
    void SetCaptions(const std::vector<std::wstring>& captions);
    // The header's arrow on `column`, pointing up for an ascending order;
    // the other columns lose theirs.
    void ShowSortArrow(int column, bool ascending);

    int RowCount() const;
    // The rows are new: every one is drawn again, the selection goes; the
    // list does not scroll.
    void SetRowCount(int count);
    // Draws the row again.
    void RedrawRow(int row);
    // Draws the column of the rows in view again.
    void RedrawColumn(int column);
    // The first row in view, and how many fit in view (the last may be cut).
    int TopRow() const;
    int RowsInView() const;
    // The cell's place in the control's client area.
    RECT CellBounds(int row, int column) const;
    // The text the control shows in the cell.
    std::wstring CellText(int row, int column) const;
    // -1 when no row is selected.
    int Selected() const;
    // Selects the row (-1: none) where it is, without scrolling to it.
    void Select(int row);

    // What the control shows in a cell.
    void OnCellText(std::function<std::wstring(int row, int column)> text)
    {
        text_ = std::move(text);
    }
    // `column` is painted by `paint` over the row's background, each time the
    // control draws it.
    void OnPaintCell(int column, std::function<void(int row, HDC dc, const RECT& cell)> paint)
    {
        paintedColumn_ = column;
        paint_ = std::move(paint);
    }
    void OnColumnClick(std::function<void(int column)> clicked) { clicked_ = std::move(clicked); }
    // A row double-clicked, or Enter pressed on it.
    void OnActivate(std::function<void(int row)> activated) { activated_ = std::move(activated); }

    LRESULT Notified(const NMHDR& header) override;

private:
    LRESULT CustomDraw(const NMHDR& header) const;
    int ColumnCount() const;

    std::function<std::wstring(int row, int column)> text_;
    int paintedColumn_ = -1;
    std::function<void(int row, HDC dc, const RECT& cell)> paint_;
    std::function<void(int column)> clicked_;
    std::function<void(int row)> activated_;
};

} // namespace pelmora
