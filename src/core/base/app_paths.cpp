/*
 * Finds the program's folders and settings files. Two function-local overrides hold paths for
 * tests and --config, which take precedence over the executable's folder and the located settings.
 * The existence checks swallow file system errors and report false.
 */
#include "core/base/app_paths.h"

#include <system_error>

#include "core/base/system_paths.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// A function-local static is made on first use, so setting it never depends on static
// initialisation order.
fs::path& ExecutableDirOverride()
{
    static fs::path folder;
    return folder;
}

fs::path& SettingsFileOverride()
{
    static fs::path file;
    return file;
}

// The error_code overloads do not throw; an inaccessible path counts as no folder.
bool IsFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

} // namespace

fs::path ExecutablePath()
{
    // The executable path is asked of the system once and kept for every later call.
    static const fs::path real = RunningExecutablePath();
    return real;
}

fs::path ExecutableDir()
{
    if (!ExecutableDirOverride().empty()) {
        return ExecutableDirOverride();
    }
    return ExecutablePath().parent_path();
}

fs::path DataDirFor(const fs::path& executableDir)
{
    if (executableDir.empty()) {
        // Without a known executable folder, the build-configured install folder is used.
        return PELMORA_INSTALLED_DATA_DIR;
    }
    for (const char* shipped : {"Languages", "Help", "Skins"}) {
        if (IsFolder(executableDir / shipped)) {
            return executableDir;
        }
    }
    // lexically_normal folds the relative "..", for example bin/../share/pelmora into
    // share/pelmora, without touching the disk.
    return (executableDir / PELMORA_DATA_DIR_FROM_BIN).lexically_normal();
}

fs::path DataDir()
{
    return DataDirFor(ExecutableDir());
}

SettingsLocation LocateSettings(const fs::path& executableDir,
                                const std::function<fs::path()>& configHome)
{
    const fs::path beside = executableDir / "Pelmora.ini";
    // A replaceable Pelmora.ini beside the executable is both read and written.
    if (Exists(beside) && MayReplace(beside)) {
        return {beside, beside};
    }
    const fs::path own = configHome() / "Pelmora" / "Pelmora.ini";
    // Before the user's own file exists, a read-only copy beside the executable seeds the values,
    // and the first save goes to the user's file.
    if (!Exists(own) && Exists(beside)) {
        return {beside, own};
    }
    return {own, own};
}

SettingsLocation SettingsFiles()
{
    if (!SettingsFileOverride().empty()) {
        // --config reads and writes the same file.
        return {SettingsFileOverride(), SettingsFileOverride()};
    }
    return LocateSettings(ExecutableDir(), ConfigHome);
}

fs::path SettingsFilePath()
{
    return SettingsFiles().read;
}

void SetExecutableDirForTesting(const fs::path& folder)
{
    ExecutableDirOverride() = folder;
}

void SetSettingsFilePath(const fs::path& file)
{
    SettingsFileOverride() = file;
}

} // namespace pelmora
