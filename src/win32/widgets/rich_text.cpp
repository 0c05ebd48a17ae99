/*
 * Shows read-only formatted text in a rich edit control, built from paragraphs of styled runs.
 * Show joins the runs into one string and notes the character ranges of styled runs, links and
 * bulleted paragraphs. It then formats each range by selecting it and applying a format to the
 * selection. The ranges kept in links_ let Notified and LinkPlace map a character position back to
 * a run's link number, and back again.
 */
#include "win32/widgets/rich_text.h"

#include <richedit.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

namespace pelmora {
namespace {

// Rich edit sizes are in twips, 20 to a point, so 9-point text is 180 twips and a 13-point heading
// is 260.
constexpr LONG kTwipsPerPoint = 20;
constexpr LONG kTextPoints = 9;
constexpr LONG kHeadingPoints = 13;
// A bulleted paragraph's wrapped lines start under its text, not its bullet.
constexpr LONG kBulletIndentTwips = 360;

// The rich edit control's class lives in Msftedit.dll, loaded once for the
// whole run.
const wchar_t* RichEditClass()
{
    // The static is set only on the first call, so the library is never freed. A failed load is
    // not retried, and every later control made throws too.
    static HMODULE library = ::LoadLibraryW(L"Msftedit.dll");
    if (library == nullptr) {
        throw std::runtime_error("Cannot load the rich edit control");
    }
    return MSFTEDIT_CLASS;
}

CHARFORMAT2W CharFormat(DWORD mask)
{
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = mask;
    return format;
}

} // namespace

// ENM_LINK makes the control send the EN_LINK notices that Notified reads.
RichText::RichText(HWND parent, std::string name, int id)
    : Control(parent, std::move(name), id, RichEditClass(),
              WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
              WS_EX_CLIENTEDGE)
{
    ::SendMessageW(Handle(), EM_SETEVENTMASK, 0, ENM_LINK);
}

void RichText::Show(const std::vector<Paragraph>& paragraphs)
{
    struct Styled {
        LONG start;
        LONG end;
        Style style;
    };
    // Paragraphs end with a single CR, which the control counts as one
    // character like any other.
    std::wstring text;
    std::vector<Styled> styled;
    std::vector<Styled> bullets;
    links_.clear();
    // Each range is the text's length before and after a piece is added: a bulleted paragraph
    // starting at 10 puts its first run at 13, after the bullet and two spaces.
    const auto at = [&text] { return static_cast<LONG>(text.size()); };
    for (const Paragraph& paragraph : paragraphs) {
        if (&paragraph != &paragraphs.front()) {
            text += L'\r';
        }
        const LONG start = at();
        if (paragraph.bullet) {
            text += L"\u2022  ";
        }
        for (const Run& run : paragraph.runs) {
            const LONG runStart = at();
            text += run.text;
            if (run.style != Style::Plain) {
                styled.push_back({runStart, at(), run.style});
            }
            if (run.style == Style::Link) {
                links_.push_back({runStart, at(), run.link});
            }
        }
        if (paragraph.bullet) {
            bullets.push_back({start, at(), Style::Plain});
        }
    }

    SetText(text);
    // Plain goes first over the whole text (an end of -1 reaches the end) and sets face, size,
    // bold and link. The later styles each change only some of these.
    Format(0, -1, Style::Plain);
    for (const Styled& run : styled) {
        Format(run.start, run.end, run.style);
    }
    for (const Styled& bullet : bullets) {
        Indent(bullet.start, bullet.end);
    }
    // The formatting left a selection behind; placing the caret at 0 and scrolling to the top
    // shows the text from its start.
    CHARRANGE start{0, 0};
    ::SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
    ::SendMessageW(Handle(), WM_VSCROLL, SB_TOP, 0);
}

void RichText::Format(LONG start, LONG end, Style style) const
{
    CHARFORMAT2W format = CharFormat(0);
    switch (style) {
    case Style::Plain:
        format = CharFormat(CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_LINK);
        ::lstrcpynW(format.szFaceName, L"Tahoma", LF_FACESIZE);
        format.yHeight = kTextPoints * kTwipsPerPoint;
        break;
    case Style::Heading:
        format = CharFormat(CFM_SIZE | CFM_BOLD);
        format.yHeight = kHeadingPoints * kTwipsPerPoint;
        format.dwEffects = CFE_BOLD;
        break;
    case Style::Fixed:
        format = CharFormat(CFM_FACE);
        ::lstrcpynW(format.szFaceName, L"Courier New", LF_FACESIZE);
        break;
    case Style::Link:
        format = CharFormat(CFM_LINK);
        format.dwEffects = CFE_LINK;
        break;
    }
    CHARRANGE range{start, end};
    ::SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    ::SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void RichText::Indent(LONG start, LONG end) const
{
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    format.dwMask = PFM_STARTINDENT | PFM_OFFSET;
    // The first line starts 180 twips in, and dxOffset puts wrapped lines a further 180 in, at
    // 360.
    format.dxStartIndent = kBulletIndentTwips / 2;
    format.dxOffset = kBulletIndentTwips / 2;
    CHARRANGE range{start, end};
    ::SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    ::SendMessageW(Handle(), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

const RichText::LinkRange* RichText::LinkAt(LONG position) const
{
    // The end is exclusive, so of two links side by side only one matches a given position.
    const auto found = std::ranges::find_if(links_, [position](const LinkRange& range) {
        return range.start <= position && position < range.end;
    });
    return found == links_.end() ? nullptr : &*found;
}

std::optional<POINT> RichText::LinkPlace(int link) const
{
    const auto found = std::ranges::find(links_, link, &LinkRange::link);
    if (found == links_.end()) {
        return std::nullopt;
    }
    POINTL place{};
    ::SendMessageW(Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&place), found->start);
    return POINT{place.x, place.y};
}

// A click goes to the link under the pointer; the range the control reports
// would join two links side by side.
LRESULT RichText::Notified(const NMHDR& header)
{
    if (header.code != EN_LINK) {
        return 0;
    }
    const auto& notice = reinterpret_cast<const ENLINK&>(header);
    // Only a left-button release follows a link, and only when a handler is set.
    if (notice.msg != WM_LBUTTONUP || !followed_) {
        return 0;
    }
    POINTL point{GET_X_LPARAM(notice.lParam), GET_Y_LPARAM(notice.lParam)};
    const auto under = static_cast<LONG>(
        ::SendMessageW(Handle(), EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point)));
    const LinkRange* link = LinkAt(under);
    // When the pointer's character lies in no link, the start of the range the control reported is
    // used.
    if (link == nullptr) {
        link = LinkAt(notice.chrg.cpMin);
    }
    if (link != nullptr) {
        followed_(link->link);
    }
    return 0;
}

} // namespace pelmora
