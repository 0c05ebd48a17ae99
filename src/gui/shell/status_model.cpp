/*
 * A table model for the status window over a StatusTable and the hosts' round-trip histories. Rows
 * follow table_.Shown(): shown_ maps a view row to a list index, and rowOf_ maps each list index
 * back to its row, or to -1 when the entry is not shown. Apply turns a StatusChanges into a full
 * reset, a rearrangement that keeps persistent indexes on their entries, or dataChanged for single
 * rows. TakeOrder must run whenever the table's order changes, and only inside reset or
 * layout-change notifications, so that views never see a half-changed order.
 */
#include "gui/shell/status_model.h"

#include <array>
#include <optional>

#include "core/i18n/languages.h"
#include "core/monitor/report/round_trip_text.h"
#include "core/shell/main_image.h"
#include "core/status/round_trip_graph.h"
#include "gui/config/local_text.h"
#include "gui/shell/image_list.h"

namespace pelmora {
namespace {

// By view column; the graph has no column of the table.
constexpr std::array<std::optional<StatusColumn>, StatusModel::kColumnCount> kSortColumns{
    StatusColumn::Target, StatusColumn::State,  StatusColumn::RoundTrip, std::nullopt,
    StatusColumn::Loss,   StatusColumn::Uptime, StatusColumn::Since,     StatusColumn::Cause};

// By CheckState.
constexpr std::array<const char*, 3> kStateKeys{"StateUp", "StateSlow", "StateDown"};

// Slow counts as Up with the slow flag, so that it gets the slow picture.
MainImage StateImage(CheckState state)
{
    return HostStateImage(state == CheckState::Down ? HostState::Down : HostState::Up,
                          state == CheckState::Slow);
}

bool IsNumber(int column)
{
    // at() throws for a column outside 0 to kColumnCount-1, so callers must pass a valid column.
    const std::optional<StatusColumn> sorted = kSortColumns.at(static_cast<std::size_t>(column));
    return sorted == StatusColumn::RoundTrip || sorted == StatusColumn::Loss ||
           sorted == StatusColumn::Uptime;
}

} // namespace

// The headers start in English, and setHeaderData replaces them; graphEnd_ is set to the time of
// construction.
StatusModel::StatusModel(const StatusTable& table, const HostHistories& histories, QObject* parent)
    : QAbstractTableModel(parent), table_(table),
      histories_(histories), headers_{QStringLiteral("Host"),       QStringLiteral("State"),
                                      QStringLiteral("Round trip"), QStringLiteral("Last hour"),
                                      QStringLiteral("Loss"),       QStringLiteral("Uptime"),
                                      QStringLiteral("Since"),      QStringLiteral("Last loss")},
      graphEnd_(std::chrono::system_clock::now())
{
    // shown_ is still empty here, so Retranslate only loads the words and emits nothing.
    Retranslate();
    TakeOrder();
}

int StatusModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int StatusModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant StatusModel::data(const QModelIndex& index, int role) const
{
    // RowAt gives null for a row the table no longer has, and such a cell then shows nothing.
    const StatusRow* row = index.isValid() ? RowAt(index.row()) : nullptr;
    if (row == nullptr) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return Text(*row, index.column());
    case Qt::DecorationRole:
        // The icon appears only in the state column, and only when the row has a state.
        if (index.column() == 1 && row->state) {
            return MainImageIcon(StateImage(*row->state));
        }
        return {};
    case Qt::ToolTipRole:
        // What the graph's top edge stands for.
        if (const SampleRing* samples = Samples(index.row());
            samples != nullptr && index.column() == kGraphColumn) {
            // With a width and height of 0, the graph is drawn only to learn its top value, giving
            // a tooltip of the form "0 - <top> ms".
            const RoundTripGraph graph = DrawRoundTripGraph(*samples, graphEnd_, 0, 0);
            return FromLocal8Bit("0 - " + RoundTripMilliseconds(graph.top) + " ms");
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (IsNumber(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default: return {};
    }
}

QVariant StatusModel::Text(const StatusRow& row, int column) const
{
    switch (column) {
    case 0: return FromLocal8Bit(row.targetText);
    // The CheckState value indexes stateWords_, which Retranslate fills in the order of
    // kStateKeys.
    case 1: return row.state ? stateWords_.at(static_cast<std::size_t>(*row.state)) : QString();
    case 2: return FromLocal8Bit(row.roundTripText);
    case 4: return FromLocal8Bit(row.lossText);
    case 5: return FromLocal8Bit(row.uptimeText);
    case 6: return FromLocal8Bit(row.sinceText);
    case 7: return FromLocal8Bit(row.causeText);
    // Column 3 is the graph, which the delegate draws, so it has no text.
    default: return {};
    }
}

QVariant StatusModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount) {
        return {};
    }
    return headers_.at(section);
}

bool StatusModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        section < 0 || section >= kColumnCount) {
        return false;
    }
    // Both DisplayRole and EditRole set the same text; headerData then returns it for DisplayRole.
    headers_[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

std::optional<StatusColumn> StatusModel::SortColumn(int column)
{
    if (column < 0 || column >= kColumnCount) {
        return std::nullopt;
    }
    return kSortColumns.at(static_cast<std::size_t>(column));
}

int StatusModel::RowOf(std::size_t listIndex) const
{
    // Gives -1 both for an index beyond the last order taken and for an entry that is not shown.
    return listIndex < rowOf_.size() ? rowOf_[listIndex] : -1;
}

const StatusRow* StatusModel::RowAt(int row) const
{
    // A closed window is told nothing: until it opens again, the order known
    // here may name rows the table no longer has.
    const std::size_t listIndex = ListIndex(row);
    return listIndex < table_.Rows().size() ? &table_.Rows()[listIndex] : nullptr;
}

const SampleRing* StatusModel::Samples(int row) const
{
    const StatusRow* shown = RowAt(row);
    // The history is found by the row's key, not by its position.
    const HostHistory* history = shown != nullptr ? histories_.Find(shown->key) : nullptr;
    return history != nullptr ? &history->Samples() : nullptr;
}

void StatusModel::Apply(const StatusChanges& changes)
{
    if (changes.allRows) {
        // A change to all rows rebuilds the whole view.
        Reset();
        return;
    }
    if (changes.order) {
        // The table has already changed its order, so no change function is passed; this only
        // rereads the order.
        Rearrange({});
    }
    for (const std::size_t listIndex : changes.rows) {
        // Entries that are not shown have no row and are skipped.
        if (const int row = RowOf(listIndex); row >= 0) {
            Q_EMIT dataChanged(index(row, 0), index(row, kColumnCount - 1));
        }
    }
}

void StatusModel::Reset(const std::function<void()>& change)
{
    beginResetModel();
    if (change) {
        // The change runs between begin and end, so views never see the table half changed.
        change();
    }
    TakeOrder();
    endResetModel();
}

void StatusModel::Rearrange(const std::function<void()>& change)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index is tied to its list entry before the order changes. For example, an
    // entry at row 2 that moves to row 0 has its index (2, c) become (0, c), and an entry no
    // longer shown gets an invalid index.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> entries;
    entries.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& at : before) {
        entries.push_back(ListIndex(at.row()));
    }
    if (change) {
        change();
    }
    TakeOrder();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = RowOf(entries[static_cast<std::size_t>(i)]);
        after.append(row >= 0 ? index(row, before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void StatusModel::Retranslate()
{
    for (std::size_t i = 0; i < kStateKeys.size(); ++i) {
        stateWords_.at(i) = FromLocal8Bit(MessageText(kStateKeys.at(i)));
    }
    if (!shown_.empty()) {
        // Only column 1 holds translated words; the empty check avoids a range that would end at
        // row -1.
        Q_EMIT dataChanged(index(0, 1), index(static_cast<int>(shown_.size()) - 1, 1),
                           {Qt::DisplayRole});
    }
}

void StatusModel::TakeOrder()
{
    shown_ = table_.Shown();
    // rowOf_ covers every table row and starts at -1, so hidden entries map to -1.
    rowOf_.assign(table_.Rows().size(), -1);
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        rowOf_[shown_[row]] = static_cast<int>(row);
    }
}

} // namespace pelmora
