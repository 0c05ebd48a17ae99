#include "win32/help/help_desk.h"

#include <exception>
#include <optional>
#include <utility>

#include "core/base/error_message.h"
#include "win32/help/help_context.h"
#include "win32/help/help_viewer.h"
#include "win32/widgets/error_box.h"
#include "win32/widgets/message_loop.h"

namespace pelmora {
namespace {

HelpDesk* theDesk = nullptr;

bool Held(int key)
{
    return ::GetKeyState(key) < 0;
}

} // namespace

HelpDesk::HelpDesk()
{
    theDesk = this;
    SetMessageFilter([this](const MSG& message) { return HelpKey(message); });
}

HelpDesk::~HelpDesk()
{
    SetMessageFilter(nullptr);
    theDesk = nullptr;
}

void HelpDesk::ShowHelp(HelpContext context)
{
    std::optional<HelpFile> file = LoadHelpFor(context);
    if (!file) {
        return;
    }
    if (!viewer_) {
        viewer_ = std::make_unique<TfrmHelp>();
    }
    viewer_->Open(std::move(*file), static_cast<int>(context));
}

// F1 alone; with Shift or Ctrl it is another key. A key held down opens
// help once, and its repeats go nowhere else either. The key comes in no
// window's handler, so a failure is shown here as a handler's would be.
bool HelpDesk::HelpKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_F1 || Held(VK_SHIFT) ||
        Held(VK_CONTROL)) {
        return false;
    }
    const HelpContext context = HelpContextFor(message.hwnd);
    if (context == HelpContext::None) {
        return false;
    }
    constexpr LPARAM kWasDown = LPARAM{1} << 30;
    if ((message.lParam & kWasDown) != 0) {
        return true;
    }
    try {
        ShowHelp(context);
    } catch (...) {
        ShowErrorBox(::GetAncestor(message.hwnd, GA_ROOT), ErrorMessage(std::current_exception()));
    }
    return true;
}

void ShowHelp(HelpContext context)
{
    if (theDesk != nullptr) {
        theDesk->ShowHelp(context);
    }
}

} // namespace pelmora
