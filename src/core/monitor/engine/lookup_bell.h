#pragma once

// The system's wait handle type, from monitor/net's posix/ or windows/.
#include "net_types.h"

namespace pelmora {

// Tells a waiting engine that lookup answers wait to be taken: a wait of
// the system watches its handle, which is ready from a Ring until the next
// Silence (an eventfd on Linux, a manual-reset event on Windows). Ring is
// safe from any thread.
class LookupBell {
public:
    LookupBell();
    LookupBell(const LookupBell&) = delete;
    LookupBell& operator=(const LookupBell&) = delete;
    ~LookupBell();

    void Ring();
    void Silence();
    WaitHandle Handle() const { return handle_; }

private:
    WaitHandle handle_;
};

} // namespace pelmora
