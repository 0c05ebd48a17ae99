#pragma once

#include "win32/i18n/form_translation.h"

namespace pelmora {

class TfrmMain;

// frmMain as a language file sees it: the tray menu's items (Caption,
// Enabled) and the tray icon spTrayIcon1 (Hint, the tip's first line).
// Registered for every change of language while it lives.
class MainFormTranslation final : public NamedForm {
public:
    explicit MainFormTranslation(TfrmMain& form);
    ~MainFormTranslation() override;
    MainFormTranslation(const MainFormTranslation&) = delete;
    MainFormTranslation& operator=(const MainFormTranslation&) = delete;

    std::string FormName() const override { return "frmMain"; }
    Component FindComponent(std::string_view name) override;
    std::vector<NamedProperty> Properties(Component component) override;
    std::string_view ImpliedProperty(Component component) override;
    std::string DecimalSeparator() override;
    void Translated() override;

private:
    TfrmMain& form_;
};

} // namespace pelmora
