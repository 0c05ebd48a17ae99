#include "win32/shell/main_form_translation.h"

#include <cstdint>

#include "core/base/windows/wide_text.h"
#include "core/config/ini_document.h"
#include "win32/shell/main_form.h"
#include "win32/widgets/locale_text.h"

namespace pelmora {
namespace {

// Menu items are named by their identifiers; the tray icon by one past
// every identifier the menu uses.
constexpr std::uintptr_t kTrayIcon = 0xFFFF;

} // namespace

MainFormTranslation::MainFormTranslation(TfrmMain& form) : form_(form)
{
    RegisterApplicationForm(*this);
}

MainFormTranslation::~MainFormTranslation()
{
    UnregisterApplicationForm(*this);
}

TranslatableForm::Component MainFormTranslation::FindComponent(std::string_view name)
{
    if (EqualsIgnoringCase(name, "spTrayIcon1")) {
        return reinterpret_cast<Component>(kTrayIcon);
    }
    const UINT id = form_.TrayItems().ItemNamed(name);
    return id == 0 ? nullptr : reinterpret_cast<Component>(static_cast<std::uintptr_t>(id));
}

std::vector<NamedProperty> MainFormTranslation::Properties(Component component)
{
    const auto id = reinterpret_cast<std::uintptr_t>(component);
    if (id == 0) {
        return {}; // the hidden window shows no text of its own
    }
    if (id == kTrayIcon) {
        return {
            {"Hint", TextProperty{[this](const std::string& hint) { form_.SetTrayHint(hint); }}}};
    }
    const auto item = static_cast<UINT>(id);
    return {
        {"Caption", TextProperty{[this, item](const std::string& caption) {
             form_.Menu().SetCaption(item, WideFromUtf8(caption));
         }}},
        {"Enabled",
         EnumProperty{2,
                      [this, item](std::int32_t on) { form_.Menu().SetEnabled(item, on != 0); }}},
    };
}

std::string_view MainFormTranslation::ImpliedProperty(Component component)
{
    const auto id = reinterpret_cast<std::uintptr_t>(component);
    return id != 0 && id != kTrayIcon ? "Caption" : "";
}

std::string MainFormTranslation::DecimalSeparator()
{
    return Utf8FromWide(LocaleDecimalSeparator());
}

// The submenu's last item past a screenful is made of a message.
void MainFormTranslation::Translated()
{
    form_.Menu().TranslateMoreHosts();
}

} // namespace pelmora
