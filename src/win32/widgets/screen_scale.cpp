#include "win32/widgets/screen_scale.h"

#include <windows.h>

namespace pelmora {

int ScaledToScreen(int pixelsAt96)
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return ::MulDiv(pixelsAt96, dpi, 96);
}

} // namespace pelmora
