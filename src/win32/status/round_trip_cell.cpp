#include "win32/status/round_trip_cell.h"

#include <string>

#include "core/status/round_trip_graph.h"
#include "win32/widgets/gdi_object.h"
#include "win32/widgets/screen_scale.h"

namespace pelmora {
namespace {

constexpr COLORREF kAnswered = RGB(0, 140, 0);
constexpr COLORREF kSlow = RGB(235, 190, 0);
constexpr COLORREF kLost = RGB(220, 0, 0);

// The label's place is as wide as the widest label needs, so every row's
// graph spans the same width and the rows' hours stand one under another.
int LabelWidth(HDC dc)
{
    SIZE size{};
    ::GetTextExtentPoint32W(dc, L"5000 ms", 7, &size);
    return size.cx;
}

} // namespace

void PaintRoundTripCell(HDC dc, const RECT& cell, const SampleRing& samples,
                        std::chrono::system_clock::time_point now)
{
    const int margin = ScaledToScreen(3);
    const int labelWidth = LabelWidth(dc);
    const RECT box{cell.left + margin, cell.top + margin, cell.right - 2 * margin - labelWidth,
                   cell.bottom - margin};
    const RoundTripGraph graph =
        DrawRoundTripGraph(samples, now, box.right - box.left, box.bottom - box.top);

    const int saved = ::SaveDC(dc);
    const GdiObject<HPEN> answered(::CreatePen(PS_SOLID, 1, kAnswered));
    const GdiObject<HPEN> slow(::CreatePen(PS_SOLID, 1, kSlow));
    const GdiObject<HPEN> lost(::CreatePen(PS_SOLID, 1, kLost));
    ::SelectObject(dc, lost.Get());
    for (const int x : graph.lost) {
        ::MoveToEx(dc, box.left + x, box.top, nullptr);
        ::LineTo(dc, box.left + x, box.bottom);
    }
    for (const GraphPoint& point : graph.points) {
        const int x = box.left + point.x;
        const int y = box.top + point.y;
        ::SelectObject(dc, point.slow ? slow.Get() : answered.Get());
        // A point after a gap starts a line of its own; alone it is a dot.
        if (point.joined) {
            ::LineTo(dc, x, y);
        } else {
            ::MoveToEx(dc, x, y, nullptr);
        }
        // A line leaves out its last pixel.
        ::SetPixelV(dc, x, y, point.slow ? kSlow : kAnswered);
    }

    // The top is a round number of milliseconds, 10 at least: "50 ms".
    const std::wstring label =
        std::to_wstring(std::chrono::duration_cast<std::chrono::milliseconds>(graph.top).count()) +
        L" ms";
    RECT place{box.right + margin, cell.top, cell.right - margin, cell.bottom};
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &place,
                DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::RestoreDC(dc, saved);
}

} // namespace pelmora
