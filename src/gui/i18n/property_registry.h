#pragma once

#include <string_view>
#include <vector>

#include "core/i18n/form_property.h"

class QAbstractButton;
class QObject;

namespace pelmora {

// The tray icon keeps the hint a language file gave it under this dynamic
// property, so that what the program adds to its tooltip can go beside it.
inline constexpr const char* kTrayHintProperty = "trayHint";

// The properties the object's kind publishes, bound to the object. Their
// setters change the Qt property that shows the same thing, exactly as the
// program's own code would, so whatever the widget does on such a change
// happens.
//
// Every widget: Hint (tool tip), Visible, Enabled (yes/no), Left, Top, Width,
// Height. Windows: Caption, Opacity (floating point, 0 to 1). Buttons and
// check boxes: Caption. Labels: Caption, Alignment (0 left, 1 right,
// 2 centre). Group boxes: Caption. Edit fields: Text, PasswordChar. List and
// combo boxes: Items. List views (tables): Items, their column headers. Menu
// items: Caption, Hint, Visible, Enabled. The tray icon: Hint. Spin fields
// and memos publish no Text; menus, timers and other objects publish nothing.
std::vector<NamedProperty> PublishedProperties(QObject& object);

// The property that a key naming only the component sets: Caption for push
// and speed buttons, menu items, check boxes, labels and group boxes; Text
// for edit fields, spin fields and memos (of which only edit fields publish
// it); empty for every other kind, list and combo boxes included.
std::string_view ImpliedProperty(const QObject& component);

// A skinned button publishes Caption like any button but has no implied
// property, so only "<name>.Caption" renames it.
void MarkAsSkinnedButton(QAbstractButton& button);

} // namespace pelmora
