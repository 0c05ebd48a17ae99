#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/i18n/form_translation.h"

namespace pelmora {

class Dialog;

// A dialog as a language file sees it: its registered controls are its
// components, and the dialog itself publishes Caption.
class DialogForm final : public NamedForm {
public:
    // `translated` runs after each translation (none: nothing).
    explicit DialogForm(Dialog& dialog, std::function<void()> translated = {});

    std::string FormName() const override;
    Component FindComponent(std::string_view name) override;
    std::vector<NamedProperty> Properties(Component component) override;
    std::string_view ImpliedProperty(Component component) override;
    std::string DecimalSeparator() override;
    void Translated() override;

private:
    Dialog& dialog_;
    std::function<void()> translated_;
};

} // namespace pelmora
