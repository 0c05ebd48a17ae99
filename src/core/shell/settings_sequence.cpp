#include "core/shell/settings_sequence.h"

#include <exception>
#include <filesystem>

#include "core/base/app_paths.h"
#include "core/base/free_heap.h"
#include "core/base/path_text.h"
#include "core/config/host_lines.h"
#include "core/config/ini_file.h"
#include "core/config/login_start.h"
#include "core/i18n/languages.h"
#include "core/monitor/hosts/host_list.h"
#include "core/shell/worker_hold.h"

namespace pelmora {
namespace {

// The login entry follows the box, unless it belongs to another copy of the
// program: that one is the user's to remove, and the message says where it is.
std::optional<std::string> ApplyStartAtLogin(bool on)
{
    const std::filesystem::path file = LoginStartFile();
    try {
        if (SetLoginStart(file, ExecutablePath(), on) == LoginStartChange::Refused) {
            return MessageText("AutostartElsewhere") + "\n" + Utf8OfPath(file);
        }
    } catch (const SettingsWriteError& error) {
        return error.what();
    }
    return std::nullopt;
}

} // namespace

SettingsSequence::SettingsSequence(HostList& hosts, const Settings& running, SettingsFront& front)
    : hosts_(hosts), running_(running), front_(front)
{
}

void SettingsSequence::Run()
{
    if (open_) {
        return;
    }
    open_ = true;
    std::optional<std::string> failure;
    try {
        SettingsChoice values{running_, ReadLoginStart(LoginStartFile(), ExecutablePath()).on};
        values.settings.hosts = HostLinesOf(hosts_);
        values.settings.language = CurrentLanguage();
        if (const std::optional<SettingsChoice> edited = front_.EditSettings(values)) {
            failure = Apply(*edited);
        } else {
            LoadLanguageName();
            front_.Retranslate();
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    open_ = false;
    // The dialog is gone; what it took is free again.
    ReturnFreeHeap();
    // The worker is released and the dialog gone before the user reads it.
    if (failure) {
        front_.ShowError(*failure);
    }
}

void SettingsSequence::EditHost(std::size_t index)
{
    const HostEntry* entry = hosts_.At(index);
    if (open_ || entry == nullptr) {
        return;
    }
    open_ = true;
    std::optional<std::string> failure;
    try {
        const HostLine line{entry->Target(), entry->Proxy()};
        const std::optional<HostLine> edited = front_.EditHostLine(line);
        // The list cannot change meanwhile: the dialog is modal, and the
        // Settings command waits while this one is open.
        if (edited && *edited != line && index < hosts_.Count()) {
            Settings settings = running_;
            settings.hosts = HostLinesOf(hosts_);
            settings.hosts[index] = *edited;
            failure = ApplyAndSave(settings);
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    open_ = false;
    ReturnFreeHeap();
    if (failure) {
        front_.ShowError(*failure);
    }
}

std::optional<std::string> SettingsSequence::Apply(const SettingsChoice& choice)
{
    std::optional<std::string> failure = ApplyAndSave(choice.settings);
    if (const auto refused = ApplyStartAtLogin(choice.startAtLogin)) {
        failure = failure ? *failure + "\n\n" + *refused : *refused;
    }
    return failure;
}

// The list is replaced while no cycle runs and none can start, since the
// worker reads it without a lock and names entries by index.
std::optional<std::string> SettingsSequence::ApplyAndSave(const Settings& settings)
{
    const WorkerHold hold(worker_);
    ReplaceHostList(hosts_, settings.hosts);
    front_.ApplySettings(settings);
    try {
        Settings saved = settings;
        saved.language = CurrentLanguage();
        const SettingsLocation files = SettingsFiles();
        SaveSettings(saved, files.write, files.read);
    } catch (const SettingsWriteError& error) {
        return error.what();
    }
    return std::nullopt;
}

} // namespace pelmora
