#pragma once

#include "core/help/help_context.h"

class QAction;
class QWidget;

namespace pelmora {

// A help context rides on a widget or a menu action as a property.
void SetHelpContext(QWidget* widget, HelpContext context);
void SetHelpContext(QAction* action, HelpContext context);

// The control's own context, None when it carries none.
HelpContext HelpContextOf(const QWidget* widget);
HelpContext HelpContextOf(const QAction* action);

// The context that F1 on this control opens: its own, or else that of the
// nearest control around it, up to and including its window (a dialog does
// not borrow the context of the window that owns it). None when none has one.
HelpContext HelpContextFor(const QWidget* widget);

} // namespace pelmora
