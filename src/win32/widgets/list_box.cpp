/*
 * Wraps a standard single-selection list box and reads or changes it by sending list-box messages
 * to the handle that Control provides. A line is read back by asking for its length first and then
 * its text. SetItem replaces one line by deleting it and inserting the new text at the same index.
 * Selection and double-click notices arrive through Commanded, which runs the handler set for
 * each, if there is one.
 */
#include "win32/widgets/list_box.h"

namespace pelmora {

// LBS_NOTIFY makes the control send the selection and double-click codes that Commanded handles.
// Without LBS_SORT, added lines stay in the order they were given.
ListBox::ListBox(HWND parent, std::string name, int id)
    : Control(parent, std::move(name), id, L"LISTBOX",
              WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
              WS_EX_CLIENTEDGE)
{
}

int ListBox::Count() const
{
    return static_cast<int>(::SendMessageW(Handle(), LB_GETCOUNT, 0, 0));
}

std::wstring ListBox::Item(int index) const
{
    const LRESULT length = ::SendMessageW(Handle(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // LB_ERR comes back for an index outside the list, which then reads as an empty line.
    if (length == LB_ERR) {
        return {};
    }
    // The buffer has one extra character for the terminator that LB_GETTEXT writes, and the resize
    // drops it: a 5-character line takes a buffer of 6 and ends with length 5.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(Handle(), LB_GETTEXT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::vector<std::wstring> ListBox::Items() const
{
    std::vector<std::wstring> items;
    for (int index = 0; index < Count(); ++index) {
        items.push_back(Item(index));
    }
    return items;
}

void ListBox::SetItems(const std::vector<std::wstring>& items)
{
    ::SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
    for (const std::wstring& item : items) {
        Append(item);
    }
}

void ListBox::Append(const std::wstring& text)
{
    ::SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ListBox::SetItem(int index, const std::wstring& text)
{
    // This is read before the delete, because deleting the line also drops its selection.
    const bool selected = Selected() == index;
    ::SendMessageW(Handle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    ::SendMessageW(Handle(), LB_INSERTSTRING, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(text.c_str()));
    if (selected) {
        Select(index);
    }
}

void ListBox::Remove(int index)
{
    ::SendMessageW(Handle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

int ListBox::Selected() const
{
    const LRESULT index = ::SendMessageW(Handle(), LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

void ListBox::Select(int index)
{
    ::SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ListBox::Commanded(int code)
{
    if (code == LBN_SELCHANGE && changed_) {
        changed_();
    } else if (code == LBN_DBLCLK && doubleClicked_) {
        doubleClicked_();
    }
}

} // namespace pelmora
