#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "core/status/status_table.h"

namespace pelmora {

class SampleRing;

// The status window's rows as Qt's views read them: the table's shown rows
// in the order shown, each with its texts. The graph column has no text;
// its delegate draws it from the row's samples. The model keeps the order it
// last told its views about, so it can say which row went where when the
// table's order changes.
class StatusModel final : public QAbstractTableModel {
public:
    static constexpr int kColumnCount = 8;
    static constexpr int kGraphColumn = 3;

    StatusModel(const StatusTable& table, const HostHistories& histories, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The column headers; a language file sets them.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;

    // The column a view column sorts by; nothing for the graph.
    static std::optional<StatusColumn> SortColumn(int column);

    // The list index of a row shown.
    std::size_t ListIndex(int row) const { return shown_[static_cast<std::size_t>(row)]; }
    // The row that shows a list index, -1 when none does.
    int RowOf(std::size_t listIndex) const;
    // The samples of a row's entry; null before its first check.
    const SampleRing* Samples(int row) const;
    // Graphs end at this moment: the last update's.
    std::chrono::system_clock::time_point GraphEnd() const { return graphEnd_; }
    void SetGraphEnd(std::chrono::system_clock::time_point end) { graphEnd_ = end; }

    // What an update of the table changed: a new list resets, a new order
    // moves the rows, and each changed row says so on its own.
    void Apply(const StatusChanges& changes);
    // Everything anew, around `change` to the table.
    void Reset(const std::function<void()>& change = {});
    // Rows move, around `change` to the table's order; the view keeps its
    // current and selected rows on their entries.
    void Rearrange(const std::function<void()>& change);
    // The State column's words in the language of now.
    void Retranslate();
    const std::array<QString, 3>& StateWords() const { return stateWords_; }

private:
    void TakeOrder();
    // Null for a row the table no longer has.
    const StatusRow* RowAt(int row) const;
    QVariant Text(const StatusRow& row, int column) const;

    const StatusTable& table_;
    const HostHistories& histories_;
    std::vector<std::size_t> shown_;
    std::vector<int> rowOf_;
    QStringList headers_;
    // By CheckState.
    std::array<QString, 3> stateWords_;
    std::chrono::system_clock::time_point graphEnd_;
};

} // namespace pelmora
