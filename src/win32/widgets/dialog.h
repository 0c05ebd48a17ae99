#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "win32/widgets/gdi_object.h"
#include "win32/widgets/window.h"

namespace pelmora {

class Control;

// A form with a fixed dialog border, named as the language files address
// it, in "MS Sans Serif" 8 point, that runs modally over its owner. Tab and
// the arrow keys move between its controls; no button is a default or
// cancel button, so Enter presses only a focused push button and Escape
// closes nothing. Closing it by its frame is Cancel. Whenever it becomes
// active the keyboard goes to the control that had it last, or else to the
// first control that takes Tab, so a key (F1 among them) finds a control.
class Dialog : public Window {
public:
    enum ModalResult : int { mrNone = 0, mrOK = 1, mrCancel = 2 };

    const std::string& Name() const { return name_; }
    // Every control the form registered, in creation order.
    const std::vector<Control*>& Components() const { return components_; }
    // The control of that name, compared without regard to case; null when
    // the form has none.
    Control* FindComponent(std::string_view name) const;

    // Shows the form over its owner, which stays disabled, until a modal
    // result is set or the program is asked to end (then Cancel); the form is
    // hidden again when this returns.
    int ShowModal();
    void SetModalResult(int result) { modalResult_ = result; }
    int ModalResultValue() const { return modalResult_; }

    // The control's tooltip; an empty text takes it away.
    void SetHint(const Control& control, const std::wstring& hint);
    std::wstring Hint(const Control& control) const;

    std::wstring Caption() const;
    void SetCaption(const std::wstring& caption);

    void CentreOnScreen();
    // Gives the form this client size, keeping its place.
    void SetClientSize(int width, int height);
    HFONT Font() const { return font_.Get(); }

protected:
    Dialog(std::string name, const std::wstring& caption, HWND owner, DWORD extraStyle = 0);

    // Registers a control for the language files and the tooltips; the
    // control belongs to the derived form and outlives this registration.
    void Register(Control& control);

    // WM_COMMAND from a control or menu item; `code` is the notification.
    virtual void OnCommand(int id, int code, HWND control);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Control* ComponentOwning(HWND window) const;
    bool Activated(WPARAM state);

    std::string name_;
    GdiObject<HFONT> font_;
    HWND tooltips_ = nullptr;
    std::vector<Control*> components_;
    int modalResult_ = mrNone;
    HWND focus_ = nullptr; // the control with the keyboard when the form was left
};

} // namespace pelmora
