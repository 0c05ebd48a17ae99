#pragma once

#include "core/config/settings.h"

namespace pelmora {

// The pop-up whose font the settings dialog shows and changes at once.
class PopUpFontTarget {
public:
    PopUpFontTarget() = default;
    PopUpFontTarget(const PopUpFontTarget&) = delete;
    PopUpFontTarget& operator=(const PopUpFontTarget&) = delete;
    virtual ~PopUpFontTarget() = default;

    virtual PopUpFont Font() const = 0;
    virtual void SetFont(const PopUpFont& font) = 0;
};

} // namespace pelmora
