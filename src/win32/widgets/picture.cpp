#include "win32/widgets/picture.h"

#include <utility>

namespace pelmora {

Picture::Picture(HWND parent, std::string name, int id)
    : Control(parent, std::move(name), id, L"STATIC", SS_BITMAP)
{
}

// The control lets go of the bitmap before the bitmap goes.
Picture::~Picture()
{
    ::SendMessageW(Handle(), STM_SETIMAGE, IMAGE_BITMAP, 0);
}

void Picture::SetBitmap(GdiObject<HBITMAP> bitmap)
{
    ::SendMessageW(Handle(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.Get()));
    bitmap_ = std::move(bitmap);
}

} // namespace pelmora
