#include "core/config/login_start.h"

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <system_error>

#include "core/config/ini_file.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// COM for this thread while one shortcut is read or written. A thread that
// already joined another apartment keeps it: the shell link object lives in
// either.
class ComScope {
public:
    ComScope() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope()
    {
        if (SUCCEEDED(result_)) {
            ::CoUninitialize();
        }
    }

private:
    HRESULT result_;
};

// The shell's link object: what a .lnk file holds, read or written through
// IShellLinkW and saved or loaded through IPersistFile.
class ShellLink {
public:
    ShellLink()
    {
        IShellLinkW* link = nullptr;
        if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void**>(&link)))) {
            return;
        }
        link_ = link;
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link_->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            file_ = file;
        }
    }
    ShellLink(const ShellLink&) = delete;
    ShellLink& operator=(const ShellLink&) = delete;
    ~ShellLink()
    {
        if (file_ != nullptr) {
            file_->Release();
        }
        if (link_ != nullptr) {
            link_->Release();
        }
    }

    bool Load(const fs::path& file)
    {
        return Made() && SUCCEEDED(file_->Load(file.c_str(), STGM_READ));
    }

    // The program the shortcut starts; empty for a shortcut to something
    // that is no file (a folder of the shell's own, a printer).
    fs::path Target() const
    {
        // The longest path the system takes.
        std::wstring path(32768, L'\0');
        if (!Made() ||
            link_->GetPath(path.data(), static_cast<int>(path.size()), nullptr, 0) != S_OK) {
            return {};
        }
        path.resize(path.find(L'\0'));
        return path;
    }

    // Starts `executable` with no arguments and its own folder as the
    // working folder, as when it is opened where it lies.
    bool Save(const fs::path& file, const fs::path& executable)
    {
        return Made() && SUCCEEDED(link_->SetPath(executable.c_str())) &&
               SUCCEEDED(link_->SetWorkingDirectory(executable.parent_path().c_str())) &&
               SUCCEEDED(file_->Save(file.c_str(), TRUE));
    }

private:
    bool Made() const { return link_ != nullptr && file_ != nullptr; }

    ComScope com_; // first: made before the objects and gone after them
    IShellLinkW* link_ = nullptr;
    IPersistFile* file_ = nullptr;
};

// Paths name one program however they are spelt: in another case, with
// short 8.3 names or with forward slashes.
bool SameProgram(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error);
}

} // namespace

fs::path LoginStartFile()
{
    PWSTR folder = nullptr;
    fs::path file;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Startup, KF_FLAG_DEFAULT, nullptr, &folder))) {
        file = fs::path(folder) / L"Pelmora.lnk";
    }
    ::CoTaskMemFree(folder);
    return file;
}

// A file of the shortcut's name is started at login (the system's own switch
// for it is a registry value, which the program leaves alone). One that
// cannot be read as a shortcut to this program is another program's.
LoginStartStatus ReadLoginStart(const fs::path& file, const fs::path& executable)
{
    if (::GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return {};
    }
    ShellLink link;
    const bool ours = link.Load(file) && SameProgram(link.Target(), executable);
    return {.on = true, .foreign = !ours};
}

LoginStartChange SetLoginStart(const fs::path& file, const fs::path& executable, bool on)
{
    const LoginStartStatus status = ReadLoginStart(file, executable);
    if (status.foreign) {
        return on == status.on ? LoginStartChange::None : LoginStartChange::Refused;
    }
    if (on && !status.on) {
        ShellLink link;
        if (!link.Save(file, executable)) {
            // A shortcut cut short would read as another program's, never
            // to be removed.
            ::DeleteFileW(file.c_str());
            throw SettingsWriteError(file);
        }
        return LoginStartChange::Written;
    }
    if (!on && status.on) {
        if (::DeleteFileW(file.c_str()) == 0 && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
            throw SettingsWriteError(file);
        }
        return LoginStartChange::Removed;
    }
    return LoginStartChange::None;
}

} // namespace pelmora
