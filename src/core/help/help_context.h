#pragma once

#include <optional>

#include "core/help/help_file.h"

namespace pelmora {

// Help contexts: the number of the help topic that F1 opens for a control,
// as the help file numbers its topics. None: the control has none.
enum class HelpContext : int {
    None = 0,
    HelpItem = 1,      // the tray menu's Help item
    Notices = 2,       // the pop-up, its memo and the log memo
    Settings = 3,      // the settings dialog
    About = 5,         // the About box
    StatusWindow = 14, // the status window
};

// The help file when it holds the topic of the context; nothing when there
// is no context, or the file is missing or unreadable or lacks the topic, so
// that help then shows nothing at all. The file is read anew for every
// request: an edited file shows at once.
std::optional<HelpFile> LoadHelpFor(HelpContext context);

} // namespace pelmora
