#include "gui/shell/releasing_menu.h"

#include <QTimer>

namespace pelmora {

void ReleasingMenu::hideEvent(QHideEvent* event)
{
    QMenu::hideEvent(event);
    // Once the hiding is done, and only if the menu was not shown again
    // meanwhile (a submenu the pointer comes back to).
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) {
            destroy();
        }
    });
}

} // namespace pelmora
