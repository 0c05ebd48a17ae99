#pragma once

#include <windows.h>

#include "core/shell/main_image.h"
#include "core/shell/tray_state.h"

namespace pelmora {

// The main image list's 16 x 16 picture; null for a value outside the list.
// Each is drawn once and lives for the whole run.
HICON MainImageIcon(MainImage image);

// The program's own notification-area icon in that state.
HICON TrayIconPicture(TrayState state);

} // namespace pelmora
