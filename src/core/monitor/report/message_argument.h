#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// A message of the language file with its placeholders filled: every
// `placeholder` ("%1") in `text` becomes `value`. The scan goes on after each
// value, so a value holding the placeholder is never filled itself.
std::string WithArgument(std::string text, const std::string& value,
                         std::string_view placeholder = "%1");

} // namespace pelmora
