/*
 * Binds a C++ object to a window of a class that is registered on first use. Create passes `this`
 * as the creation parameter. Procedure stores that pointer in the window's user data at
 * WM_NCCREATE and sends every later message to the virtual HandleMessage. handle_ is set during
 * CreateWindowExW, before the call returns, and cleared at WM_NCDESTROY, so the destructor
 * destroys only a window that is still alive.
 */
#include "win32/widgets/window.h"

#include <exception>
#include <stdexcept>

#include "core/base/error_message.h"
#include "win32/widgets/error_box.h"

namespace pelmora {

Window::~Window()
{
    if (handle_ != nullptr) {
        ::DestroyWindow(handle_);
    }
}

void Window::Create(const wchar_t* className, DWORD style, DWORD exStyle, const std::wstring& text,
                    HWND owner)
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW known{};
    known.cbSize = sizeof known;
    // The first Window of a given class name registers the class, and later ones find it already
    // registered. The window procedure, cursor and background therefore come from whichever
    // registration happened first.
    if (!::GetClassInfoExW(instance, className, &known)) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &Window::Procedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // System colour brushes are passed as the colour index plus one.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = className;
        if (::RegisterClassExW(&windowClass) == 0) {
            throw std::runtime_error("Cannot register a window class");
        }
    }
    ::CreateWindowExW(exStyle, className, text.c_str(), style, 0, 0, 0, 0, owner, nullptr, instance,
                      this);
    // The return value of CreateWindowExW is not used; handle_ is checked instead. Procedure sets
    // handle_ at WM_NCCREATE, and it is cleared again if creation fails after that point and
    // WM_NCDESTROY arrives.
    if (handle_ == nullptr) {
        throw std::runtime_error("Cannot create a window");
    }
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that come before WM_NCCREATE find no object in the user data and are handled by the
    // default procedure.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    // The pointer is cleared first, so that no later message can reach the object. With handle_
    // reset to null, the destructor will not destroy the window a second time.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->handle_ = nullptr;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        ShowErrorBox(window, ErrorMessage(std::current_exception()));
        return 0;
    }
}

} // namespace pelmora
