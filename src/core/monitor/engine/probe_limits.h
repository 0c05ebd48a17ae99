#pragma once

#include <chrono>

namespace pelmora {

// How long a probe may take, counted from its start, the name lookup
// included. The defaults are the program's; tests that only wait for a
// limit to pass give shorter ones.
struct ProbeLimits {
    std::chrono::milliseconds echo{1500};
    std::chrono::milliseconds connect{3000};
    // Silence while sending to a proxy or waiting for its answer.
    std::chrono::milliseconds read{3000};
};

} // namespace pelmora
