/*
 * Wraps a COMBOBOX control, reading and replacing its items through CB_ messages. It turns the
 * control's notifications into the callbacks set for the list opening and the text changing.
 * SetItems uses Text, Selected and Select to carry the user's text or pick across a reset, and
 * Commanded uses Items to report a pick.
 */
#include "win32/widgets/combo_box.h"

namespace pelmora {

ComboBox::ComboBox(HWND parent, std::string name, int id, bool editable)
    : Control(parent, std::move(name), id, L"COMBOBOX",
              WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL |
                  (editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST))
{
}

std::vector<std::wstring> ComboBox::Items() const
{
    std::vector<std::wstring> items;
    const auto count = static_cast<int>(::SendMessageW(Handle(), CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        const LRESULT length =
            ::SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        // The extra character is room for the null that CB_GETLBTEXT writes; the resize below
        // drops it.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        ::SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        items.push_back(std::move(text));
    }
    return items;
}

void ComboBox::SetItems(const std::vector<std::wstring>& items)
{
    const std::wstring text = Text();
    // Both are read before CB_RESETCONTENT, which empties the list and the edit field too.
    const int selected = Selected();
    ::SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
    for (const std::wstring& item : items) {
        ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    // An editable field keeps what was typed; a list keeps its pick.
    if ((::GetWindowLongW(Handle(), GWL_STYLE) & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST) {
        Select(selected);
    } else {
        SetText(text);
    }
}

int ComboBox::Selected() const
{
    const LRESULT index = ::SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void ComboBox::Select(int index)
{
    ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ComboBox::Commanded(int code)
{
    switch (code) {
    case CBN_DROPDOWN:
        if (opening_) {
            opening_();
        }
        break;
    case CBN_EDITCHANGE:
        if (changed_) {
            changed_(Text());
        }
        break;
    case CBN_SELCHANGE:
        // The field shows the picked item only after this notification.
        if (const int index = Selected(); index >= 0 && changed_) {
            // The text is taken from the item list, since Text() still holds the old value here.
            changed_(Items()[static_cast<std::size_t>(index)]);
        }
        break;
    default: break;
    }
}

} // namespace pelmora
