#include "win32/shell/log_window.h"

#include <iterator>

#include "core/base/atomic_file.h"
#include "core/base/path_text.h"
#include "core/base/windows/wide_text.h"
#include "core/i18n/languages.h"
#include "win32/help/help_context.h"
#include "win32/widgets/clipboard.h"
#include "win32/widgets/error_box.h"
#include "win32/widgets/locale_text.h"
#include "win32/widgets/menu.h"
#include "win32/widgets/save_file_dialog.h"

namespace pelmora {
namespace {

constexpr int kPanelHeight = 7;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;

} // namespace

TfrmLog::TfrmLog(int lineLimit) : bound_(lineLimit)
{
    Create(L"TfrmLog", kStyle, 0, L"Log", nullptr);
    // A client area of 276 x 423 in the screen's top-left corner.
    RECT frame{0, 0, 276, 423};
    ::AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    ::SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    memLog_ = std::make_unique<EditControl>(Handle(), WS_BORDER | WS_HSCROLL | WS_VSCROLL |
                                                          ES_AUTOHSCROLL | ES_AUTOVSCROLL);
    font_.Reset(::CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH, L"Arial"));
    memLog_->SetFont(font_.Get());
    memLog_->OnContextMenu([this](POINT at) { ShowContextMenu(at); });
    SetHelpContext(memLog_->Handle(), HelpContext::Notices);
    Layout();
    RegisterApplicationForm(*this);
}

TfrmLog::~TfrmLog()
{
    UnregisterApplicationForm(*this);
}

std::vector<NamedProperty> TfrmLog::Properties(Component component)
{
    if (component != nullptr) {
        return {};
    }
    return {{"Caption", TextProperty{[this](const std::string& caption) {
                 ::SetWindowTextW(Handle(), WideFromUtf8(caption).c_str());
             }}}};
}

std::string TfrmLog::DecimalSeparator()
{
    return Utf8FromWide(LocaleDecimalSeparator());
}

void TfrmLog::AppendLines(const std::vector<std::string>& lines)
{
    if (::IsWindowVisible(Handle()) != FALSE) {
        // Shown some way that told the window nothing: the waiting lines
        // still go first.
        AddWaitingLines();
        AddLines(lines, 0);
        return;
    }
    waiting_.insert(waiting_.end(), lines.begin(), lines.end());
    const int excess = bound_.Excess(static_cast<int>(waiting_.size()));
    waiting_.erase(waiting_.begin(), waiting_.begin() + excess);
    waitingDropped_ += excess;
}

EditControl& TfrmLog::Memo()
{
    AddWaitingLines();
    return *memLog_;
}

void TfrmLog::AddWaitingLines()
{
    if (waiting_.empty()) {
        return;
    }
    const std::vector<std::string> lines(std::make_move_iterator(waiting_.begin()),
                                         std::make_move_iterator(waiting_.end()));
    const int dropped = waitingDropped_;
    waiting_.clear();
    waitingDropped_ = 0;
    AddLines(lines, dropped);
}

void TfrmLog::AddLines(const std::vector<std::string>& lines, int droppedMeanwhile)
{
    // Whatever the user typed stays; the new lines always start a line of
    // their own at the very end.
    // Asked of the last line alone: reading the whole text back for every
    // line made a cycle with many changes cost the time of the log's size.
    const bool lineOpen = memLog_->LineLength(memLog_->LineCount() - 1) > 0;
    std::wstring text = lineOpen ? L"\r\n" : L"";
    for (const std::string& line : lines) {
        text += WideFromUtf8(line) + L"\r\n";
    }
    memLog_->Append(text);
    DropOldestLines(droppedMeanwhile);
}

// The text ends with an empty line after the last line's break, and, once
// lines were dropped, starts with the line that says how many.
// `droppedMeanwhile` lines went before they got into the memo.
void TfrmLog::DropOldestLines(int droppedMeanwhile)
{
    const int first = bound_.HasNotice() ? 1 : 0;
    const int excess = bound_.Excess(memLog_->LineCount() - 1 - first);
    if (excess == 0 && droppedMeanwhile == 0) {
        return;
    }
    if (excess > 0) {
        memLog_->Replace(memLog_->LineStart(first), memLog_->LineStart(first + excess), L"");
    }
    bound_.Dropped(excess + droppedMeanwhile);
    const std::wstring notice = WideFromUtf8(bound_.Notice());
    if (first == 0) {
        memLog_->Replace(0, 0, notice + L"\r\n");
    } else {
        memLog_->Replace(0, memLog_->LineStart(1) - 2, notice);
    }
    // The caret back at the end, the newest line in view.
    memLog_->Append(L"");
}

bool TfrmLog::SaveTo(const std::filesystem::path& file)
{
    return ReplaceFileAtomically(file, Utf8FromWide(Memo().Text())).empty();
}

void TfrmLog::CopyAll()
{
    CopyToClipboard(Handle(), Memo().Text());
}

void TfrmLog::ShowContextMenu(POINT at)
{
    Menu menu;
    menu.AppendItem(miLogCopy, WideFromUtf8(MessageText("LogCopy")));
    menu.AppendItem(miLogSave, WideFromUtf8(MessageText("LogSave")));
    menu.Track(Handle(), at);
}

void TfrmLog::AskAndSave()
{
    const auto file =
        AskFileToSave(Handle(), WideFromUtf8(MessageText("LogSave")), L"Pelmora-log.txt");
    if (file && !SaveTo(*file)) {
        ShowErrorBox(Handle(), "Unable to write to " + Utf8OfPath(*file));
    }
}

void TfrmLog::ShowLog()
{
    ::ShowWindow(Handle(), SW_SHOW);
    ::SetForegroundWindow(Handle());
}

void TfrmLog::Layout()
{
    RECT client{};
    ::GetClientRect(Handle(), &client);
    memLog_->Place(0, 0, client.right, client.bottom - kPanelHeight);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT TfrmLog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (memLog_) {
            Layout();
        }
        return 0;
    case WM_PAINT: {
        // Panel1: a framed strip along the bottom edge.
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(Handle(), &paint);
        RECT panel{};
        ::GetClientRect(Handle(), &panel);
        panel.top = panel.bottom - kPanelHeight;
        ::DrawEdge(dc, &panel, EDGE_RAISED, BF_RECT);
        ::EndPaint(Handle(), &paint);
        return 0;
    }
    case WM_SHOWWINDOW:
        if (wParam != FALSE) {
            AddWaitingLines();
        }
        return Window::HandleMessage(message, wParam, lParam);
    case WM_CLOSE: ::ShowWindow(Handle(), SW_HIDE); return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == miLogCopy) {
            CopyAll();
        } else if (LOWORD(wParam) == miLogSave) {
            AskAndSave();
        }
        return 0;
    default: return Window::HandleMessage(message, wParam, lParam);
    }
}

} // namespace pelmora
