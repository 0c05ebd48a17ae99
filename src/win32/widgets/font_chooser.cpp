/*
 * Translates the settings' pop-up font into a GDI logical font, which is used both to create a
 * screen font and to open the system's chooser on the current choice. The chooser's answer is read
 * back into a copy of the current settings, so any field the chooser does not set keeps its value.
 */
#include "win32/widgets/font_chooser.h"

#include <commdlg.h>

#include <algorithm>
#include <cwchar>

#include "core/base/windows/wide_text.h"
#include "win32/widgets/screen_dpi.h"

namespace pelmora {
namespace {

LOGFONTW LogFontOf(const PopUpFont& font)
{
    LOGFONTW logFont{};
    // A negative height asks for that character height in pixels: 12 points at 96 dots per inch
    // give -MulDiv(12, 96, 72) = -16.
    logFont.lfHeight = -::MulDiv(font.size, ScreenPixelsPerInch(), 72);
    logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = font.italic ? TRUE : FALSE;
    logFont.lfUnderline = font.underline ? TRUE : FALSE;
    logFont.lfStrikeOut = font.strikeOut ? TRUE : FALSE;
    logFont.lfCharSet = DEFAULT_CHARSET;
    // The face field starts zeroed and at most LF_FACESIZE - 1 characters are copied into it, so
    // it stays terminated.
    const std::wstring name = WideFromUtf8(font.name);
    // A longer name than the face field takes is cut, as the system would.
    std::wmemcpy(logFont.lfFaceName, name.c_str(),
                 std::min<std::size_t>(name.size(), LF_FACESIZE - 1));
    return logFont;
}

} // namespace

HFONT CreatePopUpFont(const PopUpFont& font)
{
    const LOGFONTW logFont = LogFontOf(font);
    return ::CreateFontIndirectW(&logFont);
}

std::optional<PopUpFont> ChoosePopUpFont(HWND owner, const PopUpFont& current)
{
    LOGFONTW logFont = LogFontOf(current);
    CHOOSEFONTW choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = owner;
    choice.lpLogFont = &logFont;
    choice.rgbColors = static_cast<COLORREF>(current.color);
    choice.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    if (::ChooseFontW(&choice) == FALSE) {
        return std::nullopt;
    }
    PopUpFont chosen = current;
    chosen.name = Utf8FromWide(logFont.lfFaceName);
    // Tenths of a point.
    chosen.size = (choice.iPointSize + 5) / 10;
    chosen.color = static_cast<std::int32_t>(choice.rgbColors);
    chosen.bold = logFont.lfWeight >= FW_BOLD;
    chosen.italic = logFont.lfItalic != FALSE;
    chosen.underline = logFont.lfUnderline != FALSE;
    chosen.strikeOut = logFont.lfStrikeOut != FALSE;
    return chosen;
}

} // namespace pelmora
