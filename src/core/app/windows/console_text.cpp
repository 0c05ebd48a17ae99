/*
 * Gives the Windows console checker UTF-8 arguments from the wide command line, and sets standard
 * output and error to raw bytes shown as UTF-8.
 */
#include "core/app/console_text.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <memory>

#include "core/base/windows/wide_text.h"

namespace pelmora {

std::vector<std::string> ConsoleArguments(int argc, char** argv)
{
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> wide(
        ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
    // If the wide command line cannot be split, the argv bytes in the ANSI code page are returned
    // instead.
    if (!wide) {
        // The ANSI arguments are better than none.
        return {argv + 1, argv + argc};
    }
    std::vector<std::string> arguments;
    // Index 0 is the program's own name, skipped as on Linux.
    for (int i = 1; i < count; ++i) {
        arguments.push_back(Utf8FromWide(wide.get()[i]));
    }
    return arguments;
}

// Binary mode stops the C runtime from turning LF into CRLF.
void PrepareConsoleOutput()
{
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
}

} // namespace pelmora
