/*
 * Turns a host text into an IP address: localhost and numeric IPv4 or IPv6 literals are taken as
 * written, and only other non-empty names go to LookUpFirstAddress; an unknown name throws the
 * Winsock host-not-found error. IPv4 addresses move between host-order integers and in_addr by
 * byte shifts, and dotted-decimal text is parsed and written by hand.
 */
#include "core/monitor/net/resolve_host.h"

#include <array>
#include <cstring>

#include "core/monitor/net/ipv6_literal.h"
#include "core/monitor/net/name_lookup.h"
#include "core/monitor/net/probe_errors.h"
#include "core/monitor/net/socket_error.h"

namespace pelmora {
namespace {

bool IsLocalhost(std::string_view host)
{
    // Letters are compared case-insensitively for ASCII only: "LocalHost" matches.
    constexpr std::string_view localhost = "localhost";
    if (host.size() != localhost.size()) {
        return false;
    }
    for (std::size_t i = 0; i < host.size(); ++i) {
        char c = host[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != localhost[i]) {
            return false;
        }
    }
    return true;
}

// The address's bytes in network order, as it is written, and back: by hand
// rather than by the socket library, which the Windows program then loads
// only with its first socket or name lookup, not for echoes to addresses.
in_addr NetworkOrder(std::uint32_t address)
{
    // The top byte goes first: 0x7F000001 gives the bytes 127, 0, 0, 1.
    const std::array<unsigned char, 4> bytes{
        static_cast<unsigned char>(address >> 24U), static_cast<unsigned char>(address >> 16U),
        static_cast<unsigned char>(address >> 8U), static_cast<unsigned char>(address)};
    static_assert(sizeof(in_addr) == bytes.size());
    in_addr result{};
    std::memcpy(&result, bytes.data(), bytes.size());
    return result;
}

std::uint32_t HostOrder(in_addr address)
{
    std::array<unsigned char, 4> bytes{};
    std::memcpy(bytes.data(), &address, bytes.size());
    return (std::uint32_t{bytes[0]} << 24U) | (std::uint32_t{bytes[1]} << 16U) |
           (std::uint32_t{bytes[2]} << 8U) | std::uint32_t{bytes[3]};
}

} // namespace

std::optional<in_addr> ParseDottedQuad(std::string_view text)
{
    std::uint32_t address = 0;
    int parts = 0;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        // Leading zeros are read as decimal, not octal: "010" is 10.
        if (part.empty() || part.size() > 16) {
            return std::nullopt;
        }
        unsigned value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + static_cast<unsigned>(c - '0');
            if (value > 255) {
                return std::nullopt;
            }
        }
        address = (address << 8) | value;
        ++parts;
        if (dot == std::string_view::npos) {
            break;
        }
        // A dot after the fourth part, as in "1.2.3.4.5" or "1.2.3.4.", is refused; "1.2.3" is
        // refused below for having three parts.
        if (parts == 4) {
            return std::nullopt;
        }
        text.remove_prefix(dot + 1);
    }
    if (parts != 4) {
        return std::nullopt;
    }
    return NetworkOrder(address);
}

std::optional<IpAddress> AddressWithoutLookup(const std::string& host)
{
    if (IsLocalhost(host)) {
        return NetworkOrder(INADDR_LOOPBACK);
    }
    if (const auto quad = ParseDottedQuad(host)) {
        return *quad;
    }
    if (const auto v6 = ParseIpv6(host)) {
        return *v6;
    }
    return std::nullopt;
}

IpAddress ResolveHost(const std::string& host)
{
    if (const auto known = AddressWithoutLookup(host)) {
        return *known;
    }
    // An empty host is never passed to the lookup and falls through to the throw.
    if (const auto found = host.empty() ? std::nullopt : LookUpFirstAddress(host)) {
        return *found;
    }
    throw EIdSocketError(kWsaHostNotFound, SocketErrorMessage(kWsaHostNotFound));
}

std::string DottedDecimal(in_addr address)
{
    const std::uint32_t host = HostOrder(address);
    return std::to_string((host >> 24) & 0xFF) + "." + std::to_string((host >> 16) & 0xFF) + "." +
           std::to_string((host >> 8) & 0xFF) + "." + std::to_string(host & 0xFF);
}

} // namespace pelmora
