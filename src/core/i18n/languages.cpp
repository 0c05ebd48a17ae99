#include "core/i18n/languages.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "core/base/app_paths.h"
#include "core/base/file_stamp.h"
#include "core/base/path_text.h"
#include "core/config/ini_file.h"

namespace pelmora {
namespace {

std::string& CurrentLanguageStore()
{
    static std::string language;
    return language;
}

// The language file's document, read again when its stamp moved or after a
// few seconds. A cycle that logs hundreds of changes asks for its messages
// dozens of times within a second, and under Wine each read of the file
// costs three trips to Wine's server; the stamp costs none. A file just
// written has no stamp yet and is read at every call, so an edit counts at
// once; the few seconds bound what the stamp cannot see (on Windows, a file
// of the same size put back with its old write time).
std::shared_ptr<const IniDocument> LanguageDocument(const std::filesystem::path& file)
{
    constexpr auto kKeptFor = std::chrono::seconds(5);
    struct Kept {
        std::filesystem::path file;
        FileStamp stamp;
        std::chrono::steady_clock::time_point readAt;
        std::shared_ptr<const IniDocument> document;
    };
    static std::mutex mutex;
    static Kept kept;
    // Taken before the read: a change meanwhile moves the stamp again.
    const std::optional<FileStamp> stamp = SettledStampOf(file);
    const auto now = std::chrono::steady_clock::now();
    if (stamp) {
        const std::scoped_lock lock(mutex);
        if (kept.document && kept.stamp == *stamp && now - kept.readAt < kKeptFor &&
            kept.file == file) {
            return kept.document;
        }
    }
    auto document = std::make_shared<const IniDocument>(ReadIniFile(file));
    if (stamp) {
        const std::scoped_lock lock(mutex);
        kept = Kept{file, *stamp, now, document};
    }
    return document;
}

} // namespace

const std::string& CurrentLanguage()
{
    return CurrentLanguageStore();
}

void SetCurrentLanguage(std::string name)
{
    CurrentLanguageStore() = std::move(name);
}

std::filesystem::path LanguagesFolder()
{
    return DataDir() / "Languages";
}

std::filesystem::path LanguageFilePath(std::string_view languageName)
{
    // The name is used as it stands, an empty one included: ".lng" alone
    // names no file, and every message then shows its key.
    return LanguagesFolder() / PathFromUtf8(std::string(languageName) + ".lng");
}

std::shared_ptr<const IniDocument> CurrentLanguageDocument()
{
    return LanguageDocument(LanguageFilePath(CurrentLanguage()));
}

std::string MessageText(std::string_view key)
{
    return CurrentLanguageDocument()->ReadString("Messages", key, key);
}

void LoadLanguageName()
{
    SetCurrentLanguage(
        ReadIniFile(SettingsFilePath()).ReadString("General", "Language", "English"));
}

} // namespace pelmora
