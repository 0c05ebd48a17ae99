#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Any bytes as valid UTF-8 that still tells them all apart: a host entry
// written in an old copy's 8-bit code page must neither break a JSON or
// metrics reader nor become the same text as its neighbour.
//
// Every well-formed UTF-8 character stands as it is; each other byte is
// written "\xHH" (upper-case hex); a backslash right before an "x" is written
// "\x5C". Read back left to right, each "\x" and two hex digits is that byte
// and anything else stands for itself. Valid text without "\x" is unchanged.
std::string ReversibleText(std::string_view bytes);

} // namespace pelmora
