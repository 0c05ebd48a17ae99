/*
 * Draws the About box's logo into a bitmap compatible with the screen, in four layers: a
 * top-to-bottom colour gradient, a dot with arcs near the top, the name turned upright in the
 * middle band, and a pulse trace near the bottom. Scale maps the 34 by 193 design units to the
 * requested pixels with a separate factor on each axis, so the picture stretches to fit rather
 * than keeping its proportions. MakerLogo makes the bitmap and a memory DC, selects the bitmap and
 * runs the painters in that order, the ground first because every later layer draws over it.
 * Strokes meant to look part-transparent are drawn opaque, in a colour mixed from the ground at
 * their height and cream.
 */
#include "win32/app/maker_logo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace pelmora {
namespace {

// The design's size in units; Scale divides the pixel size by these, so a width of 68 pixels gives
// 2 pixels per unit.
constexpr double kWidth = 34.0;
constexpr double kHeight = 193.0;

constexpr COLORREF kTop = RGB(47, 62, 70);
constexpr COLORREF kBottom = RGB(95, 65, 50);
constexpr COLORREF kCream = RGB(243, 233, 216);

// Blends each channel in a straight line and rounds it: share 0 gives `from`, share 1 gives `to`,
// and a channel going from 47 to 95 at share 0.5 becomes 47 + 24 = 71.
COLORREF Mix(COLORREF from, COLORREF to, double share)
{
    const auto channel = [share](int a, int b) {
        return static_cast<BYTE>(std::lround(a + (b - a) * share));
    };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

// The design's units on the bitmap.
class Scale {
public:
    // One factor per axis. At 68 by 386 pixels both are 2.
    Scale(int width, int height) : x_(width / kWidth), y_(height / kHeight) {}

    // Rounds to the nearest pixel: at a factor of 2, X(1.6) is 3.2, which gives 3.
    int X(double units) const { return static_cast<int>(std::lround(units * x_)); }
    int Y(double units) const { return static_cast<int>(std::lround(units * y_)); }
    // The ground's colour at a height, for strokes drawn part-transparent.
    static COLORREF GroundAt(double units) { return Mix(kTop, kBottom, units / kHeight); }

private:
    double x_;
    double y_;
};

// The width is raised to at least 1, so a stroke whose scaled width rounds to 0 on a small bitmap
// is still drawn.
GdiObject<HPEN> RoundPen(int width, COLORREF colour)
{
    const LOGBRUSH ink{BS_SOLID, colour, 0};
    // Solid with round ends and joins: the flags for those are zero.
    return GdiObject<HPEN>(
        ::ExtCreatePen(PS_GEOMETRIC, static_cast<DWORD>(std::max(1, width)), &ink, 0, nullptr));
}

void PaintGround(HDC dc, int width, int height)
{
    // One solid one-pixel row at a time. Row y takes share y / height, so the top row is exactly
    // kTop and the last row stops one step short of kBottom.
    for (int y = 0; y < height; ++y) {
        const GdiObject<HBRUSH> brush(
            ::CreateSolidBrush(Mix(kTop, kBottom, static_cast<double>(y) / height)));
        const RECT row{0, y, width, y + 1};
        ::FillRect(dc, &row, brush.Get());
    }
}

// A host sending out its signal: a dot with two arcs on either side.
void PaintSignal(HDC dc, const Scale& scale)
{
    // The signal's centre in units: halfway across (17) and 24 units down.
    constexpr double kX = kWidth / 2;
    constexpr double kY = 24.0;
    {
        const GdiObject<HBRUSH> cream(::CreateSolidBrush(kCream));
        const Selection brushIn(dc, cream.Get());
        // With the null pen the dot is filled with no outline, a circle of radius 3.2 units.
        const Selection penIn(dc, ::GetStockObject(NULL_PEN));
        ::Ellipse(dc, scale.X(kX - 3.2), scale.Y(kY - 3.2), scale.X(kX + 3.2), scale.Y(kY + 3.2));
    }

    // The inner arc (7.5) is mixed 0.95 of the way to cream and the outer one (12) only 0.6, so
    // the outer ring looks fainter against the ground.
    for (const double radius : {7.5, 12.0}) {
        const COLORREF colour = Mix(Scale::GroundAt(kY), kCream, radius < 10.0 ? 0.95 : 0.6);
        const GdiObject<HPEN> pen = RoundPen(scale.X(1.6), colour);
        const Selection penIn(dc, pen.Get());
        // A point on the circle at an angle. The sine is subtracted because screen y grows
        // downwards, so 90 degrees gives (kX, kY - radius), straight above the centre.
        const auto point = [&](double degrees) {
            const double angle = degrees * std::numbers::pi / 180.0;
            return POINT{scale.X(kX + radius * std::cos(angle)),
                         scale.Y(kY - radius * std::sin(angle))};
        };
        const RECT box{scale.X(kX - radius), scale.Y(kY - radius), scale.X(kX + radius),
                       scale.Y(kY + radius)};
        // Counter-clockwise, from the first point to the second.
        for (const double from : {-35.0, 145.0}) {
            // The two arcs run from -35 to 35 degrees (right of the dot) and from 145 to 215
            // degrees (left of it), each 70 degrees wide and centred on the horizontal.
            const POINT start = point(from);
            const POINT end = point(from + 70.0);
            ::Arc(dc, box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
        }
    }
}

// The product's name along the picture, read from the bottom up, as large
// as the band allows.
void PaintName(HDC dc, const Scale& scale)
{
    // The name's band runs from 46 to 162 units down the picture.
    constexpr double kBandTop = 46.0;
    constexpr double kBandHeight = 116.0;
    const std::wstring name = L"TAMSEL VEXMON";
    // The text runs vertically, so its length is compared with the band's height in pixels.
    const int room = scale.Y(kBandHeight);
    ::SetTextCharacterExtra(dc, scale.X(1.6));
    // Sizes start at 11 units and shrink one pixel at a time; the first size that fits is drawn,
    // and size 6 is drawn even when it is too long. When 11 units scale to fewer than 6 pixels the
    // loop body never runs and no name is drawn.
    for (int size = scale.X(11.0); size >= 6; --size) {
        // A negative height asks for that character height in pixels; escapement and orientation
        // are in tenths of a degree, so 900 turns the text 90 degrees.
        const GdiObject<HFONT> font(::CreateFontW(
            -size, 0, 900, 900, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Arial"));
        const Selection fontIn(dc, font.Get());
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &extent);
        if (extent.cx <= room || size == 6) {
            // Turned a quarter to the left, the text's top faces left and
            // it runs upwards from the point it starts at.
            const int x = scale.X(kWidth / 2) - extent.cy / 2;
            // Starting half the text's length below the band's centre centres the upward run in
            // the band. At 2 pixels per unit the centre is 208; a length of 200 starts the text at
            // 308 and ends it at 108.
            const int y = scale.Y(kBandTop + kBandHeight / 2) + extent.cx / 2;
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, kCream);
            ::TextOutW(dc, x, y, name.c_str(), static_cast<int>(name.size()));
            break;
        }
    }
    ::SetTextCharacterExtra(dc, 0);
}

// A quiet heartbeat: the program keeps watching.
void PaintPulse(HDC dc, const Scale& scale)
{
    // The trace's baseline, 176 units down. It runs flat, rises 6, drops 6 below the base, rises 3
    // above it and flattens again, from x 5 to 29.
    constexpr double kBase = 176.0;
    const std::array<POINT, 7> trace{{
        {scale.X(5), scale.Y(kBase)},
        {scale.X(11), scale.Y(kBase)},
        {scale.X(14), scale.Y(kBase - 6)},
        {scale.X(17.5), scale.Y(kBase + 6)},
        {scale.X(20.5), scale.Y(kBase - 3)},
        {scale.X(23), scale.Y(kBase)},
        {scale.X(29), scale.Y(kBase)},
    }};
    // The pen is mixed 0.85 of the way from the ground at the baseline to cream.
    const GdiObject<HPEN> pen = RoundPen(scale.X(1.4), Mix(Scale::GroundAt(kBase), kCream, 0.85));
    const Selection penIn(dc, pen.Get());
    ::Polyline(dc, trace.data(), static_cast<int>(trace.size()));
}

} // namespace

// The caller owns the returned bitmap. The screen DC is needed only to make the bitmap and the
// memory DC compatible, so it is released before any painting.
GdiObject<HBITMAP> MakerLogo(int width, int height)
{
    HDC screen = ::GetDC(nullptr);
    GdiObject<HBITMAP> picture(::CreateCompatibleBitmap(screen, width, height));
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    {
        // The inner scope ends this selection before DeleteDC runs, while the DC still exists.
        const Selection pictureIn(dc, picture.Get());
        const Scale scale(width, height);
        PaintGround(dc, width, height);
        PaintSignal(dc, scale);
        PaintName(dc, scale);
        PaintPulse(dc, scale);
    }
    ::DeleteDC(dc);
    return picture;
}

} // namespace pelmora
