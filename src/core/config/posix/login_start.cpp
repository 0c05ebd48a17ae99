/*
 * Maps the login-start calls onto the desktop autostart entry under the config home and passes
 * each one through unchanged, except that a read drops the entry's program path.
 */
#include "core/config/login_start.h"

#include "core/base/app_paths.h"
#include "core/config/posix/autostart_entry.h"

namespace pelmora {

namespace fs = std::filesystem;

fs::path LoginStartFile()
{
    return AutostartFilePath(ConfigHome());
}

LoginStartStatus ReadLoginStart(const fs::path& file, const fs::path& executable)
{
    const AutostartStatus entry = ReadAutostart(file, executable);
    return {.on = entry.on, .foreign = entry.foreign};
}

LoginStartChange SetLoginStart(const fs::path& file, const fs::path& executable, bool on)
{
    return SetAutostart(file, executable, on);
}

} // namespace pelmora
