#pragma once

#include "win32/widgets/control.h"

namespace pelmora {

// A static text.
class Label : public Control {
public:
    enum class Alignment { Left, Right, Centre };

    Label(HWND parent, std::string name, int id, const std::wstring& caption);

    // The height its text takes, wrapped at words, in this width.
    int FittingHeight(int width) const;

    Alignment TextAlignment() const;
    void SetAlignment(Alignment alignment);
};

} // namespace pelmora
