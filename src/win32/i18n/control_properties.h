#pragma once

#include <string_view>
#include <vector>

#include "core/i18n/form_property.h"

namespace pelmora {

class Control;
class Dialog;

// What a language file can set on a control of a form, by its kind: every
// control publishes Hint (its tooltip), Visible, Enabled, Left, Top, Width
// and Height; buttons, check boxes, group boxes and labels Caption, labels
// Alignment (0 left, 1 right, 2 centre); text fields Text; list and combo
// boxes Items, list views their column captions as Items. Number fields
// publish no Text.
std::vector<NamedProperty> ControlProperties(Control& control, Dialog& form);

// "Caption" for buttons, check boxes, group boxes and labels, "Text" for
// text fields, empty for the other kinds.
std::string_view ImpliedControlProperty(const Control& control);

} // namespace pelmora
