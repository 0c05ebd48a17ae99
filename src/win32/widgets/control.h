#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace pelmora {

// A child control of a form, known by the name the language files address
// it by. The control goes with the object. Texts are wide: the caller
// converts at its edge.
class Control {
public:
    // `windowClass` is a system control class (L"BUTTON", L"EDIT"...);
    // WS_CHILD and WS_VISIBLE are added to `style`.
    Control(HWND parent, std::string name, int id, const wchar_t* windowClass, DWORD style,
            DWORD exStyle = 0, const std::wstring& text = {});
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND Handle() const { return handle_; }
    const std::string& Name() const { return name_; }
    int Id() const { return id_; }

    std::wstring Text() const;
    void SetText(const std::wstring& text);
    // In the parent's client coordinates.
    RECT Bounds() const;
    void Place(int x, int y, int width, int height);
    bool IsVisible() const;
    void SetVisible(bool visible);
    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    void SetFont(HFONT font);
    void Focus();

    // A WM_COMMAND notification from this control, and a WM_NOTIFY from it
    // or from a window that is part of it; the form passes them on.
    virtual void Commanded(int code);
    virtual bool Owns(HWND window) const { return window == handle_; }
    virtual LRESULT Notified(const NMHDR& header);
    // The colour the form draws the control's text in; none: the system's.
    virtual std::optional<COLORREF> TextColour() const { return std::nullopt; }

private:
    HWND handle_;
    std::string name_;
    int id_;
};

} // namespace pelmora
