/*
 * Adapts a Dialog to the NamedForm interface: components are looked up by the dialog, a non-null
 * component is handled as a Control, and a null component stands for the dialog itself, which
 * publishes only Caption.
 */
#include "win32/i18n/dialog_form.h"

#include <utility>

#include "core/base/windows/wide_text.h"
#include "win32/i18n/control_properties.h"
#include "win32/widgets/control.h"
#include "win32/widgets/dialog.h"
#include "win32/widgets/locale_text.h"

namespace pelmora {

DialogForm::DialogForm(Dialog& dialog, std::function<void()> translated)
    : dialog_(dialog), translated_(std::move(translated))
{
}

std::string DialogForm::FormName() const
{
    return dialog_.Name();
}

TranslatableForm::Component DialogForm::FindComponent(std::string_view name)
{
    return dialog_.FindComponent(name);
}

std::vector<NamedProperty> DialogForm::Properties(Component component)
{
    if (component != nullptr) {
        // Relies on the dialog's FindComponent handing out Controls.
        return ControlProperties(*static_cast<Control*>(component), dialog_);
    }
    // The null component is the dialog; its Caption sets the window caption.
    return {{"Caption", TextProperty{[this](const std::string& text) {
                 dialog_.SetCaption(WideFromUtf8(text));
             }}}};
}

std::string_view DialogForm::ImpliedProperty(Component component)
{
    return component != nullptr ? ImpliedControlProperty(*static_cast<Control*>(component))
                                : std::string_view();
}

std::string DialogForm::DecimalSeparator()
{
    // The locale's separator, returned as UTF-8.
    return Utf8FromWide(LocaleDecimalSeparator());
}

void DialogForm::Translated()
{
    // An empty callback is skipped.
    if (translated_) {
        translated_();
    }
}

} // namespace pelmora
