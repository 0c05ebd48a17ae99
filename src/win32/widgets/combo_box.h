#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/widgets/control.h"

namespace pelmora {

// A combo box: a text field with a list to pick from (`editable`), or a
// list alone whose text is the picked item.
class ComboBox : public Control {
public:
    ComboBox(HWND parent, std::string name, int id, bool editable);

    std::vector<std::wstring> Items() const;
    // Replaces the list; the field's text stays.
    void SetItems(const std::vector<std::wstring>& items);
    // The picked item, -1 when the text is none of them.
    int Selected() const;
    void Select(int index);

    // The list is about to open.
    void OnDropDown(std::function<void()> opening) { opening_ = std::move(opening); }
    // The text changed by a pick or a keystroke; with the new text.
    void OnTextChange(std::function<void(const std::wstring&)> changed)
    {
        changed_ = std::move(changed);
    }

    void Commanded(int code) override;

private:
    std::function<void()> opening_;
    std::function<void(const std::wstring&)> changed_;
};

} // namespace pelmora
