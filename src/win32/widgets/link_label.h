#pragma once

#include <functional>

#include "win32/widgets/label.h"

namespace pelmora {

// A label that reads as a link: blue (RGB 0, 0, 251), a hand cursor; a left
// click on it runs the click handler. The form gives it an underlined font
// and, where wanted, its text as a tooltip.
class LinkLabel final : public Label {
public:
    LinkLabel(HWND parent, std::string name, int id, const std::wstring& caption);
    ~LinkLabel() override;

    void OnClick(std::function<void()> clicked) { clicked_ = std::move(clicked); }

    void Commanded(int code) override;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data);

    std::function<void()> clicked_;
};

} // namespace pelmora
