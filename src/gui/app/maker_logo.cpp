/*
 * Draws the maker's logo into a pixmap: a vertical colour gradient over a 34 by 193 unit area,
 * then, from top to bottom, a signal emblem, the product name turned upright and a pulse trace.
 * MakerLogo sizes the pixmap in device pixels, marks its device pixel ratio and scales the painter
 * by `scale` alone, so every helper draws in the unscaled units and Qt applies the ratio. The
 * helpers share only the cream colour and the painter, whose pen and brush each one sets for
 * itself before drawing.
 */
#include "gui/app/maker_logo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pelmora {
namespace {

constexpr double kWidth = 34.0;
constexpr double kHeight = 193.0;

// The one colour of all the figures drawn over the gradient.
const QColor kCream(243, 233, 216);

// A host sending out its signal: a dot with two arcs on either side.
void PaintSignal(QPainter& painter, const QPointF& centre)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kCream);
    painter.drawEllipse(centre, 3.2, 3.2);
    painter.setBrush(Qt::NoBrush);
    for (const double radius : {7.5, 12.0}) {
        QColor colour = kCream;
        // The inner arc (radius 7.5) is nearly opaque at 0.95 and the outer one (radius 12)
        // fainter at 0.6, so the signal fades outward.
        colour.setAlphaF(radius < 10.0 ? 0.95F : 0.6F);
        painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        // Qt measures arc angles in sixteenths of a degree: each arc spans 70 degrees, the first
        // from -35 to +35 on the right of the dot, the second from 145 to 215 on its left.
        constexpr int kSpan = 70 * 16;
        painter.drawArc(box, -35 * 16, kSpan);
        painter.drawArc(box, 145 * 16, kSpan);
    }
}

// The product's name along the picture, read from the bottom up, made as
// large as the band allows.
void PaintName(QPainter& painter, const QRectF& band)
{
    const QString name = QStringLiteral("TAMSEL VEXMON");
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("Nimbus Sans")});
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    font.setPixelSize(11);
    const double natural = QFontMetricsF(font).horizontalAdvance(name);
    // Only a name longer than the band shrinks, in proportion: an advance of 145 in a band 116
    // high gives floor(11 * 116 / 145) = 8 pixels, and never less than 6.
    if (natural > band.height()) {
        font.setPixelSize(
            std::max(6, static_cast<int>(std::floor(11.0 * band.height() / natural))));
    }
    // The rotation is undone by restore, so the pulse drawn next is upright again.
    painter.save();
    painter.translate(band.center());
    // Turning by -90 degrees about the band's centre makes the text run upward; the text box
    // therefore swaps the band's width and height and is centred on the origin.
    painter.rotate(-90.0);
    painter.setFont(font);
    painter.setPen(kCream);
    painter.drawText(QRectF(-band.height() / 2, -band.width() / 2, band.height(), band.width()),
                     Qt::AlignCenter, name);
    painter.restore();
}

// A quiet heartbeat: the program keeps watching.
void PaintPulse(QPainter& painter, double baseline)
{
    QPainterPath trace;
    // The trace spans x 5 to 29 of the 34-unit width, with its spikes 6 units above and below the
    // baseline.
    trace.moveTo(5, baseline);
    trace.lineTo(11, baseline);
    trace.lineTo(14, baseline - 6);
    trace.lineTo(17.5, baseline + 6);
    trace.lineTo(20.5, baseline - 3);
    trace.lineTo(23, baseline);
    trace.lineTo(29, baseline);
    QColor colour = kCream;
    colour.setAlphaF(0.85F);
    painter.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trace);
}

} // namespace

QPixmap MakerLogo(double scale, double devicePixelRatio)
{
    // Example: scale 1.5 on a screen of ratio 2 gives factor 3, a pixmap of 102 by 579 pixels.
    const double factor = scale * devicePixelRatio;
    QPixmap picture(static_cast<int>(std::lround(kWidth * factor)),
                    static_cast<int>(std::lround(kHeight * factor)));
    // With the ratio set, the painter already maps units to device pixels by that ratio, so only
    // `scale` is added below.
    picture.setDevicePixelRatio(devicePixelRatio);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);

    QLinearGradient ground(0, 0, 0, kHeight);
    ground.setColorAt(0.0, QColor(47, 62, 70));
    ground.setColorAt(1.0, QColor(95, 65, 50));
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), ground);

    PaintSignal(painter, QPointF(kWidth / 2, 24));
    // The name's band runs from 46 to 162, between the signal at 24 and the pulse at 176.
    PaintName(painter, QRectF(0, 46, kWidth, 116));
    PaintPulse(painter, 176);
    return picture;
}

} // namespace pelmora
