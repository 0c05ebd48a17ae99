#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

// Slow is an entry that answers, but whose round trip or loss passes its
// limit; it counts as up.
enum class CheckState : std::uint8_t { Up, Slow, Down };

// What one check of one entry found, recorded once per entry per cycle.
struct CheckRecord {
    std::chrono::system_clock::time_point time;
    CheckState state = CheckState::Down;
    std::optional<std::chrono::microseconds> roundTrip; // when it answered
    int echoesSent = 1;                                 // one check may send several echoes (1..10)
    int echoesLost = 0; // how many of them got no answer (all of them when Down)
    std::string
        causeKey; // message key of why it was lost (see monitor/report/loss_cause.h); may be empty
    std::string causeArgument; // what stands for %1 in the key's text (LossCause's argument)
};

} // namespace pelmora
