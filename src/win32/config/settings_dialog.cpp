/*
 * Builds the settings dialog: a list of four page names on the left, four panels that act as
 * pages, and a bottom panel with OK, Cancel and Help. Choosing a name in the list shows only its
 * panel. Fill loads a Settings value and the autostart flag into the controls, and Edited returns
 * the stored copy with each control's value written back. Host list changes go through lines_,
 * which owns the rows and the selection, and ShowLines redraws the list box from it after each
 * change. Two choices take effect before OK: a chosen pop-up font is applied to the pop-up at
 * once, and a language change retranslates every form and lays this one out again.
 */
#include "win32/config/settings_dialog.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/base/windows/wide_text.h"
#include "core/config/language_list.h"
#include "core/config/setting_keys.h"
#include "core/config/settings_field_values.h"
#include "core/i18n/languages.h"
#include "win32/config/add_host_dialog.h"
#include "win32/help/help_context.h"
#include "win32/help/help_desk.h"
#include "win32/i18n/form_translation.h"
#include "win32/widgets/error_box.h"
#include "win32/widgets/font_chooser.h"

namespace pelmora {
namespace {

// The designed layout, in pixels; the check parameters may make the dialog
// taller.
constexpr int kClientWidth = 435;
// The smallest client height; Layout grows it when the check-parameter labels need more room.
constexpr int kClientHeight = 325;
// The gap between the dialog's edge, the selector, the pages and the button panel.
constexpr int kBorder = 3;
constexpr int kSelectorWidth = 121;
constexpr int kPanelHeight = 27;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kGap = 8;

// Control identifiers, one per control; none is IDOK or IDCANCEL.
enum : int {
    // Values count up from 1000 in this order, so kLanguageId is 1033.
    kSelectorId = 1000,
    kOkId,
    kCancelId,
    kHelpId,
    kHostGroupId,
    kHostsId,
    kAddIpId,
    kAddHttpId,
    kAddLanId,
    kEditId,
    kDeleteId,
    kCheckGroupId,
    kPopUpLabelId,
    kPopUpId,
    kPeriodLabelId,
    kPeriodId,
    kParallelLabelId,
    kParallelId,
    kAttemptsLabelId,
    kAttemptsId,
    kEchoCountLabelId,
    kEchoCountId,
    kSlowRoundTripLabelId,
    kSlowRoundTripId,
    kSlowLossLabelId,
    kSlowLossId,
    kViewGroupId,
    kFontId,
    kReportLabelId,
    kReportId,
    kAutostartId,
    kLanguageGroupId,
    kLanguageLabelId,
    kLanguageId,
};

// value() throws std::bad_optional_access when the key has no bounds, and construction then fails.
const SettingBounds& BoundsOf(std::string_view key)
{
    return FindSettingKey("CheckParams", key).bounds.value();
}

} // namespace

// Members are built in the class's declaration order, not in this list's order, so each page and
// Panel1_ has to be declared before the controls whose parent handle is taken from it. The pop-up
// and check-period fields get no bounds here.
TfrmSettings::TfrmSettings(HWND owner, PopUpFontTarget& popUp)
    : Dialog("frmSettings", L"Settings", owner), popUp_(popUp),
      lbSettings_(Handle(), "lbSettings", kSelectorId), pages_{std::make_unique<Panel>(Handle()),
                                                               std::make_unique<Panel>(Handle()),
                                                               std::make_unique<Panel>(Handle()),
                                                               std::make_unique<Panel>(Handle())},
      Panel1_(Handle()), btnOK_(Panel1_.Handle(), "btnOK", kOkId, Button::Kind::Push, L"OK"),
      btnCancel_(Panel1_.Handle(), "btnCancel", kCancelId, Button::Kind::Push, L"Cancel"),
      btnHelp_(Panel1_.Handle(), "btnHelp", kHelpId, Button::Kind::Push, L"Help"),
      gbHostList_(pages_[0]->Handle(), "gbHostList", kHostGroupId, Button::Kind::GroupBox,
                  L"Host list"),
      lbxHosts_(pages_[0]->Handle(), "lbxHosts", kHostsId),
      btnAddIP_(pages_[0]->Handle(), "btnAddIP", kAddIpId, Button::Kind::Push, L"Add IP"),
      btnAddHTTP_(pages_[0]->Handle(), "btnAddHTTP", kAddHttpId, Button::Kind::Push, L"Add HTTP"),
      btnAddLan_(pages_[0]->Handle(), "btnAddLan", kAddLanId, Button::Kind::Push, L"Add LAN"),
      btnEdit_(pages_[0]->Handle(), "btnEdit", kEditId, Button::Kind::Push, L"Edit"),
      btnDelete_(pages_[0]->Handle(), "btnDelete", kDeleteId, Button::Kind::Push, L"Delete"),
      gbCheckParams_(pages_[1]->Handle(), "gbCheckParams", kCheckGroupId, Button::Kind::GroupBox,
                     L"Check parametrs"),
      lbPopUpDelay_(pages_[1]->Handle(), "lbPopUpDelay", kPopUpLabelId, L"Pop-up window delay, ms"),
      sePopUpInt_(pages_[1]->Handle(), "sePopUpInt", kPopUpId),
      lbCheckInterval_(pages_[1]->Handle(), "lbCheckInterval", kPeriodLabelId, L"Check period, ms"),
      seCheckPeriod_(pages_[1]->Handle(), "seCheckPeriod", kPeriodId),
      lbParallelChecks_(pages_[1]->Handle(), "lbParallelChecks", kParallelLabelId,
                        L"Hosts checked at the same time"),
      seParallelChecks_(pages_[1]->Handle(), "seParallelChecks", kParallelId,
                        BoundsOf("ParallelChecks").min, BoundsOf("ParallelChecks").max),
      lbAttempts_(pages_[1]->Handle(), "lbAttempts", kAttemptsLabelId,
                  L"Failed checks in a row before a host counts as down"),
      seAttempts_(pages_[1]->Handle(), "seAttempts", kAttemptsId, BoundsOf("Attempts").min,
                  BoundsOf("Attempts").max),
      lbEchoCount_(pages_[1]->Handle(), "lbEchoCount", kEchoCountLabelId,
                   L"Echo requests per check of an IP or LAN host"),
      seEchoCount_(pages_[1]->Handle(), "seEchoCount", kEchoCountId, BoundsOf("EchoCount").min,
                   BoundsOf("EchoCount").max),
      lbSlowRoundTrip_(pages_[1]->Handle(), "lbSlowRoundTrip", kSlowRoundTripLabelId,
                       L"Round trip above which a host counts as slow, ms (0: off)"),
      seSlowRoundTrip_(pages_[1]->Handle(), "seSlowRoundTrip", kSlowRoundTripId,
                       BoundsOf("SlowRoundTrip").min, BoundsOf("SlowRoundTrip").max),
      lbSlowLoss_(pages_[1]->Handle(), "lbSlowLoss", kSlowLossLabelId,
                  L"Loss above which a host counts as slow, % (0: off)"),
      seSlowLoss_(pages_[1]->Handle(), "seSlowLoss", kSlowLossId, BoundsOf("SlowLoss").min,
                  BoundsOf("SlowLoss").max),
      gbView_(pages_[2]->Handle(), "gbView", kViewGroupId, Button::Kind::GroupBox, L"View"),
      btnFontInPopUp_(pages_[2]->Handle(), "btnFontInPopUp", kFontId, Button::Kind::Push,
                      L"Font in pop-up window"),
      lbReportStyle_(pages_[2]->Handle(), "lbReportStyle", kReportLabelId, L"Show reports"),
      cbReportStyle_(pages_[2]->Handle(), "cbReportStyle", kReportId, false),
      cbAutostart_(pages_[2]->Handle(), "cbAutostart", kAutostartId, Button::Kind::CheckBox,
                   L"Start at login"),
      gbLanguages_(pages_[3]->Handle(), "gbLanguages", kLanguageGroupId, Button::Kind::GroupBox,
                   L"Languages"),
      lbSelectLang_(pages_[3]->Handle(), "lbSelectLang", kLanguageLabelId, L"Select language"),
      cbLang_(pages_[3]->Handle(), "cbLang", kLanguageId, true)
{
    // Registration happens before SetHint, SetHelpContext and TranslateForm below.
    for (Control* control : std::initializer_list<Control*>{&lbSettings_,       &btnOK_,
                                                            &btnCancel_,        &btnHelp_,
                                                            &gbHostList_,       &lbxHosts_,
                                                            &btnAddIP_,         &btnAddHTTP_,
                                                            &btnAddLan_,        &btnEdit_,
                                                            &btnDelete_,        &gbCheckParams_,
                                                            &lbPopUpDelay_,     &sePopUpInt_,
                                                            &lbCheckInterval_,  &seCheckPeriod_,
                                                            &lbParallelChecks_, &seParallelChecks_,
                                                            &lbAttempts_,       &seAttempts_,
                                                            &lbEchoCount_,      &seEchoCount_,
                                                            &lbSlowRoundTrip_,  &seSlowRoundTrip_,
                                                            &lbSlowLoss_,       &seSlowLoss_,
                                                            &gbView_,           &btnFontInPopUp_,
                                                            &lbReportStyle_,    &cbReportStyle_,
                                                            &cbAutostart_,      &gbLanguages_,
                                                            &lbSelectLang_,     &cbLang_}) {
        Register(*control);
    }
    // Each name's row matches its index in pages_, which lbSettingsClick relies on.
    lbSettings_.SetItems({L"Host list", L"Check parametrs", L"View", L"Languages"});
    // In the order of ReportStyle's values.
    cbReportStyle_.SetItems({L"Balloon by the tray, else a Windows notification", L"Balloon",
                             L"Windows notification", L"Balloon and Windows notification"});
    // Tooltips only for the host page's buttons.
    SetHint(btnAddIP_, L"Add IP address");
    SetHint(btnAddHTTP_, L"Add HTTP server");
    SetHint(btnAddLan_, L"Add LAN address");
    SetHint(btnEdit_, L"Edit selected host");
    SetHint(btnDelete_, L"Delete selected host");

    for (const Control* control : std::initializer_list<const Control*>{
             &lbSettings_, &btnHelp_, &btnCancel_, &btnOK_, &gbHostList_, &lbxHosts_, &btnAddIP_,
             &btnAddHTTP_, &btnAddLan_, &btnEdit_, &btnDelete_}) {
        // Only the selector, the buttons and the host page's controls are tied to the settings
        // help topic here.
        SetHelpContext(control->Handle(), HelpContext::Settings);
    }
    SetHelpContext(Panel1_.Handle(), HelpContext::Settings);
    // Help is what F1 on the Help button itself asks for.
    btnHelp_.OnClick([this] { ShowHelp(HelpContextFor(btnHelp_.Handle())); });

    lbSettings_.OnSelectionChange([this] { lbSettingsClick(); });
    btnOK_.OnClick([this] { SetModalResult(mrOK); });
    btnCancel_.OnClick([this] { SetModalResult(mrCancel); });
    btnAddIP_.OnClick([this] { AddHost(HostEntryMode::AddIP); });
    btnAddHTTP_.OnClick([this] { AddHost(HostEntryMode::AddHTTP); });
    btnAddLan_.OnClick([this] { AddHost(HostEntryMode::AddLAN); });
    btnEdit_.OnClick([this] { btnEditClick(); });
    btnDelete_.OnClick([this] { btnDeleteClick(); });
    lbxHosts_.OnSelectionChange([this] { lbxHostsClick(); });
    // A double click edits the selected host, just as the Edit button does.
    lbxHosts_.OnDoubleClick([this] { btnEditClick(); });
    btnFontInPopUp_.OnClick([this] { btnFontInPopUpClick(); });
    // The language list is filled only when it is opened.
    cbLang_.OnDropDown([this] { cbLangDropDown(); });
    cbLang_.OnTextChange([this](const std::wstring& text) { cbLangChange(text); });

    // Page 0 is shown before the texts are translated and the controls are placed.
    SelectPage(0);
    TranslateForm(*this);
    // Layout runs after translation, so the labels are measured with their translated texts.
    Layout();
    CentreOnScreen();
}

void TfrmSettings::Layout()
{
    // pageX is 3 + 121 + 3 = 127, pageWidth is 435 - 127 - 3 = 305 and inner is 305 - 16 = 289.
    const int pageX = kBorder + kSelectorWidth + kBorder;
    const int pageWidth = kClientWidth - pageX - kBorder;
    const int inner = pageWidth - 2 * kGap;
    const std::pair<Label*, SpinEdit*> fields[] = {{&lbPopUpDelay_, &sePopUpInt_},
                                                   {&lbCheckInterval_, &seCheckPeriod_},
                                                   {&lbParallelChecks_, &seParallelChecks_},
                                                   {&lbAttempts_, &seAttempts_},
                                                   {&lbEchoCount_, &seEchoCount_},
                                                   {&lbSlowRoundTrip_, &seSlowRoundTrip_},
                                                   {&lbSlowLoss_, &seSlowLoss_}};
    // The first label sits 18 pixels below the page's top, under its group box caption.
    constexpr int kFieldsTop = 2 * kGap + 2;
    constexpr int kFieldHeight = 21;
    // Below each label: a small gap, the field, and the space before the
    // next label (or the page's bottom edge).
    constexpr int kBelowLabel = 2 + kFieldHeight + 3 * kGap;
    // A language whose labels take more lines makes the whole dialog taller.
    int fieldsHeight = kFieldsTop;
    // Each label adds its own height plus 2 + 21 + 24 = 47 pixels. With labels 16 pixels high, the
    // total is 18 + 7 × 63 = 459.
    for (const auto& [label, field] : fields) {
        fieldsHeight += label->FittingHeight(inner) + kBelowLabel;
    }
    // The designed body is 325 - 6 - 27 = 292 pixels. In the example above the body becomes 459
    // and the client height 459 + 33 = 492.
    const int bodyHeight = std::max(kClientHeight - 2 * kBorder - kPanelHeight, fieldsHeight);
    SetClientSize(kClientWidth, bodyHeight + 2 * kBorder + kPanelHeight);

    // The selector and all four pages share the body's height; only the shown page is visible.
    lbSettings_.Place(kBorder, kBorder, kSelectorWidth, bodyHeight);
    for (const auto& page : pages_) {
        page->Place(pageX, kBorder, pageWidth, bodyHeight);
    }
    // The button panel sits right under the body and spans the width between the borders.
    Panel1_.Place(kBorder, kBorder + bodyHeight, kClientWidth - 2 * kBorder, kPanelHeight);
    // x is the panel's own width, 429. Help lands at 354, Cancel at 354 - 78 = 276 and OK at 198,
    // each 2 pixels from the panel's top.
    int x = kClientWidth - 2 * kBorder;
    for (Button* button : {&btnHelp_, &btnCancel_, &btnOK_}) {
        x -= kButtonWidth + (button == &btnHelp_ ? 0 : kBorder);
        button->Place(x, kPanelHeight - kButtonHeight, kButtonWidth, kButtonHeight);
    }

    gbHostList_.Place(0, 0, pageWidth, bodyHeight);
    // buttonX is 305 - 8 - 75 = 222, so the host list box is 206 pixels wide and 26 pixels shorter
    // than the body.
    const int buttonX = pageWidth - kGap - kButtonWidth;
    lbxHosts_.Place(kGap, 2 * kGap + 2, buttonX - 2 * kGap, bodyHeight - 3 * kGap - 2);
    int y = 2 * kGap + 2;
    for (Button* button : {&btnAddIP_, &btnAddHTTP_, &btnAddLan_, &btnEdit_, &btnDelete_}) {
        button->Place(buttonX, y, kButtonWidth, kButtonHeight);
        // The buttons stack 29 pixels apart.
        y += kButtonHeight + kGap / 2;
    }

    gbCheckParams_.Place(0, 0, pageWidth, bodyHeight);
    y = kFieldsTop;
    for (const auto& [label, field] : fields) {
        const int labelHeight = label->FittingHeight(inner);
        label->Place(kGap, y, inner, labelHeight);
        // Each spin field sits 2 pixels under its label and is 120 pixels wide.
        field->PlaceWithArrows(kGap, y + labelHeight + 2, 120, kFieldHeight);
        y += labelHeight + kBelowLabel;
    }

    gbView_.Place(0, 0, pageWidth, bodyHeight);
    // The View and Languages pages use fixed positions that do not depend on label heights.
    btnFontInPopUp_.Place(kGap, 2 * kGap + 2, inner, 40);
    lbReportStyle_.Place(kGap, 74, inner, 16);
    cbReportStyle_.Place(kGap, 92, inner, 120);
    cbAutostart_.Place(kGap, 130, inner, 20);

    gbLanguages_.Place(0, 0, pageWidth, bodyHeight);
    lbSelectLang_.Place(kGap, 2 * kGap + 2, inner, 16);
    cbLang_.Place(kGap, 2 * kGap + 20, 200, 160);
}

Button& TfrmSettings::ButtonNamed(const char* name)
{
    // dynamic_cast on a reference throws std::bad_cast when the named component is not a Button.
    return dynamic_cast<Button&>(*FindComponent(name));
}

// Sets the list's selection and then calls the click handler itself, so the shown page follows the
// selection.
void TfrmSettings::SelectPage(int index)
{
    lbSettings_.Select(index);
    lbSettingsClick();
}

// The index of the first visible page, or -1 while none is shown.
int TfrmSettings::Page() const
{
    for (int index = 0; index < kPages; ++index) {
        if (pages_[static_cast<std::size_t>(index)]->IsVisible()) {
            return index;
        }
    }
    return -1;
}

void TfrmSettings::lbSettingsClick()
{
    const int selected = lbSettings_.Selected();
    // No selection (-1) or an out-of-range index leaves the pages as they are.
    if (selected < 0 || selected >= kPages) {
        return;
    }
    for (int index = 0; index < kPages; ++index) {
        pages_[static_cast<std::size_t>(index)]->SetVisible(index == selected);
    }
}

void TfrmSettings::Fill(const Settings& settings, bool startAtLogin)
{
    // The whole value is kept so that fields with no control here come back unchanged from Edited.
    values_ = settings;
    // Each Fill starts on the host page.
    SelectPage(0);
    lines_ = SettingsHostLines(settings.hosts);
    ShowLines();
    sePopUpInt_.SetValue(settings.popUpInterval);
    seCheckPeriod_.SetValue(settings.checkPeriod);
    // parallelChecks is a size_t in Settings and goes to the spin field as a 64-bit value.
    seParallelChecks_.SetValue(static_cast<std::int64_t>(settings.parallelChecks));
    seAttempts_.SetValue(settings.attempts);
    seEchoCount_.SetValue(settings.echoCount);
    seSlowRoundTrip_.SetValue(settings.slowRoundTrip);
    seSlowLoss_.SetValue(settings.slowLoss);
    // The row index is the ReportStyle value, in the order the constructor listed the rows.
    cbReportStyle_.Select(static_cast<int>(settings.reportStyle));
    // Kept so Edited returns the font even when no new one is chosen.
    font_ = settings.font;
    ShowFontOnButton(settings.font);
    // Filling shows the language without taking it into effect.
    cbLang_.OnTextChange({});
    // With the handler detached, this SetText does not call cbLangChange, which would switch the
    // program's language; the handler is attached again on the next line.
    cbLang_.SetText(WideFromUtf8(settings.language));
    cbLang_.OnTextChange([this](const std::wstring& text) { cbLangChange(text); });
    cbAutostart_.SetChecked(startAtLogin);
}

Settings TfrmSettings::Edited() const
{
    // Starts from the copy Fill stored, then takes each control's current value.
    Settings edited = values_;
    edited.hosts = lines_.Hosts();
    edited.popUpInterval = sePopUpInt_.Value();
    edited.checkPeriod = seCheckPeriod_.Value();
    edited.parallelChecks = static_cast<std::size_t>(seParallelChecks_.Value());
    edited.attempts = seAttempts_.Value();
    edited.echoCount = seEchoCount_.Value();
    edited.slowRoundTrip = seSlowRoundTrip_.Value();
    edited.slowLoss = seSlowLoss_.Value();
    // Maps the selected row back to a ReportStyle.
    edited.reportStyle = ReportStyleAt(cbReportStyle_.Selected());
    edited.font = font_;
    // The combo's text is taken as it stands, whether picked from the list or typed.
    edited.language = Utf8FromWide(cbLang_.Text());
    return edited;
}

bool TfrmSettings::StartAtLogin() const
{
    return cbAutostart_.IsChecked();
}

void TfrmSettings::ShowLines()
{
    // The list box is rebuilt from lines_ every time, and then the model's selection is shown
    // again, or none (-1).
    std::vector<std::wstring> texts;
    for (const HostListLine& line : lines_.Lines()) {
        texts.push_back(WideFromUtf8(line.text));
    }
    lbxHosts_.SetItems(texts);
    const std::optional<std::size_t> selected = lines_.Selected();
    lbxHosts_.Select(selected ? static_cast<int>(*selected) : -1);
}

void TfrmSettings::lbxHostsClick()
{
    const int row = lbxHosts_.Selected();
    // A row of -1 means no selection, which is passed on as an empty optional.
    lines_.Select(row < 0 ? std::nullopt : std::optional<std::size_t>(row));
}

void TfrmSettings::AddHost(HostEntryMode mode)
{
    TfrmAddHost dialog(Handle(), HostEntryForm(mode));
    // A cancelled entry dialog leaves the host list unchanged.
    if (dialog.ShowModal() != mrOK) {
        return;
    }
    // The list is redrawn before any failure text is shown, so whatever Add changed is already
    // visible behind the error box.
    const std::string failure = lines_.Add(dialog.Form(), dialog.Fields());
    ShowLines();
    if (!failure.empty()) {
        ShowErrorBox(Handle(), failure);
    }
}

void TfrmSettings::btnEditClick()
{
    std::optional<HostEntryForm> form = lines_.EditForm();
    // With no editable selection nothing opens, whether from the Edit button or a double click.
    if (!form) {
        return;
    }
    TfrmAddHost dialog(Handle(), std::move(*form));
    if (dialog.ShowModal() != mrOK) {
        return;
    }
    const std::string failure = lines_.Edit(dialog.Form(), dialog.Fields());
    ShowLines();
    if (!failure.empty()) {
        ShowErrorBox(Handle(), failure);
    }
}

void TfrmSettings::btnDeleteClick()
{
    // Deletes whatever lines_ has selected, then redraws the list.
    lines_.Delete();
    ShowLines();
}

void TfrmSettings::btnFontInPopUpClick()
{
    // The chosen font is applied to the pop-up at once, before OK; Cancel on this dialog does not
    // restore the old font.
    const std::optional<PopUpFont> chosen = ChoosePopUpFont(Handle(), popUp_.Font());
    if (chosen) {
        font_ = *chosen;
        popUp_.SetFont(*chosen);
        ShowFontOnButton(*chosen);
    }
}

// The button's caption shows the pop-up font; a push button takes no
// colour of its own on Windows.
void TfrmSettings::ShowFontOnButton(const PopUpFont& font)
{
    GdiObject<HFONT> made(CreatePopUpFont(font));
    btnFontInPopUp_.SetFont(made.Get());
    // The new font is stored only after the button has switched to it, so buttonFont_ keeps the
    // handle the button shows.
    buttonFont_ = std::move(made);
}

void TfrmSettings::cbLangDropDown()
{
    std::vector<std::wstring> names;
    // The names are read again from the languages folder each time the list is opened.
    for (const std::string& language : ListLanguageNames(LanguagesFolder())) {
        names.push_back(WideFromUtf8(language));
    }
    cbLang_.SetItems(names);
}

void TfrmSettings::cbLangChange(const std::wstring& text)
{
    // The language takes effect as soon as the text changes, before OK; this dialog and every
    // other form are translated again.
    SetCurrentLanguage(Utf8FromWide(text));
    TranslateForm(*this);
    TranslateAllForms();
    // Labels take the lines their new texts need.
    Layout();
}

} // namespace pelmora
