#pragma once

#include "win32/widgets/control.h"
#include "win32/widgets/gdi_object.h"

namespace pelmora {

// A picture: a bitmap the control owns and shows at the bitmap's size.
class Picture final : public Control {
public:
    Picture(HWND parent, std::string name, int id);
    ~Picture() override;

    void SetBitmap(GdiObject<HBITMAP> bitmap);

private:
    GdiObject<HBITMAP> bitmap_;
};

} // namespace pelmora
