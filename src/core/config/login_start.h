#pragma once

#include <cstdint>
#include <filesystem>

namespace pelmora {

// Whether the program starts when the user logs in, kept where the system
// looks at login: the desktop's autostart entry on Linux, a shortcut in the
// user's Startup folder on Windows. An entry there that starts another
// program (another copy) is the user's: it is never changed.

// The running program's entry: on Linux
// <config home>/autostart/io.github.tamsel.Pelmora.desktop, on Windows
// <Startup folder>\Pelmora.lnk.
std::filesystem::path LoginStartFile();

struct LoginStartStatus {
    bool on = false;      // the system starts what the entry names at login
    bool foreign = false; // the entry starts something other than the program
};

// What `file` says about starting `executable`.
LoginStartStatus ReadLoginStart(const std::filesystem::path& file,
                                const std::filesystem::path& executable);

enum class LoginStartChange : std::uint8_t { None, Written, Removed, Refused };

// Makes `file` start `executable` at login, with no arguments, or removes
// it. A foreign entry stays as it is: Refused when it should have changed.
// Throws SettingsWriteError when the entry cannot be written or removed.
LoginStartChange SetLoginStart(const std::filesystem::path& file,
                               const std::filesystem::path& executable, bool on);

} // namespace pelmora
