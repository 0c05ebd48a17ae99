#pragma once

#include <string>
#include <string_view>

#include "core/i18n/translatable_form.h"

namespace pelmora {

class Dialog;

// A form of the program as a language file sees it: its name (the section)
// and its components.
class NamedForm : public TranslatableForm {
public:
    virtual std::string FormName() const = 0;
    // After its section was applied: what the window makes of messages of
    // the current language follows it.
    virtual void Translated() {}
};

// Applies the form's section of the current language file, in file order.
void TranslateForm(NamedForm& form);
// The same for a dialog, over its registered controls.
void TranslateForm(Dialog& dialog);

// The windows the program makes at start (frmMain, frmLog), which every
// change of language translates again; each is registered while it lives.
void RegisterApplicationForm(NamedForm& form);
void UnregisterApplicationForm(NamedForm& form);
// Translates every registered window, in the order they were registered.
void TranslateAllForms();

} // namespace pelmora
