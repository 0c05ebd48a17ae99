/*
 * Implements the settings dialog: a page list on the left picks one of the four pages of a stacked
 * widget, with OK, Cancel and Help below. The caller loads it with Fill, runs it and then reads
 * Edited and StartAtLogin. Edited starts from the copy kept by Fill, so settings that have no
 * control here pass through unchanged. The host lines live in a SettingsHostLines model, for which
 * the list widget is only a view: each host action first copies the widget's selection into the
 * model, changes the model, then redraws the list with ShowLines. A font choice goes to the pop-up
 * at once, and every edit of the language name retranslates all forms.
 */
#include "gui/config/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/config/language_list.h"
#include "core/config/setting_keys.h"
#include "core/config/settings_field_values.h"
#include "core/i18n/languages.h"
#include "gui/config/add_host_dialog.h"
#include "gui/config/drop_down_combo_box.h"
#include "gui/config/error_box.h"
#include "gui/config/font_chooser.h"
#include "gui/config/font_conversion.h"
#include "gui/config/local_text.h"
#include "gui/config/spin_edit.h"
#include "gui/help/help_context.h"
#include "gui/help/help_desk.h"
#include "gui/i18n/form_translation.h"

namespace pelmora {
namespace {

// Designed sizes are in pixels at 96 dpi and are scaled by logicalDpiY / 96 where used: 121 at 144
// dpi gives lround(181.5) = 182.
constexpr QSize kDesignedClientSize(435, 325);
constexpr int kDesignedSelectorWidth = 121;
constexpr int kDesignedPanelHeight = 27;
// The dialog's inner border.
constexpr int kBorder = 3;

// Names the widget and returns the same pointer, so a new widget can be named in the same
// expression.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A count the settings file bounds, with the file's bounds.
SpinEdit* BoundedSpinEdit(QWidget* parent, std::string_view key)
{
    // value() throws std::bad_optional_access if the key has no bounds, so only keys with bounds
    // may be passed.
    const SettingBounds bounds = FindSettingKey("CheckParams", key).bounds.value();
    return new SpinEdit(parent, bounds.min, bounds.max);
}

// A number from the settings in a field that may take fewer.
int FieldValue(const SpinEdit& field, std::int64_t value)
{
    // Clamped while still 64-bit, so the int cast is always in range: 500 in a field up to 100
    // shows as 100.
    return static_cast<int>(std::clamp<std::int64_t>(value, field.minimum(), field.maximum()));
}

} // namespace

TfrmSettings::TfrmSettings(QWidget* owner, PopUpFontTarget& popUp)
    : FocusButtonDialog(owner, kDesignedClientSize), popUp_(popUp),
      lbSettings_(Named(new QListWidget(this), "lbSettings")),
      Notebook1_(Named(new QStackedWidget(this), "Notebook1"))
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));

    // The rows are in page order, so a row number is also the index of its page, which
    // lbSettingsClick relies on.
    lbSettings_->addItems({QStringLiteral("Host list"), QStringLiteral("Check parametrs"),
                           QStringLiteral("View"), QStringLiteral("Languages")});
    const char* const pageNames[] = {"HostList", "CheckParams", "View", "Languages"};
    for (const char* name : pageNames) {
        Notebook1_->addWidget(Named(new QWidget(Notebook1_), name));
    }
    BuildHostListPage(Notebook1_->widget(0));
    BuildCheckParamsPage(Notebook1_->widget(1));
    BuildViewPage(Notebook1_->widget(2));
    BuildLanguagesPage(Notebook1_->widget(3));
    connect(lbSettings_, &QListWidget::currentRowChanged, this, &TfrmSettings::lbSettingsClick);

    auto* Panel1 = Named(new QWidget(this), "Panel1");
    QPushButton* btnOK = AddButton("btnOK", QStringLiteral("OK"));
    QPushButton* btnCancel = AddButton("btnCancel", QStringLiteral("Cancel"));
    QPushButton* btnHelp = AddButton("btnHelp", QStringLiteral("Help"));
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, kBorder, 0, 0);
    panelLayout->addStretch(1);
    panelLayout->addWidget(btnOK);
    panelLayout->addWidget(btnCancel);
    panelLayout->addWidget(btnHelp);
    // The button panel keeps at least its designed height of 27, scaled for the screen's dpi.
    Panel1->setMinimumHeight(
        static_cast<int>(std::lround(kDesignedPanelHeight * logicalDpiY() / 96.0)));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Help is what F1 on the Help button itself asks for.
    connect(btnHelp, &QPushButton::clicked, this, [btnHelp] { ShowHelpFor(btnHelp); });
    for (QWidget* control :
         std::initializer_list<QWidget*>{lbSettings_, Panel1, btnHelp, btnCancel, btnOK}) {
        SetHelpContext(control, HelpContext::Settings);
    }

    auto* body = new QHBoxLayout;
    body->addWidget(lbSettings_);
    body->addWidget(Notebook1_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    layout->addLayout(body, 1);
    layout->addWidget(Panel1);

    TranslateForm(this);
    // Fitted after translation, since the translated page names set the selector's width.
    FitToTexts();
    CentreOnScreen();
}

