#pragma once

#include <string>
#include <vector>

namespace pelmora {

// The console checker's arguments, in UTF-8 as the core takes texts: on
// Linux `argv` as it stands, on Windows the wide command line, so that a
// path or name with any letters comes through.
std::vector<std::string> ConsoleArguments(int argc, char** argv);

// Makes standard output and error carry the checker's bytes as they are:
// on Windows in binary mode (LF line ends, as on Linux and as the readers
// of the JSON and OpenMetrics formats expect) with the console reading
// them as UTF-8; nothing to do on Linux.
void PrepareConsoleOutput();

} // namespace pelmora
