/*
 * A single-line EDIT control. The Control base passes its notification codes to Commanded, and an
 * EN_CHANGE code runs the change handler whenever one is set.
 */
#include "win32/widgets/text_field.h"

namespace pelmora {

TextField::TextField(HWND parent, std::string name, int id, const std::wstring& text)
    : Control(parent, std::move(name), id, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
              text)
{
}

void TextField::SelectAll()
{
    ::SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TextField::Commanded(int code)
{
    if (code == EN_CHANGE && changed_) {
        changed_();
    }
}

} // namespace pelmora
