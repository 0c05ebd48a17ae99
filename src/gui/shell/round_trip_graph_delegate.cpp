#include "gui/shell/round_trip_graph_delegate.h"

#include <QPainter>

#include <algorithm>

#include "core/status/round_trip_graph.h"
#include "gui/shell/status_model.h"

namespace pelmora {
namespace {

// The colours of the host pictures: up, slow and down.
const QColor kAnswered(0x2e, 0xb8, 0x3c);
const QColor kSlow(0xf2, 0xc8, 0x1e);
const QColor kLost(0xdc, 0x2a, 0x22);

// Between the graph and the cell's edges.
constexpr int kMargin = 2;

} // namespace

RoundTripGraphDelegate::RoundTripGraphDelegate(const StatusModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model)
{
}

void RoundTripGraphDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The row's background, selection and focus as any cell has them.
    QStyledItemDelegate::paint(painter, option, index);
    const SampleRing* samples = model_.Samples(index.row());
    const QRect box = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (samples == nullptr || box.isEmpty()) {
        return;
    }
    const RoundTripGraph graph =
        DrawRoundTripGraph(*samples, model_.GraphEnd(), box.width(), box.height());
    painter->save();
    painter->setClipRect(box);
    painter->translate(box.topLeft());
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(kLost);
    for (const int x : graph.lost) {
        painter->drawLine(x, 0, x, box.height() - 1);
    }
    painter->setPen(kAnswered);
    for (std::size_t i = 0; i < graph.points.size(); ++i) {
        const GraphPoint& point = graph.points[i];
        if (point.joined && i > 0) {
            painter->drawLine(graph.points[i - 1].x, graph.points[i - 1].y, point.x, point.y);
        } else {
            painter->drawPoint(point.x, point.y);
        }
    }
    // On top of the line, so a slow check stands out wherever it lies.
    for (const GraphPoint& point : graph.points) {
        if (point.slow) {
            painter->fillRect(point.x - 1, point.y - 1, 3, 3, kSlow);
        }
    }
    painter->restore();
}

QSize RoundTripGraphDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    return {std::max(text.width(), kWidth), text.height()};
}

} // namespace pelmora
