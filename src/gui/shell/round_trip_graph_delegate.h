#pragma once

#include <QStyledItemDelegate>

namespace pelmora {

class StatusModel;

// Draws the status window's graph column: each row's last hour of round
// trips as a line (DrawRoundTripGraph), the checks found slow as yellow
// points on it and the checks that got no answer as red marks across the
// cell, over the row's usual background.
class RoundTripGraphDelegate final : public QStyledItemDelegate {
public:
    // The column's width: enough to tell a minute from the next at a glance.
    static constexpr int kWidth = 124;

    RoundTripGraphDelegate(const StatusModel& model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const StatusModel& model_;
};

} // namespace pelmora
