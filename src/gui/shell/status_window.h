#pragma once

#include <QWidget>

#include <cstddef>
#include <functional>

#include "core/status/status_table.h"

class QLineEdit;
class QTableView;

namespace pelmora {

class HostList;
class HostStatusBoard;
class StatusModel;

// The status window: a row per entry of the list with its state, its last
// round trip, its last hour as a graph, its loss and uptime since start,
// since when it is in its state and why it last lost an echo. A filter
// field, columns that sort either way, Export..., Help and Close, all by
// keyboard too: Enter on a row edits its entry as a double-click does, and
// Escape closes. Closing only hides it, and it keeps nothing on disk.
// The rows are the status board's; the window redraws what an update
// changed and, as they move with every cycle, the graphs in view.
class TfrmStatus final : public QWidget {
public:
    // `editHost` edits the entry at a list index.
    TfrmStatus(HostStatusBoard& board, const HostList& hosts,
               std::function<void(std::size_t)> editHost);

    // Brings the board's rows up to date, shows them all and raises the
    // window.
    void ShowStatus();
    // What an update of the board changed.
    void StatusChanged(const StatusChanges& changes);
    // Brings the board's rows up to date after the list was edited.
    void Refresh();
    // Writes the history to the file; a failure is shown in a message box.
    void ExportTo(const QString& file);

    QTableView* List() const { return lvStatus_; }
    StatusModel* Model() const { return model_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitColumns();
    void edFilterChange(const QString& text);
    void lvStatusColumnClick(int column);
    void lvStatusActivate(const QModelIndex& index);
    void btnExportClick();
    void RepaintGraphs();

    HostStatusBoard& board_;
    const HostList& hosts_;
    std::function<void(std::size_t)> editHost_;
    StatusModel* model_;
    QLineEdit* edFilter_;
    QTableView* lvStatus_;
    // The column the rows are sorted by, -1 for list order.
    int sortColumn_ = -1;
    SortOrder sortOrder_ = SortOrder::Ascending;
};

} // namespace pelmora
