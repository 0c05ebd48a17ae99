#pragma once

#include "win32/widgets/window.h"

namespace pelmora {

// A plain child area that groups controls (one page of a notebook, a strip
// of buttons). What its controls report goes on to the window it lies on,
// so the form handles them as its own; it draws in the form's font.
class Panel final : public Window {
public:
    explicit Panel(HWND parent);

    void Place(int x, int y, int width, int height);
    void SetVisible(bool visible);
    bool IsVisible() const;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

} // namespace pelmora
