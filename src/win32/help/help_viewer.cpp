/*
 * Shows topics of a help file in a window that is not modal. Open, GoTo and Back change the state
 * held in the navigator, and each then calls Render, which turns the current topic into rich-text
 * paragraphs and updates the title and the enabled state of Contents and Back. Layout runs at
 * construction and on every WM_SIZE. Closing only hides the window, so the navigator keeps its
 * history until the next Open.
 */
#include "win32/help/help_viewer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/base/windows/wide_text.h"
#include "win32/widgets/screen_scale.h"

namespace pelmora {
namespace {

// kBack and kTopic follow as 11 and 12.
enum ControlId : int { kContents = 10, kBack, kTopic };

// Sizes are in unscaled units; each use goes through ScaledToScreen.
constexpr int kClientWidth = 520;
constexpr int kClientHeight = 600;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;

// One run per span; a link number of 0 makes plain text, and any other makes a link run that
// carries the number.
std::vector<RichText::Run> Runs(const std::vector<HelpSpan>& spans)
{
    std::vector<RichText::Run> runs;
    runs.reserve(spans.size());
    for (const HelpSpan& span : spans) {
        runs.push_back({WideFromUtf8(span.text),
                        span.link == 0 ? RichText::Style::Plain : RichText::Style::Link,
                        span.link});
    }
    return runs;
}

// The title, then each block after an empty line, but the items of one list
// close together; a literal block line by line in a fixed-width font.
std::vector<RichText::Paragraph> Paragraphs(const HelpTopic& topic)
{
    // The title heading always comes first and is never a bullet.
    std::vector<RichText::Paragraph> paragraphs{
        {{{WideFromUtf8(topic.title), RichText::Style::Heading, 0}}, false}};
    HelpBlockKind previous = HelpBlockKind::Paragraph;
    for (const HelpBlock& block : topic.blocks) {
        const bool bullet = block.kind == HelpBlockKind::Bullet;
        // previous starts as Paragraph, so the first block is always set off from the title.
        // Example: Paragraph, Bullet, Bullet, Literal gives title, empty, paragraph, empty,
        // bullet, bullet, empty, then the literal's lines.
        if (!bullet || previous != HelpBlockKind::Bullet) {
            paragraphs.push_back({});
        }
        previous = block.kind;
        if (block.kind != HelpBlockKind::Literal) {
            paragraphs.push_back({Runs(block.spans), bullet});
            continue;
        }
        // A literal's text is read from its first span only; a block with no spans becomes one
        // empty line.
        const std::wstring lines = block.spans.empty() ? L"" : WideFromUtf8(block.spans[0].text);
        std::size_t start = 0;
        while (true) {
            // When no newline is left, end is npos and substr takes the rest. "a\nb" gives "a" and
            // "b", and a trailing newline gives a final empty line.
            const std::size_t end = lines.find(L'\n', start);
            paragraphs.push_back(
                {{{lines.substr(start, end - start), RichText::Style::Fixed, 0}}, false});
            if (end == std::wstring::npos) {
                break;
            }
            start = end + 1;
        }
    }
    return paragraphs;
}

} // namespace

TfrmHelp::TfrmHelp()
    : Dialog("frmHelp", L"Tamsel Vexmon Help", nullptr,
             WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
      btnContents_(Handle(), "btnContents", kContents, Button::Kind::Push, L"Contents"),
      btnBack_(Handle(), "btnBack", kBack, Button::Kind::Push, L"Back"),
      brwTopic_(Handle(), "brwTopic", kTopic)
{
    Register(btnContents_);
    Register(btnBack_);
    Register(brwTopic_);
    btnContents_.OnClick([this] { GoTo(kContentsTopic); });
    btnBack_.OnClick([this] { Back(); });
    brwTopic_.OnLink([this](int topic) { GoTo(topic); });
    SetClientSize(ScaledToScreen(kClientWidth), ScaledToScreen(kClientHeight));
    PlaceOnScreen();
    Layout();
}

void TfrmHelp::Open(HelpFile file, int number)
{
    // The navigator is told whether the window is hidden at the moment of opening.
    navigator_.Open(std::move(file), number, ::IsWindowVisible(Handle()) == FALSE);
    Render();
    ::ShowWindow(Handle(), ::IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(Handle());
    ::BringWindowToTop(Handle());
}

void TfrmHelp::GoTo(int number)
{
    // Only renders when the navigator takes the number.
    if (navigator_.GoTo(number)) {
        Render();
    }
}

void TfrmHelp::Back()
{
    // Render checks for a missing current topic itself, so Back needs no result here.
    navigator_.Back();
    Render();
}

void TfrmHelp::Render()
{
    const HelpTopic* topic = navigator_.Current();
    // With no current topic, the window keeps what it showed before.
    if (topic == nullptr) {
        return;
    }
    ::SetWindowTextW(Handle(), WideFromUtf8(navigator_.WindowTitle()).c_str());
    brwTopic_.Show(Paragraphs(*topic));
    btnContents_.SetEnabled(navigator_.CanShowContents());
    btnBack_.SetEnabled(navigator_.CanGoBack());
    // A button that just went grey leaves the keyboard with the text.
    HWND focus = ::GetFocus();
    // Also covers no focus at all, as when the window was hidden.
    if (focus == nullptr || ::IsWindowEnabled(focus) == FALSE) {
        brwTopic_.Focus();
    }
}

// The buttons along the top, the text below them over the rest.
void TfrmHelp::Layout()
{
    RECT client{};
    ::GetClientRect(Handle(), &client);
    const int margin = ScaledToScreen(kMargin);
    const int width = ScaledToScreen(kButtonWidth);
    const int height = ScaledToScreen(kButtonHeight);
    btnContents_.Place(margin, margin, width, height);
    btnBack_.Place(2 * margin + width, margin, width, height);
    // The text starts below the buttons: with margin 8 and height 24 unscaled, it starts at 40.
    const int top = 2 * margin + height;
    // The clamps stop a window narrower or shorter than its margins from giving negative sizes.
    brwTopic_.Place(margin, top, std::max(0, static_cast<int>(client.right) - 2 * margin),
                    std::max(0, static_cast<int>(client.bottom) - top - margin));
}

// At the right of the work area, where it leaves the middle of the screen,
// and the dialogs there, in view.
void TfrmHelp::PlaceOnScreen()
{
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT frame{};
    ::GetWindowRect(Handle(), &frame);
    const int margin = ScaledToScreen(kMargin);
    // Right edge minus the frame width minus the margin, but never left of the work area's left
    // edge.
    const LONG left = std::max(area.left, area.right - (frame.right - frame.left) - margin);
    ::SetWindowPos(Handle(), nullptr, left, area.top + margin, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TfrmHelp::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Hidden, not destroyed, so the object and its navigator stay for the next Open.
    case WM_CLOSE: ::ShowWindow(Handle(), SW_HIDE); return 0;
    case WM_SIZE: Layout(); return 0;
    default: return Dialog::HandleMessage(message, wParam, lParam);
    }
}

} // namespace pelmora
