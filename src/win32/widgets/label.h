#pragma once

#include "win32/widgets/control.h"

namespace pelmora {

// A static text, in the system's text colour unless given one.
class Label : public Control {
public:
    enum class Alignment { Left, Right, Centre };

    // `extraStyle`: SS_ flags beyond left-aligned text without "&" shortcuts.
    Label(HWND parent, std::string name, int id, const std::wstring& caption, DWORD extraStyle = 0);

    // The height its text takes, wrapped at words, in this width.
    int FittingHeight(int width) const;

    Alignment TextAlignment() const;
    void SetAlignment(Alignment alignment);
    void SetTextColour(COLORREF colour);
    std::optional<COLORREF> TextColour() const override { return colour_; }

private:
    std::optional<COLORREF> colour_;
};

} // namespace pelmora
