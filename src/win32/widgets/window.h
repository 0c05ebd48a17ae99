#pragma once

#include <windows.h>

#include <string>

namespace pelmora {

// A window of a class of our own whose messages go to HandleMessage. The
// window goes with the object. A failure that escapes a handler is shown in
// an error box and the program goes on.
class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return handle_; }

protected:
    Window() = default;

    // Registers `className` on first use; called from the derived class's
    // constructor, so that its HandleMessage already answers WM_CREATE.
    void Create(const wchar_t* className, DWORD style, DWORD exStyle, const std::wstring& text,
                HWND owner);

    // Everything not handled goes to DefWindowProcW.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
};

} // namespace pelmora
