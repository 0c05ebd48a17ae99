#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The UTF-8 text as code points, each capital letter of the Latin, Greek
// and Cyrillic alphabets turned into its small letter, so that a search in
// one folded text for another ignores case and never matches half a
// character. A byte that is not UTF-8 becomes a value above U+10FFFF of its
// own, which only that byte matches.
std::u32string FoldCase(std::string_view utf8);

} // namespace pelmora
