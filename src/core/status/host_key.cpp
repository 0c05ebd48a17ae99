/*
 * Renders a key as the window shows it: the target, then the proxy in parentheses only when there
 * is one.
 */
#include "core/status/host_key.h"

#include "core/base/reversible_text.h"

namespace pelmora {

std::string HostKeyText(const HostKey& key)
{
    std::string text = ReversibleText(key.target);
    if (!key.proxy.empty()) {
        text += " (";
        text += ReversibleText(key.proxy);
        text += ')';
    }
    return text;
}

} // namespace pelmora
