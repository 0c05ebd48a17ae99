#pragma once

#include "win32/widgets/control.h"

namespace pelmora {

// A one-line text field.
class TextField : public Control {
public:
    TextField(HWND parent, std::string name, int id, const std::wstring& text = {});

    // Selects the whole text, as a field does when tabbed into.
    void SelectAll();
};

} // namespace pelmora
