#include "core/monitor/engine/lookup_bell.h"

#include <windows.h>

#include <system_error>

namespace pelmora {

// Manual reset: signalled until the engine has taken the answers.
LookupBell::LookupBell() : handle_(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    if (handle_ == nullptr) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateEventW");
    }
}

LookupBell::~LookupBell()
{
    ::CloseHandle(handle_);
}

void LookupBell::Ring()
{
    ::SetEvent(handle_);
}

void LookupBell::Silence()
{
    ::ResetEvent(handle_);
}

} // namespace pelmora
