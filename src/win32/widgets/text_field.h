#pragma once

#include <functional>

#include "win32/widgets/control.h"

namespace pelmora {

// A one-line text field.
class TextField : public Control {
public:
    TextField(HWND parent, std::string name, int id, const std::wstring& text = {});

    // Selects the whole text, as a field does when tabbed into.
    void SelectAll();

    // The text changed, by the user or the program.
    void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }

    void Commanded(int code) override;

private:
    std::function<void()> changed_;
};

} // namespace pelmora
