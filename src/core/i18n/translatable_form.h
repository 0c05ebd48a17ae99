#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/i18n/form_property.h"

namespace pelmora {

// One window as a language file sees it, implemented by a front-end over its
// own controls. A component is a handle the front-end gives out and takes
// back unchanged; a null handle stands for the window itself.
class TranslatableForm {
public:
    using Component = void*;

    TranslatableForm() = default;
    TranslatableForm(const TranslatableForm&) = delete;
    TranslatableForm& operator=(const TranslatableForm&) = delete;
    virtual ~TranslatableForm() = default;

    // The window's own component of that name, matched without regard to
    // case; null when it has none. Controls of another window (a dialog it
    // opened) and items added to a menu at run time are not its components.
    virtual Component FindComponent(std::string_view name) = 0;

    // Every property the component, or the window itself for null,
    // publishes; the names stay valid while the program runs.
    virtual std::vector<NamedProperty> Properties(Component component) = 0;

    // The property that a key naming only the component sets: "Caption" for
    // buttons, menu items, check boxes, labels and group boxes, "Text" for
    // edit fields; empty for a kind without one (list and combo boxes among
    // them). The name stays valid while the program runs.
    virtual std::string_view ImpliedProperty(Component component) = 0;

    // The decimal separator of the locale the window shows numbers in
    // (UTF-8, as it may take more than one byte).
    virtual std::string DecimalSeparator() = 0;
};

} // namespace pelmora
