#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "win32/widgets/button.h"
#include "win32/widgets/control.h"
#include "win32/widgets/dialog.h"
#include "win32/widgets/gdi_object.h"
#include "win32/widgets/label.h"
#include "win32/widgets/link_label.h"
#include "win32/widgets/picture.h"

namespace pelmora {

// The About box frmAbout: the product's name and version, the maker's
// lines and links, a legal notice that only the language file gives, the
// maker's logo, and the settings file this copy uses (core/app's
// about_box_content decides all of it). Fixed in size, without caption
// buttons, centred on the screen; OK closes it with the modal result OK,
// its frame (Alt+F4) with Cancel. It changes nothing in the program.
class TfrmAbout final : public Dialog {
public:
    // What a click on a link does with its address; without one, the
    // system's handler opens it (OpenInShell).
    using LinkOpener = std::function<void(HWND owner, const std::wstring& address)>;

    explicit TfrmAbout(HWND owner, LinkOpener open = {});

    void Label6Click();
    void Label9Click();
    void btnOKClick();

private:
    void FormCreate();
    void FitTexts();
    void ShowSettingsFile();
    void OpenLink(const char* name);

    LinkOpener open_;
    // The fonts outlive the controls that show them.
    GdiObject<HFONT> dialogFont_;
    GdiObject<HFONT> progNameFont_;
    GdiObject<HFONT> verFont_;
    GdiObject<HFONT> lawsFont_;
    GdiObject<HFONT> linkFont_;

    Control plLogo_;
    Picture Image1_;
    Label lbProgName_;
    Label lbVer_;
    Label lbCopyright_;
    Label lbInfo1_;
    Label lbInfo2_;
    Label lbFeedback_;
    LinkLabel Label6_;
    Label lbSupport1_;
    Label lbSupport2_;
    LinkLabel Label9_;
    Control Bevel1_;
    Label lbLaws_;
    Label lbSettingsFile_;
    Button btnOK_;
};

} // namespace pelmora
