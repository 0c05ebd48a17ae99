#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/config/host_entry_mode.h"
#include "core/config/popup_font_target.h"
#include "core/config/settings.h"
#include "core/config/settings_host_lines.h"
#include "win32/widgets/button.h"
#include "win32/widgets/combo_box.h"
#include "win32/widgets/dialog.h"
#include "win32/widgets/gdi_object.h"
#include "win32/widgets/label.h"
#include "win32/widgets/list_box.h"
#include "win32/widgets/panel.h"
#include "win32/widgets/spin_edit.h"

namespace pelmora {

// The settings dialog frmSettings: the host list, the check parameters, the
// view and the language, one page at a time as lbSettings picks. It edits a
// copy of the settings, which the Settings command fills and takes back as a
// whole; only the pop-up font (applied to `popUp` at once) and the language
// take effect while it is open.
class TfrmSettings final : public Dialog {
public:
    TfrmSettings(HWND owner, PopUpFontTarget& popUp);

    // Shows these values on the first page, without taking the language into
    // effect; `startAtLogin` ticks the "start at login" box.
    void Fill(const Settings& settings, bool startAtLogin);
    // The values as edited: the copy filled in, with what the controls hold.
    Settings Edited() const;
    bool StartAtLogin() const;

    void SelectPage(int index);
    int Page() const;
    const SettingsHostLines& HostLines() const { return lines_; }

    // The controls, for the tests that drive the dialog.
    ListBox& SettingsList() { return lbSettings_; }
    ListBox& HostList() { return lbxHosts_; }
    Button& ButtonNamed(const char* name);
    ComboBox& LanguageBox() { return cbLang_; }

private:
    static constexpr int kPages = 4;

    void Layout();
    void lbSettingsClick();
    void AddHost(HostEntryMode mode);
    void lbxHostsClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnFontInPopUpClick();
    void cbLangDropDown();
    void cbLangChange(const std::wstring& text);
    void ShowLines();
    void ShowFontOnButton(const PopUpFont& font);

    PopUpFontTarget& popUp_;
    Settings values_;
    SettingsHostLines lines_;
    PopUpFont font_;
    GdiObject<HFONT> buttonFont_;

    ListBox lbSettings_;
    std::array<std::unique_ptr<Panel>, kPages> pages_;
    Panel Panel1_;
    Button btnOK_;
    Button btnCancel_;
    Button btnHelp_;
    // Host list
    Button gbHostList_;
    ListBox lbxHosts_;
    Button btnAddIP_;
    Button btnAddHTTP_;
    Button btnAddLan_;
    Button btnEdit_;
    Button btnDelete_;
    // Check parameters
    Button gbCheckParams_;
    Label lbPopUpDelay_;
    SpinEdit sePopUpInt_;
    Label lbCheckInterval_;
    SpinEdit seCheckPeriod_;
    Label lbParallelChecks_;
    SpinEdit seParallelChecks_;
    Label lbAttempts_;
    SpinEdit seAttempts_;
    Label lbEchoCount_;
    SpinEdit seEchoCount_;
    Label lbSlowRoundTrip_;
    SpinEdit seSlowRoundTrip_;
    Label lbSlowLoss_;
    SpinEdit seSlowLoss_;
    // View
    Button gbView_;
    Button btnFontInPopUp_;
    Label lbReportStyle_;
    ComboBox cbReportStyle_;
    Button cbAutostart_;
    // Languages
    Button gbLanguages_;
    Label lbSelectLang_;
    ComboBox cbLang_;
};

} // namespace pelmora
