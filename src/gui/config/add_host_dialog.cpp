/*
 * Implements the host entry dialog: the constructor makes every field once, and Prepare then sets
 * them up for one HostEntryForm, giving the title, prompt, visible fields and prefill. The copy of
 * the form kept in form_ carries the rules: accept asks it what is wrong with the entry,
 * ResultText and ProxyResult get their results from it and from the current fields, and the proxy
 * box asks it whether the IP field is usable. Prepare must therefore run before the dialog is
 * shown or read.
 */
#include "gui/config/add_host_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

#include "core/i18n/languages.h"
#include "gui/config/error_box.h"
#include "gui/config/local_text.h"
#include "gui/config/mask_edit.h"
#include "gui/i18n/form_translation.h"

namespace pelmora {
namespace {

// The designed client size, handed to FocusButtonDialog.
constexpr QSize kDesignedClientSize(232, 105);

QString Message(std::string_view key)
{
    // Looks up a language message by its key and turns it into a QString.
    return FromLocal8Bit(MessageText(key));
}

} // namespace

// Initialisers run in the order the members are declared, so the widgets are created in that
// order, which Qt follows for its default tab order.
TfrmAddHost::TfrmAddHost(QWidget* owner)
    : FocusButtonDialog(owner, kDesignedClientSize),
      btnCancel_(AddButton("btnCancel", QStringLiteral("Cancel"))),
      btnOK_(AddButton("btnOK", QStringLiteral("OK"))), MaskEdit1_(new MaskEdit(this)),
      edHTTP_(new QLineEdit(QStringLiteral("http://"), this)),
      cbProxy_(new QCheckBox(QStringLiteral("Use proxy"), this)), edIPv6_(new QLineEdit(this)),
      lbHint_(new QLabel(QStringLiteral("Input IP address of new host"), this))
{
    setObjectName(QStringLiteral("frmAddHost"));
    setWindowTitle(QStringLiteral("frmAddHost"));
    lbHint_->setObjectName(QStringLiteral("lbHint"));
    lbHint_->setWordWrap(true);
    MaskEdit1_->setObjectName(QStringLiteral("MaskEdit1"));
    edHTTP_->setObjectName(QStringLiteral("edHTTP"));
    cbProxy_->setObjectName(QStringLiteral("cbProxy"));
    // The proxy box and the IPv6 field stay hidden until Prepare shows the ones a mode needs.
    cbProxy_->setVisible(false);
    edIPv6_->setObjectName(QStringLiteral("edIPv6"));
    edIPv6_->setPlaceholderText(QStringLiteral("IPv6"));
    edIPv6_->setVisible(false);

    // Wide enough for a whole proxy field text in the field's own font.
    const int fieldWidth =
        MaskEdit1_->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000.000:00000"));
    // Three average characters are added beyond the text's own width.
    MaskEdit1_->setMinimumWidth(fieldWidth + MaskEdit1_->fontMetrics().averageCharWidth() * 3);

    // Hidden fields take no room, so each mode shows its own fields in this
    // order under the prompt: the address, then the proxy below it.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbHint_);
    layout->addWidget(edHTTP_);
    layout->addWidget(cbProxy_);
    layout->addWidget(MaskEdit1_);
    layout->addWidget(edIPv6_);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Toggling the box asks the form again whether the IP field can be edited.
    connect(cbProxy_, &QCheckBox::toggled, this, &TfrmAddHost::cbProxyClick);

    // Runs last, once every control exists and has its object name.
    TranslateForm(this);
}

void TfrmAddHost::Prepare(const HostEntryForm& form)
{
    // Stored first, because cbProxyClick below and accept later both read form_.
    form_ = form;
    setWindowTitle(Message(form.TitleKey()));
    lbHint_->setText(Message(form.PromptKey()));

    const HostEntryFieldsShown shown = form.Shown();
    MaskEdit1_->setVisible(shown.ipField);
    edHTTP_->setVisible(shown.textField);
    cbProxy_->setVisible(shown.proxyBox);
    edIPv6_->setVisible(shown.ipv6Field);

    const HostEntryFields& prefill = form.Prefill();
    // The IP rules are set before the prefill goes in, so the text is entered under the new mode's
    // rules.
    MaskEdit1_->SetIpRules(form.HasIpRules());
    MaskEdit1_->SetProgramText(FromLocal8Bit(prefill.ipField));
    edHTTP_->setText(FromLocal8Bit(prefill.textField));
    edIPv6_->setText(FromLocal8Bit(prefill.ipv6Field));
    cbProxy_->setChecked(prefill.useProxy);
    // setChecked emits toggled only when the state changes, so this call makes the IP field's
    // enabled state match the new form even when the box keeps its old state.
    cbProxyClick();

    btnCancel_->setFocus();
    // Fitted after the visibility changes, since hidden fields take no room.
    FitSize();
    CentreOnScreen();
}

void TfrmAddHost::Prepare(HostEntryMode mode, const std::string& lineText,
                          const std::optional<TProxyRecord>& lineProxy)
{
    Prepare(HostEntryForm(mode, lineText, lineProxy));
}

HostEntryFields TfrmAddHost::Fields() const
{
    // The IP field gives its raw text; all texts are turned into the core's 8-bit strings.
    return {.ipField = ToLocal8Bit(MaskEdit1_->RawText()),
            .textField = ToLocal8Bit(edHTTP_->text()),
            .ipv6Field = ToLocal8Bit(edIPv6_->text()),
            .useProxy = cbProxy_->isChecked()};
}

std::string TfrmAddHost::ResultText() const
{
    return form_.ResultText(Fields());
}

std::optional<TProxyRecord> TfrmAddHost::ProxyResult() const
{
    return form_.ProxyResult(Fields());
}

void TfrmAddHost::accept()
{
    // A non-empty problem is shown and the dialog stays open; only an empty one lets it close as
    // accepted.
    if (const std::string problem = form_.EntryProblem(Fields()); !problem.empty()) {
        ShowErrorBox(this, problem);
        return;
    }
    FocusButtonDialog::accept();
}

void TfrmAddHost::cbProxyClick()
{
    MaskEdit1_->setEnabled(form_.IpFieldEnabled(cbProxy_->isChecked()));
}

} // namespace pelmora
