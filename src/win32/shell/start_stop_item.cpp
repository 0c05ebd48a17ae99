/*
 * Measures and paints the owner-drawn Start/Stop item in the system's menu font made bold. Each
 * call makes its own font and frees it before it returns, so nothing is kept between the two
 * calls.
 */
#include "win32/shell/start_stop_item.h"

#include <algorithm>

#include "win32/widgets/gdi_object.h"

namespace pelmora {
namespace {

// Copies the system's menu font with its weight raised to bold; the caller owns the returned font.
HFONT BoldMenuFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMenuFont.lfWeight = FW_BOLD;
    return ::CreateFontIndirectW(&metrics.lfMenuFont);
}

} // namespace

void MeasureStartStopItem(HWND owner, const std::wstring& caption, MEASUREITEMSTRUCT& item)
{
    const HDC dc = ::GetDC(owner);
    const GdiObject<HFONT> font(BoldMenuFont());
    SIZE extent{};
    {
        const Selection fontIn(dc, font.Get());
        ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    }
    ::ReleaseDC(owner, dc);
    // Leaves 22 pixels before the caption for the picture and 16 after it. For example, a 40 x 15
    // caption gives an item of 78 x 22, and the height is never below 22.
    item.itemWidth = static_cast<UINT>(22 + extent.cx + 16);
    item.itemHeight = static_cast<UINT>(std::max<LONG>(22, extent.cy + 6));
}

void DrawStartStopItem(const DRAWITEMSTRUCT& item, HICON picture, const std::wstring& caption)
{
    const HDC dc = item.hDC;
    // A menu does not erase an item it leaves to its owner: the menu's own
    // colour keeps the highlight from showing.
    ::FillRect(dc, &item.rcItem, ::GetSysColorBrush(COLOR_MENU));
    ::DrawIconEx(dc, 7, 3, picture, 16, 16, 0, nullptr, DI_NORMAL);
    // The Selection is declared after the font, so the font is deselected before it is deleted.
    const GdiObject<HFONT> font(BoldMenuFont());
    const Selection fontIn(dc, font.Get());
    ::SetTextColor(dc, kStartStopColour);
    ::SetBkMode(dc, TRANSPARENT);
    RECT clip = item.rcItem;
    ::ExtTextOutW(dc, item.rcItem.left + 22, item.rcItem.top + 2, ETO_CLIPPED, &clip,
                  caption.c_str(), static_cast<UINT>(caption.size()), nullptr);
}

} // namespace pelmora
