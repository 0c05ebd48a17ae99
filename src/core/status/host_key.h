#pragma once

#include <compare>
#include <string>

namespace pelmora {

// An entry as the status window tells entries apart: its target and the
// proxy its check goes through, empty for none. The same web address checked
// through two proxies is two hosts to the user, each with its own history;
// the same target listed twice through the same proxy is one.
struct HostKey {
    std::string target;
    std::string proxy;

    auto operator<=>(const HostKey&) const = default;
};

// The key as the window shows it: the target, then " (proxy)" when it has
// one; bytes that are not UTF-8 as "\xHH", as the event log shows them.
std::string HostKeyText(const HostKey& key);

} // namespace pelmora
