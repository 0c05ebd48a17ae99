/*
 * Reads the screen's vertical pixels per logical inch from a screen device context, which is
 * released as soon as it has been read.
 */
#include "win32/widgets/screen_dpi.h"

#include <windows.h>

namespace pelmora {

int ScreenPixelsPerInch()
{
    const HDC screen = ::GetDC(nullptr);
    const int pixels = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

} // namespace pelmora
