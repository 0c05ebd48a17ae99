/*
 * Builds the host entry dialog for one HostEntryForm and passes text between its controls and that
 * form. The constructor makes the controls in tab order, registers them and wires their clicks. It
 * then translates the form and puts the mode's own title and prompt over the translated ones. Next
 * it shows only the fields the mode uses, fills them from the form's prefill and brings the IP
 * field's enabled state into line with the proxy box. Last it lays the controls out and centres
 * the dialog. OK asks the form whether the current fields are usable: a problem text is shown and
 * the dialog stays open, otherwise it ends with mrOK.
 */
#include "win32/config/add_host_dialog.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "core/base/windows/wide_text.h"
#include "core/i18n/languages.h"
#include "win32/i18n/form_translation.h"
#include "win32/widgets/error_box.h"

namespace pelmora {
namespace {

constexpr int kClientWidth = 232;
// The smallest client height; Layout makes the dialog taller when the prompt and the shown fields
// need more room.
constexpr int kDesignedClientHeight = 105;
constexpr int kMargin = 8;
constexpr int kFieldHeight = 21;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// The identifiers count up from 1100, so kOkId is 1101 and kHintId is 1106.
enum : int { kCancelId = 1100, kOkId, kIpId, kTextId, kProxyId, kIpv6Id, kHintId };

std::wstring Message(std::string_view key)
{
    // Looks the key up in the current language's messages and widens the UTF-8 result for the
    // controls.
    return WideFromUtf8(MessageText(std::string(key)));
}

} // namespace

TfrmAddHost::TfrmAddHost(HWND owner, HostEntryForm form)
    : Dialog("frmAddHost", L"frmAddHost", owner), form_(std::move(form)),
      btnCancel_(Handle(), "btnCancel", kCancelId, Button::Kind::Push, L"Cancel"),
      btnOK_(Handle(), "btnOK", kOkId, Button::Kind::Push, L"OK"),
      MaskEdit1_(Handle(), "MaskEdit1", kIpId), edHTTP_(Handle(), "edHTTP", kTextId, L"http://"),
      cbProxy_(Handle(), "cbProxy", kProxyId, Button::Kind::CheckBox, L"Use proxy"),
      edIPv6_(Handle(), "edIPv6", kIpv6Id),
      lbHint_(Handle(), "lbHint", kHintId, L"Input IP address of new host")
{
    for (Control* control : std::initializer_list<Control*>{
             &btnCancel_, &btnOK_, &MaskEdit1_, &edHTTP_, &cbProxy_, &edIPv6_, &lbHint_}) {
        Register(*control);
    }
    btnOK_.OnClick([this] { btnOKClick(); });
    // Cancel ends the dialog at once, with no check of the fields.
    btnCancel_.OnClick([this] { SetModalResult(mrCancel); });
    cbProxy_.OnClick([this] { cbProxyClick(); });
    // The mode's title and prompt replace what the language file gave them.
    TranslateForm(*this);

    // These run after TranslateForm, so the mode's texts win over the language file's.
    SetCaption(Message(form_.TitleKey()));
    lbHint_.SetText(Message(form_.PromptKey()));
    const HostEntryFieldsShown shown = form_.Shown();
    MaskEdit1_.SetVisible(shown.ipField);
    edHTTP_.SetVisible(shown.textField);
    cbProxy_.SetVisible(shown.proxyBox);
    edIPv6_.SetVisible(shown.ipv6Field);
    MaskEdit1_.SetIpRules(form_.HasIpRules());
    const HostEntryFields& prefill = form_.Prefill();
    // SetProgramText, not SetText, so the masked field keeps prefilled text exactly, even text
    // that does not fit its positions.
    MaskEdit1_.SetProgramText(WideFromUtf8(prefill.ipField));
    edHTTP_.SetText(WideFromUtf8(prefill.textField));
    edIPv6_.SetText(WideFromUtf8(prefill.ipv6Field));
    ::SendMessageW(cbProxy_.Handle(), BM_SETCHECK, prefill.useProxy ? BST_CHECKED : BST_UNCHECKED,
                   0);
    // Run once by hand so the IP field's enabled state matches the prefilled check box before any
    // click.
    cbProxyClick();

    Layout();
    CentreOnScreen();
    btnCancel_.Focus();
}

// The prompt on top, then the fields the mode shows, each under the one
// before; the buttons at the bottom right.
void TfrmAddHost::Layout()
{
    // The usable width is 232 - 16 = 216 pixels.
    const int width = kClientWidth - 2 * kMargin;
    int y = kMargin;
    const int promptHeight = lbHint_.FittingHeight(width);
    lbHint_.Place(kMargin, y, width, promptHeight);
    y += promptHeight + 4;
    // The fields stack in this order, and a hidden field takes no room.
    for (Control* field :
         std::initializer_list<Control*>{&edHTTP_, &cbProxy_, &MaskEdit1_, &edIPv6_}) {
        if (field->IsVisible()) {
            field->Place(kMargin, y, width, kFieldHeight);
            y += kFieldHeight + 4;
        }
    }
    y += kMargin;
    // With a 13-pixel prompt and one field, y goes 8, 25, 50 and then 58 after the margin; 58 + 25
    // + 8 = 91 is below 105, so the height stays 105 and the buttons sit at 72.
    const int height = std::max(kDesignedClientHeight, y + kButtonHeight + kMargin);
    const int buttonY = height - kMargin - kButtonHeight;
    // OK starts at 232 - 166 = 66 and ends at 141; Cancel starts at 232 - 83 = 149, leaving an
    // 8-pixel gap between them.
    btnOK_.Place(kClientWidth - 2 * (kButtonWidth + kMargin), buttonY, kButtonWidth, kButtonHeight);
    btnCancel_.Place(kClientWidth - kButtonWidth - kMargin, buttonY, kButtonWidth, kButtonHeight);
    SetClientSize(kClientWidth, height);
}

HostEntryFields TfrmAddHost::Fields() const
{
    HostEntryFields fields;
    // All four fields are read, hidden or not; what counts is for the form to decide.
    fields.ipField = Utf8FromWide(MaskEdit1_.Text());
    fields.textField = Utf8FromWide(edHTTP_.Text());
    fields.ipv6Field = Utf8FromWide(edIPv6_.Text());
    fields.useProxy = cbProxy_.IsChecked();
    return fields;
}

void TfrmAddHost::btnOKClick()
{
    // An empty problem text means the entry is usable.
    if (const std::string problem = form_.EntryProblem(Fields()); !problem.empty()) {
        ShowErrorBox(Handle(), problem);
        return;
    }
    SetModalResult(mrOK);
}

void TfrmAddHost::cbProxyClick()
{
    // The form decides from the check box whether the IP field can be edited.
    MaskEdit1_.SetEnabled(form_.IpFieldEnabled(cbProxy_.IsChecked()));
}

} // namespace pelmora
