/*
 * Reads a number written for a locale by copying it, piece by piece, into the C form that
 * std::from_chars reads, with the locale's separator turned into ".". With separator ",", " -1,5e2
 * " becomes "-1.5e2" and reads as -150. "1.5" also reads, but "1,5" with separator "." fails on
 * the leftover ",".
 */
#include "core/i18n/locale_float.h"

#include <charconv>
#include <string>
#include <system_error>

#include "core/base/char_class.h"

namespace pelmora {
namespace {

// Appends the digits at the start of `text` to `out` and drops them from
// `text`; whether there were any.
bool TakeDigits(std::string_view& text, std::string& out)
{
    std::size_t count = 0;
    while (count < text.size() && IsAsciiDigit(text[count])) {
        ++count;
    }
    out.append(text.substr(0, count));
    text.remove_prefix(count);
    return count > 0;
}

// The locale's separator is tried before "."; at most one separator is taken.
bool TakeSeparator(std::string_view& text, std::string_view decimalSeparator)
{
    if (!decimalSeparator.empty() && text.starts_with(decimalSeparator)) {
        text.remove_prefix(decimalSeparator.size());
        return true;
    }
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        return true;
    }
    return false;
}

} // namespace

std::optional<double> ParseLocaleFloat(std::string_view text, std::string_view decimalSeparator)
{
    text = Trim(text, IsBlank);
    // The number in the C form, which from_chars reads whatever the locale.
    std::string number;
    if (text.starts_with('-') || text.starts_with('+')) {
        number += text.front();
        text.remove_prefix(1);
    }
    bool digits = TakeDigits(text, number);
    if (TakeSeparator(text, decimalSeparator)) {
        number += '.';
        // Digits before or after the separator suffice, so ".5" passes this check while a lone
        // separator fails.
        digits = TakeDigits(text, number) || digits;
    }
    if (!digits) {
        return std::nullopt;
    }
    if (text.starts_with('e') || text.starts_with('E')) {
        number += 'e';
        text.remove_prefix(1);
        if (text.starts_with('-') || text.starts_with('+')) {
            number += text.front();
            text.remove_prefix(1);
        }
        if (!TakeDigits(text, number)) {
            return std::nullopt;
        }
    }
    // Anything left over, such as a second separator or digit grouping, fails the read.
    if (!text.empty()) {
        return std::nullopt;
    }
    // from_chars takes no "+".
    const std::size_t start = number.starts_with('+') ? 1 : 0;
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data() + start, end, value);
    // An out-of-range value such as "1e400" also ends here as an error.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace pelmora
