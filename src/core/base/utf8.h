#pragma once

#include <cstddef>
#include <string_view>

namespace pelmora {

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no
// cut sequence, no overlong form, no surrogate and nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 character that starts at `at`, or 0
// when the bytes there are not one.
std::size_t Utf8CharacterLength(std::string_view bytes, std::size_t at);

} // namespace pelmora
