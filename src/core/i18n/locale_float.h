#pragma once

#include <optional>
#include <string_view>

namespace pelmora {

// A floating-point number as a language file writes it for its locale:
// blanks around it, an optional sign, digits with at most one decimal
// separator, then an optional exponent ("e" or "E", an optional sign and
// digits). The separator is the locale's own or ".", so a file written for
// another locale still reads. No digit grouping, no infinity or NaN, nothing
// beyond the range of a double.
std::optional<double> ParseLocaleFloat(std::string_view text, std::string_view decimalSeparator);

} // namespace pelmora
