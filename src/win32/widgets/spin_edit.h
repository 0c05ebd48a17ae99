#pragma once

#include <cstdint>
#include <limits>

#include "win32/widgets/control.h"

namespace pelmora {

// A number field with small arrow buttons beside it: a whole number, step
// 1, typed or stepped with the arrows or the Up and Down keys. Unbounded it
// spans the signed 32-bit range; bounded it takes digits only and stops at
// its bounds. A refused key beeps. Text that is no number reads as 0.
class SpinEdit : public Control {
public:
    SpinEdit(HWND parent, std::string name, int id);
    SpinEdit(HWND parent, std::string name, int id, std::int32_t minimum, std::int32_t maximum);
    ~SpinEdit() override;

    // The number the text stands for now, within the bounds.
    std::int32_t Value() const;
    // Shows the number brought within the bounds, as the field never shows
    // another.
    void SetValue(std::int64_t value);
    // Places the field and its arrows together.
    void PlaceWithArrows(int x, int y, int width, int height);
    HWND Arrows() const { return arrows_; }

    bool Owns(HWND window) const override;
    LRESULT Notified(const NMHDR& header) override;

private:
    void Step(int step);
    static LRESULT CALLBACK FieldProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR data);

    std::int32_t minimum_ = std::numeric_limits<std::int32_t>::min();
    std::int32_t maximum_ = std::numeric_limits<std::int32_t>::max();
    bool digitsOnly_ = false;
    HWND arrows_ = nullptr;
};

} // namespace pelmora
