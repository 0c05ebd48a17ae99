/*
 * Turns the core's balloon shape into GDI terms for a W x H window. PopUpRegion packs the row
 * spans of PopUpRegionSpans into one rectangle-list region. PaintPopUpOutline draws each piece of
 * PopUpOutline as its own polyline, with the points rounded to whole pixels. Both take only the
 * width and height, so the region and the outline are made from the same two numbers.
 */
#include "win32/shell/popup_region.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/shell/popup_shape.h"
#include "win32/widgets/gdi_object.h"

namespace pelmora {

HRGN PopUpRegion(int width, int height)
{
    const std::vector<PixelSpan> spans = PopUpRegionSpans(width, height);
    std::vector<RECT> rows;
    rows.reserve(spans.size());
    for (const PixelSpan& span : spans) {
        // Each span becomes a rectangle one pixel high on its row, e.g. span {left 3, right 17, y
        // 0} becomes RECT {3, 0, 17, 1}.
        rows.push_back({span.left, span.y, span.right, span.y + 1});
    }
    // One rectangle a row-span: the region holds exactly the core's pixels.
    std::vector<char> data(sizeof(RGNDATAHEADER) + rows.size() * sizeof(RECT));
    // ExtCreateRegion reads the header and then the rectangles from one buffer; nRgnSize counts
    // only the rectangles' bytes, and rcBound is the whole window.
    RGNDATAHEADER header{};
    header.dwSize = sizeof header;
    header.iType = RDH_RECTANGLES;
    header.nCount = static_cast<DWORD>(rows.size());
    header.nRgnSize = static_cast<DWORD>(rows.size() * sizeof(RECT));
    header.rcBound = {0, 0, width, height};
    std::memcpy(data.data(), &header, sizeof header);
    std::memcpy(data.data() + sizeof header, rows.data(), rows.size() * sizeof(RECT));
    return ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                             reinterpret_cast<const RGNDATA*>(data.data()));
}

void PaintPopUpOutline(HDC dc, int width, int height)
{
    // A cosmetic pen leaves out a polyline's last pixel, as each piece of
    // the outline expects.
    const GdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    const Selection penIn(dc, pen.Get());
    for (const std::vector<PixelPoint>& piece : PopUpOutline(width, height)) {
        std::vector<POINT> points;
        points.reserve(piece.size());
        for (const PixelPoint& point : piece) {
            // lround rounds halves away from zero, so 2.5 becomes 3.
            points.push_back({std::lround(point.x), std::lround(point.y)});
        }
        ::Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
}

} // namespace pelmora
