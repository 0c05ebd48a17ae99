#pragma once

namespace pelmora {

// A length laid out for 96 dots per inch, on this screen: forms grow with a
// screen that reports more, as their fonts do.
int ScaledToScreen(int pixelsAt96);

} // namespace pelmora
