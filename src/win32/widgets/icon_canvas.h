#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "win32/widgets/gdi_object.h"

namespace pelmora {

// A small square to draw a picture on with GDI, then made into an icon:
// whatever was left untouched is transparent.
class IconCanvas {
public:
    explicit IconCanvas(int size);
    ~IconCanvas();
    IconCanvas(const IconCanvas&) = delete;
    IconCanvas& operator=(const IconCanvas&) = delete;

    HDC Dc() const { return dc_; }
    // The icon of what was drawn; the canvas may be drawn on again after.
    HICON MakeIcon() const;

private:
    int size_;
    HDC dc_;
    std::uint32_t* pixels_ = nullptr;
    GdiObject<HBITMAP> bitmap_;
    HGDIOBJ previous_ = nullptr;
};

} // namespace pelmora
