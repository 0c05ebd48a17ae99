#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace pelmora {

// Texts cross between the core and the windows here. The core's texts are
// UTF-8 (files of older copies are read into it from their code page), and
// Qt's 8-bit encoding on Linux is UTF-8 whatever the locale, so nothing is
// re-encoded on the way.
QString FromLocal8Bit(std::string_view text);
std::string ToLocal8Bit(const QString& text);

} // namespace pelmora
