/*
 * Scales a 96-DPI length with MulDiv, which rounds; for example, 10 at 144 DPI gives 15.
 */
#include "win32/widgets/screen_scale.h"

#include <windows.h>

#include "win32/widgets/screen_dpi.h"

namespace pelmora {

int ScaledToScreen(int pixelsAt96)
{
    return ::MulDiv(pixelsAt96, ScreenPixelsPerInch(), 96);
}

} // namespace pelmora
