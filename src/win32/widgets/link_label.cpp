#include "win32/widgets/link_label.h"

#include <commctrl.h>

namespace pelmora {

LinkLabel::LinkLabel(HWND parent, std::string name, int id, const std::wstring& caption)
    : Label(parent, std::move(name), id, caption, SS_NOTIFY)
{
    SetTextColour(RGB(0, 0, 251));
    ::SetWindowSubclass(Handle(), &LinkLabel::Procedure, 1, 0);
}

LinkLabel::~LinkLabel()
{
    ::RemoveWindowSubclass(Handle(), &LinkLabel::Procedure, 1);
}

// SS_NOTIFY reports a click as STN_CLICKED to the form, which passes it on.
void LinkLabel::Commanded(int code)
{
    if (code == STN_CLICKED && clicked_) {
        clicked_();
    }
}

// The hand over the link, whatever the form's class cursor.
LRESULT CALLBACK LinkLabel::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR /*id*/, DWORD_PTR /*data*/)
{
    if (message == WM_SETCURSOR) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

} // namespace pelmora