void TfrmSettings::BuildHostListPage(QWidget* page)
{
    auto* gbHostList = Named(new QGroupBox(QStringLiteral("Host list"), page), "gbHostList");
    lbxHosts_ = Named(new QListWidget(gbHostList), "lbxHosts");
    lbxHosts_->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto hostButton = [this](const char* name, const char* caption, const char* hint) {
        QPushButton* button = AddButton(name, QLatin1String(caption));
        button->setToolTip(QLatin1String(hint));
        return button;
    };
    QPushButton* btnAddIP = hostButton("btnAddIP", "Add IP", "Add IP address");
    QPushButton* btnAddHTTP = hostButton("btnAddHTTP", "Add HTTP", "Add HTTP server");
    QPushButton* btnAddLan = hostButton("btnAddLan", "Add LAN", "Add LAN address");
    QPushButton* btnEdit = hostButton("btnEdit", "Edit", "Edit selected host");
    QPushButton* btnDelete = hostButton("btnDelete", "Delete", "Delete selected host");

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {btnAddIP, btnAddHTTP, btnAddLan, btnEdit, btnDelete}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    for (QWidget* control : std::initializer_list<QWidget*>{
             gbHostList, lbxHosts_, btnAddIP, btnAddHTTP, btnAddLan, btnEdit, btnDelete}) {
        SetHelpContext(control, HelpContext::Settings);
    }
    auto* groupLayout = new QHBoxLayout(gbHostList);
    groupLayout->addWidget(lbxHosts_, 1);
    groupLayout->addLayout(buttons);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(gbHostList);

    // Each Add button opens the entry dialog in its own fixed mode.
    connect(btnAddIP, &QPushButton::clicked, this, [this] { AddHost(HostEntryMode::AddIP); });
    connect(btnAddHTTP, &QPushButton::clicked, this, [this] { AddHost(HostEntryMode::AddHTTP); });
    connect(btnAddLan, &QPushButton::clicked, this, [this] { AddHost(HostEntryMode::AddLAN); });
    connect(btnEdit, &QPushButton::clicked, this, &TfrmSettings::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmSettings::btnDeleteClick);
}

