#include "win32/widgets/font_chooser.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "core/base/windows/wide_text.h"
#include "support/win32/while_modal.h"

namespace pelmora {
namespace {

// The box lists the fonts the system has; under Wine those are the host's
// (fontconfig's), and DejaVu Sans comes with it on Debian.
constexpr const char* kFace = "DejaVu Sans";

bool FontInstalled(const std::string& face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(wanted.lfFaceName, WideFromUtf8(face).c_str(), LF_FACESIZE - 1);
    const HDC screen = ::GetDC(nullptr);
    bool found = false;
    ::EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM result) {
            *reinterpret_cast<bool*>(result) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

// Presses a button of the system's font box once it shows, in the
// chooser's own loop.
void PressInFontBox(int button)
{
    test::WhileModal([button] {
        const HWND box = ::FindWindowW(L"#32770", nullptr);
        ASSERT_NE(box, nullptr);
        ::SendMessageW(::GetDlgItem(box, button), BM_CLICK, 0, 0);
    });
}

// OK on the box as it opens gives back the font it was opened on: the size
// through the screen's pixels and back, the colour and every effect.
TEST(FontChooser, OkKeepsTheFontItOpenedOn)
{
    if (!FontInstalled(kFace)) {
        GTEST_SKIP() << kFace << " is not installed";
    }
    PopUpFont plain;
    plain.name = kFace;
    PopUpFont marked;
    marked.name = kFace;
    marked.size = 14;
    marked.color = 0x0000FF; // red
    marked.bold = true;
    marked.italic = true;
    marked.underline = true;
    marked.strikeOut = true;
    for (const PopUpFont& font : {plain, marked}) {
        PressInFontBox(IDOK);
        const std::optional<PopUpFont> chosen = ChoosePopUpFont(nullptr, font);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, font) << chosen->name << ", " << chosen->size << " pt, colour "
                                 << chosen->color;
    }
}

TEST(FontChooser, CancelChoosesNothing)
{
    PressInFontBox(IDCANCEL);
    EXPECT_FALSE(ChoosePopUpFont(nullptr, PopUpFont{}).has_value());
}

} // namespace
} // namespace pelmora
