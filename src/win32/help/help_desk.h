#pragma once

#include <windows.h>

#include <memory>

#include "core/help/help_context.h"

namespace pelmora {

class TfrmHelp;

// The program's help: F1 in any window, modal dialogs included, opens the
// help viewer at the help context of the window that has the key
// (win32/help/help_context.h); ShowHelp opens it at a given context. One
// at a time; it takes the message loops' filter for as long as it lives.
class HelpDesk {
public:
    HelpDesk();
    ~HelpDesk();
    HelpDesk(const HelpDesk&) = delete;
    HelpDesk& operator=(const HelpDesk&) = delete;

    // Shows the topic of the help file whose number is the context, in the
    // one viewer window. Nothing at all is shown when the help file is
    // missing or unreadable or has no such topic.
    void ShowHelp(HelpContext context);

    // The viewer window, made by the first help that found its topic.
    TfrmHelp* Viewer() const { return viewer_.get(); }

private:
    bool HelpKey(const MSG& message);

    std::unique_ptr<TfrmHelp> viewer_;
};

// The same as HelpDesk::ShowHelp on the program's help desk; nothing while
// there is none.
void ShowHelp(HelpContext context);

} // namespace pelmora
