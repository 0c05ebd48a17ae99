#pragma once

#include <windows.h>

namespace pelmora {

// Owns an icon made at run time and destroys it.
class IconHandle {
public:
    IconHandle() = default;
    explicit IconHandle(HICON icon) : icon_(icon) {}
    ~IconHandle()
    {
        if (icon_ != nullptr) {
            ::DestroyIcon(icon_);
        }
    }
    IconHandle(const IconHandle&) = delete;
    IconHandle& operator=(const IconHandle&) = delete;
    IconHandle(IconHandle&& other) noexcept : icon_(other.icon_) { other.icon_ = nullptr; }

    HICON Get() const { return icon_; }

private:
    HICON icon_ = nullptr;
};

} // namespace pelmora
