#include "win32/widgets/message_loop.h"

#include <utility>

namespace pelmora {
namespace {

std::function<bool(const MSG&)>& Filter()
{
    static std::function<bool(const MSG&)> filter;
    return filter;
}

} // namespace

void SetMessageFilter(std::function<bool(const MSG&)> filter)
{
    Filter() = std::move(filter);
}

bool PumpMessage(HWND dialog)
{
    MSG message{};
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
        }
        return false;
    }
    if (Filter() && Filter()(message)) {
        return true;
    }
    if (dialog != nullptr && ::IsDialogMessageW(dialog, &message)) {
        return true;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    return true;
}

int RunMessageLoop()
{
    while (PumpMessage(nullptr)) {
    }
    MSG quit{};
    return ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)
               ? static_cast<int>(quit.wParam)
               : 1;
}

} // namespace pelmora
