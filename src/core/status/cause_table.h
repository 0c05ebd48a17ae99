#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// A cause of a loss as a check reported it: a message key and the text that
// stands for %1 in the key's text (the router that reported, the proxy's
// status).
struct Cause {
    std::string key;
    std::string argument;

    bool operator==(const Cause&) const = default;
};

// A cause kept once for every sample that names it, so a sample holds two
// bytes instead of two strings.
using CauseId = std::uint16_t;
inline constexpr CauseId kNoCause = 0;

// The causes the histories' samples name, each with a count of its users.
// A cause nobody uses any more gives its id back, so the table holds what
// the kept hour names, not every router that ever answered.
class CauseTable {
public:
    // The id of the cause, counting one more user. An empty key is no
    // cause. kNoCause as well once every id is in use, which takes more
    // distinct causes at once than an hour of checks of a large list names.
    CauseId Add(std::string_view key, std::string_view argument);
    // One user fewer; the cause goes with its last user.
    void Release(CauseId id);

    // An empty cause for kNoCause.
    const Cause& At(CauseId id) const;
    // How many causes are in use.
    std::size_t Size() const { return ids_.size(); }

    // The cause in the user's language: the key's text with %1 replaced by
    // the argument. "" for no cause.
    static std::string Text(const Cause& cause,
                            const std::function<std::string(std::string_view)>& messageText);

private:
    struct Slot {
        Cause cause;
        std::uint32_t users = 0;
    };

    // Slot i holds id i + 1.
    std::vector<Slot> slots_;
    std::vector<CauseId> free_;
    // Key and argument joined by a NUL, which neither holds.
    std::map<std::string, CauseId, std::less<>> ids_;
};

} // namespace pelmora
