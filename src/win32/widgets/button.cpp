/*
 * Sets each button kind's BUTTON class style and calls the handler set by OnClick on a BN_CLICKED
 * notification. BM_CLICK from Click and a real state change in SetChecked also reach that handler.
 */
#include "win32/widgets/button.h"

namespace pelmora {
namespace {

// Push buttons and check boxes are tab stops; a group box frame is not.
DWORD StyleOf(Button::Kind kind)
{
    switch (kind) {
    case Button::Kind::Push: return WS_TABSTOP | BS_PUSHBUTTON;
    case Button::Kind::CheckBox: return WS_TABSTOP | BS_AUTOCHECKBOX;
    case Button::Kind::GroupBox: return BS_GROUPBOX;
    }
    return 0;
}

} // namespace

Button::Button(HWND parent, std::string name, int id, Kind kind, const std::wstring& caption)
    : Control(parent, std::move(name), id, L"BUTTON", StyleOf(kind), 0, caption), kind_(kind)
{
}

bool Button::IsChecked() const
{
    return ::SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Button::SetChecked(bool checked)
{
    // An unchanged state returns here, so the handler runs only on a real change.
    if (checked == IsChecked()) {
        return;
    }
    ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (clicked_) {
        clicked_();
    }
}

void Button::Click()
{
    ::SendMessageW(Handle(), BM_CLICK, 0, 0);
}

void Button::Commanded(int code)
{
    if (code == BN_CLICKED && clicked_) {
        clicked_();
    }
}

} // namespace pelmora
