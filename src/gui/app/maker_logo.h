#pragma once

#include <QPixmap>

namespace pelmora {

// The maker's logo, a tall narrow picture of 34 x 193 units drawn `scale`
// times as large, sharp on a screen of the given device pixel ratio.
QPixmap MakerLogo(double scale, double devicePixelRatio);

} // namespace pelmora
