/*
 * Picks a host's submenu picture: down unless up, then slow or up.
 */
#include "core/shell/main_image.h"

namespace pelmora {

MainImage HostStateImage(HostState state, bool slow)
{
    if (state != HostState::Up) {
        return MainImage::HostDown;
    }
    return slow ? MainImage::HostSlow : MainImage::HostUp;
}

} // namespace pelmora
