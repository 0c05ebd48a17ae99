#pragma once

#include <functional>

#include "win32/widgets/control.h"

namespace pelmora {

// A push button, a check box (`checkBox`) or a group box's frame with its
// caption (`groupBox`), by the BUTTON class's style.
class Button : public Control {
public:
    enum class Kind { Push, CheckBox, GroupBox };

    Button(HWND parent, std::string name, int id, Kind kind, const std::wstring& caption);

    Kind ButtonKind() const { return kind_; }
    // Pushed, or for a check box ticked by the user or the program.
    void OnClick(std::function<void()> clicked) { clicked_ = std::move(clicked); }
    bool IsChecked() const;
    // Runs the click handler, as a user's click would, when the state changes.
    void SetChecked(bool checked);
    // What a click by the user does.
    void Click();

    void Commanded(int code) override;

private:
    Kind kind_;
    std::function<void()> clicked_;
};

} // namespace pelmora
