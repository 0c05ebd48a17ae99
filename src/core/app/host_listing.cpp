/*
 * Lists the host list as tab-separated lines of kind, target, the name actually probed, and the
 * proxy. Each text passes through ReversibleText, so any bytes print.
 */
#include "core/app/host_listing.h"

#include "core/base/reversible_text.h"
#include "core/monitor/hosts/host_rules.h"

namespace pelmora {
namespace {

// Web targets probe the host and port of their parsed address; other kinds probe the name
// IcmpProbeName derives.
std::string ProbedName(const std::string& target, HostKind kind)
{
    if (kind != HostKind::HTTP) {
        return IcmpProbeName(target);
    }
    const auto address = ParseWebTarget(target);
    if (!address) {
        return "(no host)";
    }
    return HostAndPort(*address);
}

// A proxy applies only to HTTP entries. On other kinds it is shown as ignored, and an HTTP proxy
// that SplitProxy rejects is shown as bypassed.
std::string ProxyText(const HostEntry& entry, HostKind kind)
{
    std::string proxy = ReversibleText(entry.Proxy());
    if (proxy.empty() || kind != HostKind::HTTP) {
        return proxy.empty() ? "-" : "(ignored) " + proxy;
    }
    if (!SplitProxy(entry.Proxy())) {
        return "(invalid port, checked directly) " + proxy;
    }
    return proxy;
}

} // namespace

// Each entry gets one line ending in LF, and its kind is taken from the target text.
std::string DescribeHostList(const HostList& hosts)
{
    std::string text;
    for (std::size_t i = 0; i < hosts.Count(); ++i) {
        const HostEntry& entry = *hosts.At(i);
        const HostKind kind = KindOf(entry.Target());
        text += std::string(HostKindName(kind)) + "\t" + ReversibleText(entry.Target()) + "\t" +
                ReversibleText(ProbedName(entry.Target(), kind)) + "\t" + ProxyText(entry, kind) +
                "\n";
    }
    return text;
}

} // namespace pelmora
