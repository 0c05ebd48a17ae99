#pragma once

#include <string>

namespace pelmora::test {

// The clipboard's Unicode text; empty when it holds none or cannot be had.
std::wstring ClipboardText();

} // namespace pelmora::test
