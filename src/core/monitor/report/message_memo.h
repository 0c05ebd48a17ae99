#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace pelmora {

// Message texts for one burst of work (a step of the worker writing
// hundreds of log lines at once): each key is looked up once, at its first
// use, and kept for the memo's life. A lookup reads the language file, which
// under Wine costs several round trips to its server; a burst reads it once
// per key instead of once per line. A new memo looks again, so an edited
// language file counts from the next burst on.
class MessageMemo {
public:
    using Lookup = std::function<std::string(std::string_view)>;

    explicit MessageMemo(Lookup lookup) : lookup_(std::move(lookup)) {}

    const std::string& operator()(std::string_view key);
    // The memo as a lookup for functions that take one; it must outlive it.
    Lookup AsLookup();

private:
    Lookup lookup_;
    std::map<std::string, std::string, std::less<>> texts_;
};

} // namespace pelmora
