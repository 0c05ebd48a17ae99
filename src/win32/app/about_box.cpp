#include "win32/app/about_box.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <utility>

#include "core/app/about_box_content.h"
#include "core/base/path_text.h"
#include "core/base/windows/wide_text.h"
#include "win32/app/maker_logo.h"
#include "win32/help/help_context.h"
#include "win32/i18n/form_translation.h"
#include "win32/widgets/screen_scale.h"
#include "win32/widgets/shell_open.h"

namespace pelmora {
namespace {

// Texts end this far from the box's right edge at the latest.
constexpr int kRightMargin = 6;
// Room around a button's caption.
constexpr int kButtonPadding = 16;

// Each control's identifier: its place among the box's controls.
int IdOf(std::string_view name)
{
    const auto controls = AboutControls();
    const auto found = std::ranges::find(controls, name, &AboutControl::name);
    return 100 + static_cast<int>(found - controls.begin());
}

std::wstring TextOf(std::string_view name)
{
    return WideFromUtf8(AboutControlNamed(name).text);
}

// `height`: the character height in pixels at 96 dots per inch.
LOGFONTW TypewriterLook(const wchar_t* face, int height, bool bold)
{
    LOGFONTW look{};
    look.lfHeight = -ScaledToScreen(height);
    look.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    look.lfCharSet = DEFAULT_CHARSET;
    look.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    ::lstrcpynW(look.lfFaceName, face, LF_FACESIZE);
    return look;
}

LOGFONTW LookOf(HFONT font)
{
    LOGFONTW look{};
    ::GetObjectW(font, sizeof look, &look);
    return look;
}

// The font of that look at the largest character height, from its own down
// to `smallest` pixels, at which `fits` holds; at `smallest` when none does.
template <typename Fits> GdiObject<HFONT> LargestFitting(LOGFONTW look, int smallest, Fits fits)
{
    for (int height = std::abs(static_cast<int>(look.lfHeight));; --height) {
        look.lfHeight = -height;
        GdiObject<HFONT> font(::CreateFontIndirectW(&look));
        if (height <= smallest || fits(font.Get())) {
            return font;
        }
    }
}

// The text's size in that font on one line, or wrapped at `wrapWidth`.
SIZE TextSize(const std::wstring& text, HFONT font, int wrapWidth = 0)
{
    HDC dc = ::GetDC(nullptr);
    RECT box{0, 0, wrapWidth, 0};
    {
        const Selection fontIn(dc, font);
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                    DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    }
    ::ReleaseDC(nullptr, dc);
    return {box.right - box.left, box.bottom - box.top};
}

// Gives the controls the font, which then takes the slot's place.
void Use(GdiObject<HFONT>& slot, GdiObject<HFONT> font, std::initializer_list<Control*> controls)
{
    for (Control* control : controls) {
        control->SetFont(font.Get());
    }
    slot = std::move(font);
}

} // namespace

TfrmAbout::TfrmAbout(HWND owner, LinkOpener open)
    : Dialog(kAboutFormName, WideFromUtf8(kAboutCaption), owner),
      open_(open ? std::move(open) : LinkOpener(&OpenInShell)),
      plLogo_(Handle(), "plLogo", IdOf("plLogo"), L"STATIC", WS_CLIPCHILDREN, WS_EX_STATICEDGE),
      Image1_(plLogo_.Handle(), "Image1", IdOf("Image1")),
      lbProgName_(Handle(), "lbProgName", IdOf("lbProgName"), TextOf("lbProgName")),
      lbVer_(Handle(), "lbVer", IdOf("lbVer"), TextOf("lbVer")),
      lbCopyright_(Handle(), "lbCopyright", IdOf("lbCopyright"), TextOf("lbCopyright")),
      lbInfo1_(Handle(), "lbInfo1", IdOf("lbInfo1"), TextOf("lbInfo1")),
      lbInfo2_(Handle(), "lbInfo2", IdOf("lbInfo2"), TextOf("lbInfo2")),
      lbFeedback_(Handle(), "lbFeedback", IdOf("lbFeedback"), TextOf("lbFeedback")),
      Label6_(Handle(), "Label6", IdOf("Label6"), TextOf("Label6")),
      lbSupport1_(Handle(), "lbSupport1", IdOf("lbSupport1"), TextOf("lbSupport1")),
      lbSupport2_(Handle(), "lbSupport2", IdOf("lbSupport2"), TextOf("lbSupport2")),
      Label9_(Handle(), "Label9", IdOf("Label9"), TextOf("Label9")),
      Bevel1_(Handle(), "Bevel1", IdOf("Bevel1"), L"STATIC", SS_ETCHEDHORZ),
      lbLaws_(Handle(), "lbLaws", IdOf("lbLaws"), TextOf("lbLaws")),
      // Vertically centred beside the button; a long path loses its middle,
      // never the file name.
      lbSettingsFile_(Handle(), "lbSettingsFile", IdOf("lbSettingsFile"), TextOf("lbSettingsFile"),
                      SS_NOTIFY | SS_CENTERIMAGE | SS_PATHELLIPSIS),
      btnOK_(Handle(), "btnOK", IdOf("btnOK"), Button::Kind::Push, TextOf("btnOK"))
{
    FormCreate();
}

void TfrmAbout::FormCreate()
{
    // A fixed dialog border without caption buttons.
    ::SetWindowLongW(Handle(), GWL_STYLE, ::GetWindowLongW(Handle(), GWL_STYLE) & ~WS_SYSMENU);
    ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    for (Control* control : std::to_array<Control*>(
             {&plLogo_, &Image1_, &lbProgName_, &lbVer_, &lbCopyright_, &lbInfo1_, &lbInfo2_,
              &lbFeedback_, &Label6_, &lbSupport1_, &lbSupport2_, &Label9_, &Bevel1_, &lbLaws_,
              &lbSettingsFile_, &btnOK_})) {
        const AboutControl& about = AboutControlNamed(control->Name());
        Register(*control);
        control->Place(ScaledToScreen(about.place.x), ScaledToScreen(about.place.y),
                       ScaledToScreen(about.place.width), ScaledToScreen(about.place.height));
        SetHelpContext(control->Handle(), about.help);
    }
    const RECT logo = Image1_.Bounds();
    Image1_.SetBitmap(MakerLogo(logo.right - logo.left, logo.bottom - logo.top));

    lbProgName_.SetTextColour(RGB(95, 65, 50));
    for (LinkLabel* link : {&Label6_, &Label9_}) {
        SetHint(*link, link->Text());
    }
    Label6_.OnClick([this] { Label6Click(); });
    Label9_.OnClick([this] { Label9Click(); });
    btnOK_.OnClick([this] { btnOKClick(); });

    // The texts are fitted to their places once they are the language's.
    TranslateForm(*this);
    FitTexts();
    ShowSettingsFile();
    SetClientSize(ScaledToScreen(kAboutClientWidth), ScaledToScreen(kAboutClientHeight));
    CentreOnScreen();
}

// The fonts the box was drawn with are not on every system, and
// translations run longer than the built-in texts: every text keeps its
// place and takes the largest size that shows it whole. A one-line text is
// then as wide as it needs, so a link takes clicks on its text alone; the
// button keeps its bottom right corner and grows to the left for a longer
// caption.
void TfrmAbout::FitTexts()
{
    const int rightEdge = ScaledToScreen(kAboutClientWidth - kRightMargin);
    const auto fitsInLine = [rightEdge](const Control& control, HFONT font) {
        return TextSize(control.Text(), font).cx <= rightEdge - control.Bounds().left;
    };
    const std::array<const Label*, 8> dialogTexts{&lbCopyright_, &lbInfo1_, &lbInfo2_,
                                                  &lbFeedback_,  &Label6_,  &lbSupport1_,
                                                  &lbSupport2_,  &Label9_};
    Use(dialogFont_,
        LargestFitting(LookOf(Font()), ScaledToScreen(8),
                       [&](HFONT font) {
                           return std::ranges::all_of(dialogTexts, [&](const Label* text) {
                               return fitsInLine(*text, font);
                           });
                       }),
        {&lbCopyright_, &lbInfo1_, &lbInfo2_, &lbFeedback_, &lbSupport1_, &lbSupport2_,
         &lbSettingsFile_});
    LOGFONTW link = LookOf(dialogFont_.Get());
    link.lfUnderline = TRUE;
    Use(linkFont_, GdiObject<HFONT>(::CreateFontIndirectW(&link)), {&Label6_, &Label9_});
    Use(progNameFont_,
        LargestFitting(TypewriterLook(L"Courier New", 20, true), ScaledToScreen(8),
                       [&](HFONT font) { return fitsInLine(lbProgName_, font); }),
        {&lbProgName_});
    Use(verFont_,
        LargestFitting(TypewriterLook(L"Courier", 13, true), ScaledToScreen(8),
                       [&](HFONT font) { return fitsInLine(lbVer_, font); }),
        {&lbVer_});
    const RECT laws = lbLaws_.Bounds();
    Use(lawsFont_,
        LargestFitting(TypewriterLook(L"Courier New", 9, false), ScaledToScreen(6),
                       [&](HFONT font) {
                           return TextSize(lbLaws_.Text(), font, laws.right - laws.left).cy <=
                                  laws.bottom - laws.top;
                       }),
        {&lbLaws_});

    const std::pair<Label*, HFONT> oneLiners[] = {
        {&lbProgName_, progNameFont_.Get()}, {&lbVer_, verFont_.Get()},
        {&lbCopyright_, dialogFont_.Get()},  {&lbInfo1_, dialogFont_.Get()},
        {&lbInfo2_, dialogFont_.Get()},      {&lbFeedback_, dialogFont_.Get()},
        {&Label6_, linkFont_.Get()},         {&lbSupport1_, dialogFont_.Get()},
        {&lbSupport2_, dialogFont_.Get()},   {&Label9_, linkFont_.Get()}};
    for (const auto& [label, font] : oneLiners) {
        const RECT place = label->Bounds();
        const LONG width = std::min(TextSize(label->Text(), font).cx + 1, rightEdge - place.left);
        label->Place(place.left, place.top, width, place.bottom - place.top);
    }
    const RECT button = btnOK_.Bounds();
    const LONG wanted = TextSize(btnOK_.Text(), Font()).cx + ScaledToScreen(kButtonPadding);
    if (wanted > button.right - button.left) {
        btnOK_.Place(button.right - wanted, button.top, wanted, button.bottom - button.top);
    }
}

// The caption the label has, then the path, in the room left of the button;
// the tooltip has the path whole.
void TfrmAbout::ShowSettingsFile()
{
    const std::filesystem::path file = AboutSettingsFile();
    lbSettingsFile_.SetText(
        WideFromUtf8(AboutSettingsLine(Utf8FromWide(lbSettingsFile_.Text()), Utf8OfPath(file))));
    SetHint(lbSettingsFile_, file.wstring());
    const RECT place = lbSettingsFile_.Bounds();
    const LONG right = btnOK_.Bounds().left - ScaledToScreen(kRightMargin);
    lbSettingsFile_.Place(place.left, place.top, std::max(0L, right - place.left),
                          place.bottom - place.top);
}

void TfrmAbout::OpenLink(const char* name)
{
    open_(Handle(), WideFromUtf8(AboutControlNamed(name).link));
}

void TfrmAbout::Label6Click()
{
    OpenLink("Label6");
}

void TfrmAbout::Label9Click()
{
    OpenLink("Label9");
}

void TfrmAbout::btnOKClick()
{
    SetModalResult(mrOK);
}

} // namespace pelmora
