#include "win32/i18n/form_translation.h"

#include <algorithm>
#include <vector>

#include "core/base/windows/wide_text.h"
#include "core/config/ini_document.h"
#include "core/config/ini_file.h"
#include "core/i18n/form_translator.h"
#include "core/i18n/languages.h"
#include "win32/i18n/control_properties.h"
#include "win32/widgets/control.h"
#include "win32/widgets/dialog.h"
#include "win32/widgets/locale_text.h"

namespace pelmora {
namespace {

std::vector<NamedForm*>& ApplicationForms()
{
    static std::vector<NamedForm*> forms;
    return forms;
}

// A dialog's registered controls are its components; the dialog itself
// publishes Caption.
class DialogForm final : public NamedForm {
public:
    explicit DialogForm(Dialog& dialog) : dialog_(dialog) {}

    std::string FormName() const override { return dialog_.Name(); }

    Component FindComponent(std::string_view name) override { return dialog_.FindComponent(name); }

    std::vector<NamedProperty> Properties(Component component) override
    {
        if (component != nullptr) {
            return ControlProperties(*static_cast<Control*>(component), dialog_);
        }
        return {{"Caption", TextProperty{[this](const std::string& text) {
                     dialog_.SetCaption(WideFromUtf8(text));
                 }}}};
    }

    std::string_view ImpliedProperty(Component component) override
    {
        return component != nullptr ? ImpliedControlProperty(*static_cast<Control*>(component))
                                    : std::string_view();
    }

    std::string DecimalSeparator() override { return Utf8FromWide(LocaleDecimalSeparator()); }

private:
    Dialog& dialog_;
};

} // namespace

void TranslateForm(NamedForm& form)
{
    ApplyFormSection(form, form.FormName(), ReadIniFile(LanguageFilePath(CurrentLanguage())));
}

void TranslateForm(Dialog& dialog)
{
    DialogForm form(dialog);
    TranslateForm(form);
}

void RegisterApplicationForm(NamedForm& form)
{
    ApplicationForms().push_back(&form);
}

void UnregisterApplicationForm(NamedForm& form)
{
    std::erase(ApplicationForms(), &form);
}

void TranslateAllForms()
{
    for (NamedForm* form : ApplicationForms()) {
        TranslateForm(*form);
    }
}

} // namespace pelmora
