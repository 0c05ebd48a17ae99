#pragma once

#include <windows.h>

namespace pelmora {

// The balloon shape of a W x H window (PopUpRegionSpans) as a GDI region;
// the caller owns it until it gives it to SetWindowRgn.
HRGN PopUpRegion(int width, int height);

// Draws the balloon's outline (PopUpOutline) with a 1-pixel black pen.
void PaintPopUpOutline(HDC dc, int width, int height);

} // namespace pelmora
