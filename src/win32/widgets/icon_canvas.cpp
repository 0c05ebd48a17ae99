/*
 * Turns GDI drawing into icons. The constructor selects a 32-bit top-down DIB section into a
 * memory DC and fills it with a marker colour, and callers draw through Dc(). MakeIcon copies the
 * pixels into a new colour bitmap plus a mask in which marker pixels become transparent. The
 * destructor selects the previous object back before deleting the DC.
 */
#include "win32/widgets/icon_canvas.h"

#include <stdexcept>

namespace pelmora {
namespace {

// A colour no picture uses: the pixels still holding it are transparent.
constexpr std::uint32_t kUntouched = 0x00FF00FF;

BITMAPINFO TopDownBits(int size)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    // A negative height makes rows run top down, so pixel (x, y) is at y * size + x.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

IconCanvas::IconCanvas(int size) : size_(size), dc_(::CreateCompatibleDC(nullptr))
{
    const BITMAPINFO info = TopDownBits(size);
    void* bits = nullptr;
    bitmap_.Reset(::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap_.Get() == nullptr || dc_ == nullptr) {
        throw std::runtime_error("Cannot make a picture");
    }
    pixels_ = static_cast<std::uint32_t*>(bits);
    previous_ = ::SelectObject(dc_, bitmap_.Get());
    for (int i = 0; i < size * size; ++i) {
        pixels_[i] = kUntouched;
    }
}

IconCanvas::~IconCanvas()
{
    ::SelectObject(dc_, previous_);
    ::DeleteDC(dc_);
}

// GdiFlush comes first, so drawing still held in GDI's batch reaches the pixels read below.
HICON IconCanvas::MakeIcon() const
{
    ::GdiFlush();
    const BITMAPINFO info = TopDownBits(size_);
    void* bits = nullptr;
    const GdiObject<HBITMAP> colour(
        ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The mask: a set bit is a transparent pixel; rows are whole 16-bit words.
    const int rowBytes = ((size_ + 15) / 16) * 2;
    std::vector<BYTE> mask(static_cast<std::size_t>(rowBytes * size_), 0);
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            // Only the colour bytes are compared; the top byte is whatever the drawing left there.
            const std::uint32_t pixel = pixels_[y * size_ + x] & 0x00FFFFFF;
            const bool clear = pixel == kUntouched;
            out[y * size_ + x] = clear ? 0 : pixel | 0xFF000000;
            if (clear) {
                // The leftmost pixel is a byte's high bit: x = 10 sets 0x20 in the row's second
                // byte.
                mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes) +
                     static_cast<std::size_t>(x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
            }
        }
    }
    const GdiObject<HBITMAP> maskBitmap(::CreateBitmap(size_, size_, 1, 1, mask.data()));
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmColor = colour.Get();
    icon.hbmMask = maskBitmap.Get();
    // CreateIconIndirect copies both bitmaps, so the two local objects may delete theirs on
    // return.
    return ::CreateIconIndirect(&icon);
}

} // namespace pelmora
