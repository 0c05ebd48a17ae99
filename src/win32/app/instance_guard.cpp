#include "win32/app/instance_guard.h"

#include "core/base/windows/wide_text.h"
#include "win32/shell/main_form.h"

namespace pelmora {

InstanceGuard::InstanceGuard(const std::string& applicationTitle)
    : title_(WideFromUtf8(applicationTitle))
{
    // No namespace prefix: the name belongs to this logon alone.
    const std::wstring name = L"PREVINST:" + title_;
    mutex_ = ::CreateMutexW(nullptr, TRUE, name.c_str());
    // Any error, "already exists" in particular, makes this a later copy;
    // so does a name taken by an object of another kind (no handle).
    first_ = mutex_ != nullptr && ::GetLastError() == ERROR_SUCCESS;
}

InstanceGuard::~InstanceGuard()
{
    if (mutex_ != nullptr) {
        ::CloseHandle(mutex_);
    }
}

void InstanceGuard::ActivatePreviousInstance() const
{
    const HWND running = ::FindWindowW(TfrmMain::kClassName, title_.c_str());
    if (running == nullptr) {
        return;
    }
    // Only the foreground process may hand the foreground on: let the running
    // copy take it.
    DWORD process = 0;
    ::GetWindowThreadProcessId(running, &process);
    ::AllowSetForegroundWindow(process);
    ::PostMessageW(running, TfrmMain::ActivationMessage(), 0, 0);
}

} // namespace pelmora
