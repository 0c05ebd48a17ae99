#pragma once

namespace pelmora {

// Pixels per logical inch of the screen, for point sizes.
int ScreenPixelsPerInch();

} // namespace pelmora
