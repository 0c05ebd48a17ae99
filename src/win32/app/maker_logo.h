#pragma once

#include <windows.h>

#include "win32/widgets/gdi_object.h"

namespace pelmora {

// The maker's logo for the About box: a tall narrow picture designed on 34
// by 193 units, drawn to fill `width` by `height` pixels.
GdiObject<HBITMAP> MakerLogo(int width, int height);

} // namespace pelmora
