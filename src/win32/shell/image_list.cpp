/*
 * Draws the program's menu and tray pictures at run time with GDI on 16 x 16 canvases and turns
 * each into an HICON. Drawers are built from Shape, which holds a pen and brush selected around
 * one drawing call, and Lines, which draws round-ended polylines; later strokes paint over earlier
 * ones. Each public function builds its array of icons once, on its first call, and picks from it
 * by the enum's value.
 */
#include "win32/shell/image_list.h"

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>

#include "win32/widgets/gdi_object.h"
#include "win32/widgets/icon_canvas.h"
#include "win32/widgets/icon_handle.h"

// Every picture is drawn with plain GDI on a 16 x 16 grid; what no stroke
// touches stays transparent.

namespace pelmora {
namespace {

constexpr int kSize = 16;

constexpr COLORREF kGreen = RGB(0x2e, 0xb8, 0x3c);
constexpr COLORREF kRed = RGB(0xdc, 0x2a, 0x22);
constexpr COLORREF kDarkRed = RGB(0x8a, 0x1a, 0x15);
constexpr COLORREF kOrange = RGB(0xf5, 0x8c, 0x14);
// Slow: a yellow that stays apart from the orange of the Hosts state item.
constexpr COLORREF kSlow = RGB(0xf2, 0xc8, 0x1e);
constexpr COLORREF kInk = RGB(0x4a, 0x52, 0x60);
constexpr COLORREF kTextLine = RGB(0x8a, 0x9a, 0xb0);
constexpr COLORREF kBlue = RGB(0x1d, 0x5f, 0xbf);
constexpr COLORREF kBookCover = RGB(0x2f, 0x62, 0xb0);
constexpr COLORREF kYellow = RGB(0xff, 0xd8, 0x40);
constexpr COLORREF kGear = RGB(0x70, 0x78, 0x86);
constexpr COLORREF kWhite = RGB(0xff, 0xff, 0xff);

using Draw = std::function<void(HDC)>;

// Scales each channel to two thirds with integer division, for outlines a shade below the fill:
// kGreen (46, 184, 60) becomes (30, 122, 40).
COLORREF Darker(COLORREF colour)
{
    return RGB(GetRValue(colour) * 2 / 3, GetGValue(colour) * 2 / 3, GetBValue(colour) * 2 / 3);
}

void Shape(HDC dc, COLORREF line, COLORREF fill, int width, const std::function<void()>& draw)
{
    // The Selection objects are declared after the pen and brush, so they are destroyed first,
    // before the GDI objects they selected.
    const GdiObject<HPEN> pen(::CreatePen(PS_SOLID, width, line));
    const GdiObject<HBRUSH> brush(::CreateSolidBrush(fill));
    const Selection penIn(dc, pen.Get());
    const Selection brushIn(dc, brush.Get());
    draw();
}

void Lines(HDC dc, COLORREF colour, int width, std::initializer_list<POINT> points)
{
    // A geometric pen takes its colour from a LOGBRUSH rather than from a COLORREF argument.
    const LOGBRUSH ink{BS_SOLID, colour, 0};
    const GdiObject<HPEN> pen(
        // Solid, with round ends and joins: those are the style's zero values.
        ::ExtCreatePen(PS_GEOMETRIC, static_cast<DWORD>(width), &ink, 0, nullptr));
    const Selection penIn(dc, pen.Get());
    ::Polyline(dc, points.begin(), static_cast<int>(points.size()));
}

void Ball(HDC dc, COLORREF colour)
{
    // GDI leaves out the right and bottom edges of the box, so the disc spans pixels 1 to 14; a
    // small white spot at the upper left sits on top as a highlight.
    Shape(dc, Darker(colour), colour, 1, [dc] { ::Ellipse(dc, 1, 1, 15, 15); });
    Shape(dc, kWhite, kWhite, 1, [dc] { ::Ellipse(dc, 4, 4, 7, 6); });
}

void Tick(HDC dc)
{
    // The same path twice: a 3-wide dark red stroke under a 1-wide red one, which leaves a dark
    // rim around a red core.
    Lines(dc, kDarkRed, 3, {{3, 8}, {6, 12}, {13, 3}});
    Lines(dc, kRed, 1, {{3, 8}, {6, 12}, {13, 3}});
}

void Prohibition(HDC dc)
{
    Shape(dc, kRed, kWhite, 2, [dc] { ::Ellipse(dc, 2, 2, 15, 15); });
    Lines(dc, kRed, 2, {{4, 4}, {12, 12}});
}

void Page(HDC dc)
{
    Shape(dc, kInk, kWhite, 1, [dc] {
        // The five points cut off the top-right corner, from (10, 1) to (13, 4), as a folded
        // corner.
        const POINT sheet[] = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
        ::Polygon(dc, sheet, static_cast<int>(std::size(sheet)));
    });
}

void QuestionMark(HDC dc, int x, int y, COLORREF colour)
{
    // (x, y) is where the hook ends; the dot below it spans y + 3 to y + 5.
    Lines(dc, colour, 2,
          {{x - 2, y - 2}, {x - 1, y - 4}, {x + 1, y - 4}, {x + 2, y - 2}, {x, y}, {x, y + 1}});
    Shape(dc, colour, colour, 1, [dc, x, y] { ::Ellipse(dc, x - 1, y + 3, x + 2, y + 6); });
}

void PageOfText(HDC dc)
{
    Page(dc);
    int y = 4;
    // Five text lines at y = 4, 6, 8, 10 and 12, each ending at its listed x, with the first and
    // last shorter.
    for (const int end : {9, 12, 12, 12, 10}) {
        Lines(dc, kTextLine, 1, {{5, y}, {end, y}});
        y += 2;
    }
}

void HelpBook(HDC dc)
{
    // The white rectangle, offset one pixel down and right, is drawn before the cover, so only a
    // page edge along the right and bottom stays visible.
    Shape(dc, kInk, kWhite, 1, [dc] { ::Rectangle(dc, 3, 2, 14, 15); });
    Shape(dc, Darker(kBookCover), kBookCover, 1, [dc] { ::Rectangle(dc, 2, 1, 13, 14); });
    QuestionMark(dc, 8, 7, kYellow);
}

void AboutPage(HDC dc)
{
    Page(dc);
    QuestionMark(dc, 8, 8, kBlue);
}

void SettingsWindow(HDC dc)
{
    Shape(dc, kInk, kWhite, 1, [dc] { ::Rectangle(dc, 1, 1, 14, 12); });
    Shape(dc, kBlue, kBlue, 1, [dc] { ::Rectangle(dc, 2, 2, 13, 4); });
    // A grey disc at the lower right, two 2-wide spokes crossing at (11, 11), and a white hub
    // drawn last over their crossing.
    Shape(dc, Darker(kGear), kGear, 1, [dc] { ::Ellipse(dc, 7, 7, 15, 15); });
    Lines(dc, kGear, 2, {{11, 6}, {11, 15}});
    Lines(dc, kGear, 2, {{6, 11}, {15, 11}});
    Shape(dc, kWhite, kWhite, 1, [dc] { ::Ellipse(dc, 10, 10, 13, 13); });
}

// A rounded badge with a pulse trace: readable on light and dark panels.
void TrayBody(HDC dc, COLORREF body, COLORREF rim, COLORREF trace)
{
    Shape(dc, rim, body, 1, [dc] { ::RoundRect(dc, 0, 0, 16, 16, 7, 7); });
    Lines(dc, trace, 2, {{2, 8}, {5, 8}, {6, 4}, {8, 12}, {10, 6}, {11, 8}, {13, 8}});
}

void TrayAllUp(HDC dc)
{
    TrayBody(dc, RGB(0x2b, 0x7d, 0xc8), RGB(0x0e, 0x3a, 0x6b), kWhite);
}

// A red disc with a white bar in the lower right corner.
void TraySomeDown(HDC dc)
{
    // Starts from the full all-up badge and covers its lower-right quarter.
    TrayAllUp(dc);
    Shape(dc, kWhite, kRed, 1, [dc] { ::Ellipse(dc, 6, 6, 16, 16); });
    Lines(dc, kWhite, 2, {{9, 11}, {13, 11}});
}

// A yellow disc with a clock's hands in the same corner: slow, none down.
void TraySomeSlow(HDC dc)
{
    TrayAllUp(dc);
    Shape(dc, kWhite, kSlow, 1, [dc] { ::Ellipse(dc, 6, 6, 16, 16); });
    Lines(dc, kInk, 1, {{11, 8}, {11, 11}, {14, 11}});
}

void TrayStopped(HDC dc)
{
    TrayBody(dc, RGB(0x9a, 0x9f, 0xa6), RGB(0x50, 0x55, 0x5c), RGB(0xee, 0xee, 0xee));
}

// Each picture gets a fresh kSize canvas; the icon made from it is owned by the returned
// IconHandle.
IconHandle Painted(const Draw& draw)
{
    IconCanvas canvas(kSize);
    draw(canvas.Dc());
    return IconHandle(canvas.MakeIcon());
}

} // namespace

HICON MainImageIcon(MainImage image)
{
    // A function-local static, built once on the first call and kept for the rest of the run; an
    // entry's position is the MainImage value that selects it.
    static const std::array<IconHandle, 10> icons{
        Painted([](HDC dc) { Ball(dc, kGreen); }),
        Painted([](HDC dc) { Ball(dc, kRed); }),
        Painted(Tick),
        Painted(Prohibition),
        Painted([](HDC dc) { Ball(dc, kOrange); }),
        Painted(PageOfText),
        Painted(HelpBook),
        Painted(AboutPage),
        Painted(SettingsWindow),
        Painted([](HDC dc) { Ball(dc, kSlow); }),
    };
    const auto index = static_cast<std::size_t>(image);
    return index < icons.size() ? icons[index].Get() : nullptr;
}

HICON TrayIconPicture(TrayState state)
{
    static const std::array<IconHandle, 4> icons{Painted(TrayAllUp), Painted(TraySomeDown),
                                                 Painted(TraySomeSlow), Painted(TrayStopped)};
    const auto index = static_cast<std::size_t>(state);
    // Unlike MainImageIcon, a value outside the list falls back to the all-up picture instead of
    // null.
    return index < icons.size() ? icons[index].Get() : icons[0].Get();
}

} // namespace pelmora