void TfrmSettings::BuildCheckParamsPage(QWidget* page)
{
    auto* gbCheckParams =
        Named(new QGroupBox(QStringLiteral("Check parametrs"), page), "gbCheckParams");
    auto* lbPopUpDelay =
        Named(new QLabel(QStringLiteral("Pop-up window delay, ms"), gbCheckParams), "lbPopUpDelay");
    sePopUpInt_ = Named(new SpinEdit(gbCheckParams), "sePopUpInt");
    auto* lbCheckInterval =
        Named(new QLabel(QStringLiteral("Check period, ms"), gbCheckParams), "lbCheckInterval");
    seCheckPeriod_ = Named(new SpinEdit(gbCheckParams), "seCheckPeriod");
    auto* lbParallelChecks =
        Named(new QLabel(QStringLiteral("Hosts checked at the same time"), gbCheckParams),
              "lbParallelChecks");
    seParallelChecks_ = Named(BoundedSpinEdit(gbCheckParams, "ParallelChecks"), "seParallelChecks");
    auto* lbAttempts =
        Named(new QLabel(QStringLiteral("Failed checks in a row before a host counts as down"),
                         gbCheckParams),
              "lbAttempts");
    seAttempts_ = Named(BoundedSpinEdit(gbCheckParams, "Attempts"), "seAttempts");
    auto* lbEchoCount = Named(
        new QLabel(QStringLiteral("Echo requests per check of an IP or LAN host"), gbCheckParams),
        "lbEchoCount");
    seEchoCount_ = Named(BoundedSpinEdit(gbCheckParams, "EchoCount"), "seEchoCount");
    auto* lbSlowRoundTrip = Named(
        new QLabel(QStringLiteral("Round trip above which a host counts as slow, ms (0: off)"),
                   gbCheckParams),
        "lbSlowRoundTrip");
    seSlowRoundTrip_ = Named(BoundedSpinEdit(gbCheckParams, "SlowRoundTrip"), "seSlowRoundTrip");
    auto* lbSlowLoss =
        Named(new QLabel(QStringLiteral("Loss above which a host counts as slow, % (0: off)"),
                         gbCheckParams),
              "lbSlowLoss");
    seSlowLoss_ = Named(BoundedSpinEdit(gbCheckParams, "SlowLoss"), "seSlowLoss");
    auto* groupLayout = new QVBoxLayout(gbCheckParams);
    const std::pair<QLabel*, SpinEdit*> fields[] = {{lbPopUpDelay, sePopUpInt_},
                                                    {lbCheckInterval, seCheckPeriod_},
                                                    {lbParallelChecks, seParallelChecks_},
                                                    {lbAttempts, seAttempts_},
                                                    {lbEchoCount, seEchoCount_},
                                                    {lbSlowRoundTrip, seSlowRoundTrip_},
                                                    {lbSlowLoss, seSlowLoss_}};
    for (const auto& [label, field] : fields) {
        // Extra space separates each label and field pair from the one above; the first pair gets
        // none.
        if (field != sePopUpInt_) {
            groupLayout->addSpacing(groupLayout->spacing() * 2);
        }
        // A mnemonic in the label moves focus to its field.
        label->setBuddy(field);
        label->setWordWrap(true);
        groupLayout->addWidget(label);
        groupLayout->addWidget(field, 0, Qt::AlignLeft);
    }
    groupLayout->addStretch(1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(gbCheckParams);
}

void TfrmSettings::BuildViewPage(QWidget* page)
{
    auto* gbView = Named(new QGroupBox(QStringLiteral("View"), page), "gbView");
    btnFontInPopUp_ = AddButton("btnFontInPopUp", QStringLiteral("Font in pop-up window"));
    auto* lbReportStyle =
        Named(new QLabel(QStringLiteral("Show reports"), gbView), "lbReportStyle");
    cbReportStyle_ = Named(new QComboBox(gbView), "cbReportStyle");
    // In the order of ReportStyle's values.
    cbReportStyle_->addItems({QStringLiteral("Balloon by the tray, else a desktop notification"),
                              QStringLiteral("Balloon"), QStringLiteral("Desktop notification"),
                              QStringLiteral("Balloon and desktop notification")});
    lbReportStyle->setBuddy(cbReportStyle_);
    lbReportStyle->setWordWrap(true);
    auto* groupLayout = new QVBoxLayout(gbView);
    groupLayout->addWidget(btnFontInPopUp_, 0, Qt::AlignLeft);
    groupLayout->addSpacing(groupLayout->spacing() * 2);
    groupLayout->addWidget(lbReportStyle);
    groupLayout->addWidget(cbReportStyle_, 0, Qt::AlignLeft);
    cbAutostart_ = Named(new QCheckBox(QStringLiteral("Start at login"), gbView), "cbAutostart");
    groupLayout->addSpacing(groupLayout->spacing() * 2);
    groupLayout->addWidget(cbAutostart_, 0, Qt::AlignLeft);
    groupLayout->addStretch(1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(gbView);
    connect(btnFontInPopUp_, &QPushButton::clicked, this, &TfrmSettings::btnFontInPopUpClick);
}

void TfrmSettings::BuildLanguagesPage(QWidget* page)
{
    auto* gbLanguages = Named(new QGroupBox(QStringLiteral("Languages"), page), "gbLanguages");
    auto* lbSelectLang =
        Named(new QLabel(QStringLiteral("Select language"), gbLanguages), "lbSelectLang");
    // Its drop-down hook lets the language list be refilled each time it opens.
    cbLang_ = Named(new DropDownComboBox(gbLanguages), "cbLang");
    // Every keystroke is a language name of its own: no completion, and
    // Enter adds nothing to the list.
    cbLang_->setEditable(true);
    cbLang_->setCompleter(nullptr);
    cbLang_->setInsertPolicy(QComboBox::NoInsert);
    cbLang_->setMinimumContentsLength(20);
    cbLang_->SetOnDropDown([this] { cbLangDropDown(); });
    lbSelectLang->setBuddy(cbLang_);
    lbSelectLang->setWordWrap(true);

    auto* groupLayout = new QVBoxLayout(gbLanguages);
    groupLayout->addWidget(lbSelectLang);
    groupLayout->addWidget(cbLang_, 0, Qt::AlignLeft);
    groupLayout->addStretch(1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(gbLanguages);
    // Fires on every keystroke, so each partial name is applied as it is typed.
    connect(cbLang_, &QComboBox::editTextChanged, this, &TfrmSettings::cbLangChange);
}

void TfrmSettings::FitToTexts()
{
    // The page selector keeps its designed width unless its items need more.
    const int designed =
        static_cast<int>(std::lround(kDesignedSelectorWidth * logicalDpiY() / 96.0));
    // The widest item, both frame edges and two average characters of room.
    const int needed = lbSettings_->sizeHintForColumn(0) + 2 * lbSettings_->frameWidth() +
                       lbSettings_->fontMetrics().averageCharWidth() * 2;
    lbSettings_->setFixedWidth(std::max(designed, needed));
    FitSize();
}

void TfrmSettings::SelectPage(int index)
{
    lbSettings_->setCurrentRow(index);
}

void TfrmSettings::lbSettingsClick(int row)
{
    // A row of -1, which comes when there is no current row, leaves the page as it is.
    if (row >= 0 && row < Notebook1_->count()) {
        Notebook1_->setCurrentIndex(row);
    }
}

void TfrmSettings::AddHostLine(const std::string& target, const std::optional<TProxyRecord>& proxy)
{
    // The model is given the list's selection before it changes.
    TakeSelection();
    lines_.Append(target, proxy);
    ShowLines();
}

int TfrmSettings::HostLineCount() const
{
    return static_cast<int>(lines_.Lines().size());
}

std::string TfrmSettings::HostLineText(int row) const
{
    // at() throws std::out_of_range for a row outside the lines.
    return lines_.Lines().at(static_cast<std::size_t>(row)).text;
}

std::optional<TProxyRecord> TfrmSettings::HostLineProxy(int row) const
{
    return lines_.Lines().at(static_cast<std::size_t>(row)).proxy;
}

void TfrmSettings::TakeSelection()
{
    const QListWidgetItem* line = lbxHosts_->currentItem();
    // Only a current item that is also selected counts; otherwise the model gets no selection.
    lines_.Select(line != nullptr && line->isSelected()
                      ? std::optional<std::size_t>(lbxHosts_->row(line))
                      : std::nullopt);
}

// The items keep their places and only change texts, so the list does not
// scroll away from the line just edited.
void TfrmSettings::ShowLines()
{
    const std::vector<HostListLine>& lines = lines_.Lines();
    // With 5 items and 3 lines, the first 3 get new texts and the last 2 are deleted; with 3 items
    // and 5 lines, 2 are added.
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const QString text = FromLocal8Bit(lines[row].text);
        if (QListWidgetItem* item = lbxHosts_->item(static_cast<int>(row))) {
            item->setText(text);
        } else {
            lbxHosts_->addItem(text);
        }
    }
    while (static_cast<std::size_t>(lbxHosts_->count()) > lines.size()) {
        // takeItem gives up ownership of the item, so it is deleted here.
        delete lbxHosts_->takeItem(lbxHosts_->count() - 1);
    }
    // Without a selection in the model the current row is left as it is.
    if (const std::optional<std::size_t> selected = lines_.Selected()) {
        lbxHosts_->setCurrentRow(static_cast<int>(*selected));
    }
}

void TfrmSettings::ShowProblem(const std::string& message)
{
    // An empty message means the model found no problem.
    if (!message.empty()) {
        ShowErrorBox(this, message);
    }
}

void TfrmSettings::Fill(const Settings& settings, bool startAtLogin)
{
    // Kept whole so Edited can carry the settings that have no control here.
    values_ = settings;
    SelectPage(0);
    lines_ = SettingsHostLines(settings.hosts);
    // Cleared first so that ShowLines builds fresh items, rather than giving new texts to items
    // and a current row left from an earlier fill.
    lbxHosts_->clear();
    ShowLines();
    sePopUpInt_->setValue(settings.popUpInterval);
    seCheckPeriod_->setValue(settings.checkPeriod);
    seParallelChecks_->setValue(
        FieldValue(*seParallelChecks_, static_cast<std::int64_t>(settings.parallelChecks)));
    seAttempts_->setValue(FieldValue(*seAttempts_, settings.attempts));
    seEchoCount_->setValue(FieldValue(*seEchoCount_, settings.echoCount));
    seSlowRoundTrip_->setValue(FieldValue(*seSlowRoundTrip_, settings.slowRoundTrip));
    seSlowLoss_->setValue(FieldValue(*seSlowLoss_, settings.slowLoss));
    cbReportStyle_->setCurrentIndex(static_cast<int>(settings.reportStyle));
    font_ = settings.font;
    ShowFontOnButton(font_);
    // Blocks cbLangChange until Fill returns, so loading the name neither switches the language
    // nor retranslates.
    const QSignalBlocker quiet(cbLang_);
    cbLang_->setEditText(FromLocal8Bit(settings.language));
    cbAutostart_->setChecked(startAtLogin);
}

Settings TfrmSettings::Edited() const
{
    // Every field not set below keeps the value Fill was given.
    Settings edited = values_;
    edited.hosts = lines_.Hosts();
    edited.popUpInterval = sePopUpInt_->Value();
    edited.checkPeriod = seCheckPeriod_->Value();
    edited.parallelChecks = static_cast<std::size_t>(seParallelChecks_->Value());
    edited.attempts = seAttempts_->Value();
    edited.echoCount = seEchoCount_->Value();
    edited.slowRoundTrip = seSlowRoundTrip_->Value();
    edited.slowLoss = seSlowLoss_->Value();
    edited.reportStyle = ReportStyleAt(cbReportStyle_->currentIndex());
    edited.font = font_;
    // For an editable combo box the current text is the typed text, whether or not it is in the
    // list.
    edited.language = ToLocal8Bit(cbLang_->currentText());
    return edited;
}

bool TfrmSettings::StartAtLogin() const
{
    return cbAutostart_->isChecked();
}

void TfrmSettings::AddHost(HostEntryMode mode)
{
    // The same form both prepares the dialog and reads its fields into the model, so the mode
    // cannot differ between the two.
    const HostEntryForm form(mode);
    TfrmAddHost dialog(this);
    dialog.Prepare(form);
    // A cancelled entry leaves the lines untouched.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    TakeSelection();
    // The list is redrawn before any problem is shown, so the message box appears over the updated
    // list.
    const std::string problem = lines_.Add(form, dialog.Fields());
    ShowLines();
    ShowProblem(problem);
}

void TfrmSettings::btnEditClick()
{
    TakeSelection();
    // When the model gives no form, no dialog opens.
    const std::optional<HostEntryForm> form = lines_.EditForm();
    if (!form) {
        return;
    }
    TfrmAddHost dialog(this);
    dialog.Prepare(*form);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::string problem = lines_.Edit(*form, dialog.Fields());
    ShowLines();
    ShowProblem(problem);
}

void TfrmSettings::btnDeleteClick()
{
    TakeSelection();
    lines_.Delete();
    ShowLines();
}

void TfrmSettings::btnFontInPopUpClick()
{
    // The chooser starts from the pop-up's current font.
    font_ = popUp_.Font();
    // Made for this one choice, so its list of the system's fonts is not
    // kept while the settings stay open.
    FontChooser chooser(this);
    chooser.SetFont(font_);
    if (chooser.Execute()) {
        font_ = chooser.Font();
        // The pop-up shows the new font at once, before the settings dialog is closed.
        popUp_.SetFont(font_);
        ShowFontOnButton(font_);
    }
}

void TfrmSettings::ShowFontOnButton(const PopUpFont& font)
{
    btnFontInPopUp_->setFont(ToQFont(font));
    QPalette palette = btnFontInPopUp_->palette();
    palette.setColor(QPalette::ButtonText, ToQColor(font.color));
    btnFontInPopUp_->setPalette(palette);
    // The button's font may have grown, so the dialog is fitted again.
    FitSize();
}

void TfrmSettings::cbLangDropDown()
{
    // The typed text is saved before clear drops it, and the blocker keeps clear and addItem from
    // running cbLangChange.
    const QString text = cbLang_->currentText();
    const QSignalBlocker quiet(cbLang_);
    cbLang_->clear();
    for (const std::string& language : ListLanguageNames(LanguagesFolder())) {
        cbLang_->addItem(FromLocal8Bit(language));
    }
    // findText gives -1 for a name not in the list, leaving no current item; setEditText then puts
    // the typed text back.
    cbLang_->setCurrentIndex(cbLang_->findText(text, Qt::MatchExactly));
    cbLang_->setEditText(text);
}

void TfrmSettings::cbLangChange(const QString& text)
{
    // Each change sets the language, retranslates this dialog and every other form, then refits
    // the selector to the new texts.
    SetCurrentLanguage(ToLocal8Bit(text));
    TranslateForm(this);
    TranslateAllForms();
    FitToTexts();
}

} // namespace pelmora
