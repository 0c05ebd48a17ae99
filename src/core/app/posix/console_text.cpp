#include "core/app/console_text.h"

namespace pelmora {

std::vector<std::string> ConsoleArguments(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

// A terminal takes the bytes as they are.
void PrepareConsoleOutput() {}

} // namespace pelmora
