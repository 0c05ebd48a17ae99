#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/status/status_table.h"
#include "win32/i18n/dialog_form.h"
#include "win32/widgets/button.h"
#include "win32/widgets/dialog.h"
#include "win32/widgets/label.h"
#include "win32/widgets/list_view.h"
#include "win32/widgets/text_field.h"

namespace pelmora {

class HostList;
class HostStatusBoard;

// The status window frmStatus: one row per entry of the list with its
// state, round trip, last hour, loss, uptime, since when it is in its state
// and why it last lost an echo, as the board's table has them; a filter, a
// sort by any column but the graph's, both ways, and the history exported
// as CSV. Not modal; closing only hides it. The rows come from the table
// as the control asks for the ones in view, so only what changed is drawn
// again: a changed row when it is in view, the graphs in view every cycle.
class TfrmStatus final : public Dialog {
public:
    // Over the tray program's board and list, which outlive the window. A
    // double-click or Enter on a row hands the index in the list of that
    // row's entry to `editHost`.
    TfrmStatus(HostStatusBoard& board, const HostList& hosts,
               std::function<void(std::size_t)> editHost);
    ~TfrmStatus() override;
    TfrmStatus(const TfrmStatus&) = delete;
    TfrmStatus& operator=(const TfrmStatus&) = delete;

    // Brings the rows up to date from the list and the window to the
    // front, every row drawn anew.
    void ShowStatus();
    bool IsShown() const;
    // What an update of the board's table changed; nothing while hidden.
    void StatusChanged(const StatusChanges& changes);
    // Writes the history as CSV to the file; a failure says why in an error
    // box.
    void ExportTo(const std::filesystem::path& file);

    // The controls, for the tests that drive the window.
    ListView& StatusList() { return lvStatus_; }
    TextField& FilterField() { return edFilter_; }
    Button& ButtonNamed(std::string_view name);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::wstring CellText(int row, int column) const;
    void PaintGraph(int row, HDC dc, const RECT& cell) const;
    // The rows shown are new: the control is told their count and draws
    // them all; the selected entry stays selected while it is shown.
    void ShowRows(bool keepSelection);
    void Translated();
    void Layout();
    void ActivateRow(int row);
    void edFilterChange();
    void lvStatusColumnClick(int column);
    void btnExportClick();

    HostStatusBoard& board_;
    const HostList& hosts_;
    std::function<void(std::size_t)> editHost_;
    // The list index of each row the control shows, and the row of each
    // list index (-1: not shown).
    std::vector<std::size_t> shown_;
    std::vector<int> rowOf_;
    std::optional<int> sortedColumn_;
    SortOrder sortOrder_ = SortOrder::Ascending;
    // The State column's words in the current language.
    std::array<std::wstring, 3> stateWords_;

    Label lbFilter_;
    TextField edFilter_;
    ListView lvStatus_;
    Button btnExport_;
    Button btnHelp_;
    Button btnClose_;
    DialogForm translation_;
};

} // namespace pelmora
