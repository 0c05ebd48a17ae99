#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/widgets/control.h"

namespace pelmora {

// A list box of text lines, one selected at most.
class ListBox : public Control {
public:
    ListBox(HWND parent, std::string name, int id);

    int Count() const;
    std::wstring Item(int index) const;
    std::vector<std::wstring> Items() const;
    // Replaces every line; the selection goes.
    void SetItems(const std::vector<std::wstring>& items);
    void Append(const std::wstring& text);
    // The line keeps its place and selection.
    void SetItem(int index, const std::wstring& text);
    void Remove(int index);
    // -1 when no line is selected.
    int Selected() const;
    // Selects the line (-1: none) without running the selection handler.
    void Select(int index);

    // The selection changed by mouse or keyboard.
    void OnSelectionChange(std::function<void()> changed) { changed_ = std::move(changed); }
    void OnDoubleClick(std::function<void()> clicked) { doubleClicked_ = std::move(clicked); }

    void Commanded(int code) override;

private:
    std::function<void()> changed_;
    std::function<void()> doubleClicked_;
};

} // namespace pelmora
