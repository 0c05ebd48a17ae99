/*
 * Applies the current language document's section, named by a form's FormName, to that form and
 * then calls its Translated hook. A dialog is wrapped in a DialogForm for the same path.
 * Registered forms are kept as raw pointers in a process-wide list that TranslateAllForms walks in
 * registration order.
 */
#include "win32/i18n/form_translation.h"

#include <algorithm>
#include <vector>

#include "core/config/ini_document.h"
#include "core/i18n/form_translator.h"
#include "core/i18n/languages.h"
#include "win32/i18n/dialog_form.h"

namespace pelmora {
namespace {

std::vector<NamedForm*>& ApplicationForms()
{
    // A function-local static, so the list exists on first use, whichever call comes first.
    static std::vector<NamedForm*> forms;
    return forms;
}

} // namespace

void TranslateForm(NamedForm& form)
{
    ApplyFormSection(form, form.FormName(), *CurrentLanguageDocument());
    form.Translated();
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
    // std::erase removes every occurrence of the pointer, so a form registered twice leaves no
    // entry behind.
    std::erase(ApplicationForms(), &form);
}

void TranslateAllForms()
{
    for (NamedForm* form : ApplicationForms()) {
        TranslateForm(*form);
    }
}

} // namespace pelmora
