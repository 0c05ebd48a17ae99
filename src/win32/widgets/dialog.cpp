/*
 * Implements the base form: a popup with a dialog frame, a font scaled to the screen's pixels per
 * inch, a tooltip window for hints, and a list of child controls looked up by name. Messages
 * reaching the form are routed to the control owning the sending window: WM_COMMAND to Commanded,
 * WM_NOTIFY to Notified, WM_CTLCOLORSTATIC to its text colour. ShowModal pumps messages until
 * modalResult_ leaves mrNone, which WM_CLOSE does by setting mrCancel. On deactivation the focused
 * child is saved, and it gets the keyboard back when the form is activated again.
 */
#include "win32/widgets/dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "core/config/ini_document.h"
#include "win32/widgets/control.h"
#include "win32/widgets/message_loop.h"
#include "win32/widgets/screen_dpi.h"

namespace pelmora {
namespace {

// WS_CLIPCHILDREN keeps the form's painting off its controls; WS_EX_CONTROLPARENT lets Tab
// navigation step into child windows that hold controls.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

HFONT CreateFormFont()
{
    // A negative height asks for character height: 8 points at 96 pixels per inch gives -MulDiv(8,
    // 96, 72) = -11 pixels.
    return ::CreateFontW(-::MulDiv(8, ScreenPixelsPerInch(), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                         FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif");
}

TTTOOLINFOW ToolOf(HWND form, const Control& control)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId the control's window handle, and TTF_SUBCLASS lets the tooltip watch
    // that window's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form;
    tool.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    return tool;
}

// The tooltips and the number fields' arrows are common controls, whose
// library loads with the first dialog.
void RegisterCommonControls()
{
    // The static's initialiser runs once per process, however many dialogs are built.
    static const bool registered = [] {
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
        return ::InitCommonControlsEx(&classes) != FALSE;
    }();
    static_cast<void>(registered);
}

} // namespace

Dialog::Dialog(std::string name, const std::wstring& caption, HWND owner, DWORD extraStyle)
    : name_(std::move(name)), font_(CreateFormFont())
{
    RegisterCommonControls();
    Create(L"PelmoraDialog", kStyle | extraStyle, kExStyle, caption, owner);
    ::SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    tooltips_ =
        ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0,
                          0, 0, Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

Control* Dialog::FindComponent(std::string_view name) const
{
    // Names match regardless of case; the first registered match is returned.
    const auto found = std::find_if(components_.begin(), components_.end(), [name](Control* c) {
        return EqualsIgnoringCase(c->Name(), name);
    });
    return found == components_.end() ? nullptr : *found;
}

Control* Dialog::ComponentOwning(HWND window) const
{
    if (window == nullptr) {
        return nullptr;
    }
    // Owns is virtual, so a control made of several windows can claim its inner ones.
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [window](Control* c) { return c->Owns(window); });
    return found == components_.end() ? nullptr : *found;
}

void Dialog::Register(Control& control)
{
    // Only a pointer is stored; the control must stay alive while the form routes messages to it.
    components_.push_back(&control);
}

int Dialog::ShowModal()
{
    const HWND owner = ::GetWindow(Handle(), GW_OWNER);
    // The owner is disabled only if it was enabled, so one already disabled stays disabled
    // afterwards.
    const bool ownerWasEnabled = owner != nullptr && ::IsWindowEnabled(owner) != FALSE;
    if (ownerWasEnabled) {
        ::EnableWindow(owner, FALSE);
    }
    modalResult_ = mrNone;
    ::ShowWindow(Handle(), SW_SHOW);
    ::SetForegroundWindow(Handle());
    while (modalResult_ == mrNone) {
        // When PumpMessage returns false the loop ends as if cancelled.
        if (!PumpMessage(Handle())) {
            modalResult_ = mrCancel;
        }
    }
    // The owner comes back before the form goes, so that it, not some other
    // program, gets the activation.
    if (ownerWasEnabled) {
        ::EnableWindow(owner, TRUE);
    }
    ::ShowWindow(Handle(), SW_HIDE);
    return modalResult_;
}

void Dialog::SetHint(const Control& control, const std::wstring& hint)
{
    TTTOOLINFOW tool = ToolOf(Handle(), control);
    ::SendMessageW(tooltips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!hint.empty()) {
        // A local copy gives lpszText the writable pointer it needs.
        std::wstring text = hint;
        tool.lpszText = text.data();
        ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::wstring Dialog::Hint(const Control& control) const
{
    // A tooltip text is at most 80 characters unless the tool was given a
    // longer buffer, which TTM_GETTEXTW cannot tell; 1024 covers any hint.
    std::wstring text(1024, L'\0');
    TTTOOLINFOW tool = ToolOf(Handle(), control);
    tool.lpszText = text.data();
    // A control with no registered tool yields an empty hint.
    if (::SendMessageW(tooltips_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) == FALSE) {
        return {};
    }
    ::SendMessageW(tooltips_, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    text.resize(text.find(L'\0'));
    return text;
}

std::wstring Dialog::Caption() const
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(Handle())) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
    return text;
}

void Dialog::SetCaption(const std::wstring& caption)
{
    ::SetWindowTextW(Handle(), caption.c_str());
}

void Dialog::CentreOnScreen()
{
    RECT frame{};
    ::GetWindowRect(Handle(), &frame);
    // Centred on the primary screen: a 400-pixel-wide form on a 1920-pixel screen goes to x = 760.
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    ::SetWindowPos(Handle(), nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::SetClientSize(int width, int height)
{
    // AdjustWindowRectEx grows the client rectangle by the frame and caption of the current
    // styles, giving the outer size to set.
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(Handle(), GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(Handle(), GWL_EXSTYLE)));
    ::SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::OnCommand(int /*id*/, int /*code*/, HWND /*control*/) {}

// True when the form gave the keyboard to a control of its own.
bool Dialog::Activated(WPARAM state)
{
    // On deactivation the focused window is remembered only if it is a child of this form.
    if (LOWORD(state) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        focus_ = focus != nullptr && ::IsChild(Handle(), focus) ? focus : nullptr;
        return false;
    }
    if (HIWORD(state) != 0) { // minimised
        return false;
    }
    // The saved window gets the focus only if it is still a child, enabled and visible; otherwise
    // the first tab stop does.
    HWND target = focus_ != nullptr && ::IsChild(Handle(), focus_) &&
                          ::IsWindowEnabled(focus_) != FALSE && ::IsWindowVisible(focus_) != FALSE
                      ? focus_
                      : ::GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (target == nullptr) {
        return false;
    }
    ::SetFocus(target);
    return true;
}

LRESULT Dialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Controls created on this form read its font through this message.
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_.Get());
    // Closing only sets the modal result and does not destroy the window, so the form can be shown
    // again.
    case WM_CLOSE: modalResult_ = mrCancel; return 0;
    case WM_ACTIVATE:
        // When the focus was placed here, default handling is skipped so it does not move the
        // focus again.
        if (Activated(wParam)) {
            return 0;
        }
        return Window::HandleMessage(message, wParam, lParam);
    case WM_COMMAND:
        // Enter and Escape outside a focused button arrive as IDOK and
        // IDCANCEL; no button of a form carries those identifiers.
        if (lParam == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            return 0;
        }
        // The owning control sees the command first, then the form; a menu or accelerator command
        // has lParam 0 and reaches only OnCommand.
        if (Control* control = ComponentOwning(reinterpret_cast<HWND>(lParam))) {
            control->Commanded(HIWORD(wParam));
        }
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_NOTIFY: {
        // hwndFrom names the sending window, which Owns maps back to its control.
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        Control* control = ComponentOwning(header.hwndFrom);
        return control != nullptr ? control->Notified(header) : 0;
    }
    case WM_CTLCOLORSTATIC:
        if (const Control* control = ComponentOwning(reinterpret_cast<HWND>(lParam))) {
            if (const std::optional<COLORREF> colour = control->TextColour()) {
                const auto dc = reinterpret_cast<HDC>(wParam);
                ::SetTextColor(dc, *colour);
                ::SetBkMode(dc, TRANSPARENT);
                // With a transparent text background, the button-face brush keeps the label's back
                // in the form's colour.
                return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
            }
        }
        return Window::HandleMessage(message, wParam, lParam);
    default: return Window::HandleMessage(message, wParam, lParam);
    }
}

} // namespace pelmora
