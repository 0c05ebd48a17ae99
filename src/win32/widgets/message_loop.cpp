/*
 * Keeps one message filter and a list of modeless forms in function-local statics, shared by every
 * loop that calls PumpMessage, including nested modal ones. Each message goes to the filter first,
 * then to the given dialog's navigation, then to a listed modeless form's. Only when none of these
 * takes it is the message translated and dispatched.
 */
#include "win32/widgets/message_loop.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

std::function<bool(const MSG&)>& Filter()
{
    static std::function<bool(const MSG&)> filter;
    return filter;
}

std::vector<HWND>& ModelessForms()
{
    static std::vector<HWND> forms;
    return forms;
}

// True when the keyboard navigation of the modeless form the message is
// for took it.
bool TakenByModelessForm(MSG& message)
{
    const std::vector<HWND>& forms = ModelessForms();
    if (forms.empty() || message.hwnd == nullptr) {
        return false;
    }
    const HWND form = ::GetAncestor(message.hwnd, GA_ROOT);
    return std::find(forms.begin(), forms.end(), form) != forms.end() &&
           ::IsDialogMessageW(form, &message);
}

} // namespace

void AddModelessForm(HWND form)
{
    ModelessForms().push_back(form);
}

void RemoveModelessForm(HWND form)
{
    std::erase(ModelessForms(), form);
}

void SetMessageFilter(std::function<bool(const MSG&)> filter)
{
    Filter() = std::move(filter);
}

bool PumpMessage(HWND dialog)
{
    MSG message{};
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW gives 0 on WM_QUIT and -1 on failure. On a quit, the quit is posted again with
    // the same code so an outer loop sees it too.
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
    if (TakenByModelessForm(message)) {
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
    // This takes back the re-posted quit to return its code, or 1 if none is queued.
    MSG quit{};
    return ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)
               ? static_cast<int>(quit.wParam)
               : 1;
}

} // namespace pelmora
