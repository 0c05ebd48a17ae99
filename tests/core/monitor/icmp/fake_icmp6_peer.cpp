/*
 * Runs a fake IPv6 host on a raw ICMPv6 socket that passes only echo requests. A background thread
 * reads the destination of each request from IPV6_PKTINFO and hands requests sent to the peer's
 * own address to a responder. The responder answers through a Link, which sends raw ICMPv6 with a
 * chosen source address and hop limit. Echo requests that the Link sends are recorded, so when the
 * raw socket sees them it does not pass them on. The constructor throws when the socket or its
 * options cannot be set up, and the destructor stops the thread and joins it.
 */
#include "fake_icmp6_peer.h"

#include <arpa/inet.h>
#include <netinet/icmp6.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace pelmora::test {

// If inet_pton rejects the text, the address stays zero-filled.
in6_addr Address6(const char* text)
{
    in6_addr address{};
    ::inet_pton(AF_INET6, text, &address);
    return address;
}

Bytes Ipv6Datagram(const in6_addr& source, const in6_addr& destination, const Bytes& icmp)
{
    // Fills in a 40-byte IPv6 header: 0x60 is version 6, bytes 4 and 5 hold the payload length
    // high byte first, the next header is ICMPv6 and the hop limit is 128. A 52-byte message gives
    // 0x00, 0x34 and a 92-byte datagram.
    Bytes datagram(40, 0);
    datagram[0] = 0x60;
    datagram[4] = static_cast<std::uint8_t>(icmp.size() >> 8);
    datagram[5] = static_cast<std::uint8_t>(icmp.size() & 0xFF);
    datagram[6] = IPPROTO_ICMPV6;
    datagram[7] = 128;
    std::memcpy(&datagram[8], &source, 16);
    std::memcpy(&datagram[24], &destination, 16);
    datagram.insert(datagram.end(), icmp.begin(), icmp.end());
    return datagram;
}

void FakeIcmp6Peer::Link::Send(const in6_addr& source, const in6_addr& to, int hopLimit,
                               const Bytes& icmp) const
{
    sockaddr_in6 destination{};
    destination.sin6_family = AF_INET6;
    destination.sin6_addr = to;
    // iovec takes a pointer to non-const data; sendmsg only reads from it.
    iovec data{const_cast<std::uint8_t*>(icmp.data()), icmp.size()};
    // Room for exactly two ancillary items, aligned as the CMSG macros require.
    alignas(cmsghdr)
        std::array<std::uint8_t, CMSG_SPACE(sizeof(in6_pktinfo)) + CMSG_SPACE(sizeof(int))>
            control{};
    msghdr message{};
    message.msg_name = &destination;
    message.msg_namelen = sizeof destination;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    message.msg_controllen = control.size();
    cmsghdr* item = CMSG_FIRSTHDR(&message);
    // IPV6_PKTINFO sets the packet's source address, which lets the peer speak as the host or as
    // the router.
    item->cmsg_level = IPPROTO_IPV6;
    item->cmsg_type = IPV6_PKTINFO;
    item->cmsg_len = CMSG_LEN(sizeof(in6_pktinfo));
    in6_pktinfo from{};
    from.ipi6_addr = source;
    std::memcpy(CMSG_DATA(item), &from, sizeof from);
    item = CMSG_NXTHDR(&message, item);
    // Sets the hop limit of this one packet, so tests can mark each datagram they send.
    item->cmsg_level = IPPROTO_IPV6;
    item->cmsg_type = IPV6_HOPLIMIT;
    item->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(item), &hopLimit, sizeof hopLimit);
    // Only echo requests that were actually sent are recorded; these come back to this raw socket
    // and must not trigger the responder.
    if (::sendmsg(fd_, &message, MSG_DONTWAIT) >= 0 && !icmp.empty() &&
        icmp[0] == ICMP6_ECHO_REQUEST) {
        ownRequests_->push_back(icmp);
    }
}

// The raw socket is opened in the member initializers, so a failed open is found before any thread
// exists.
FakeIcmp6Peer::FakeIcmp6Peer(const char* address, Responder responder)
    : address_(Address6(address)), responder_(std::move(responder)),
      socket_(::socket(AF_INET6, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMPV6))
{
    if (!socket_.Valid()) {
        throw std::system_error(errno, std::generic_category(), "raw ICMPv6 socket");
    }
    // Every type except echo request is blocked, so the peer never wakes for replies or reports.
    icmp6_filter onlyRequests{};
    ICMP6_FILTER_SETBLOCKALL(&onlyRequests);
    ICMP6_FILTER_SETPASS(ICMP6_ECHO_REQUEST, &onlyRequests);
    const int on = 1;
    if (::setsockopt(socket_.Get(), IPPROTO_ICMPV6, ICMP6_FILTER, &onlyRequests,
                     sizeof onlyRequests) != 0 ||
        ::setsockopt(socket_.Get(), IPPROTO_IPV6, IPV6_RECVPKTINFO, &on, sizeof on) != 0) {
        throw std::system_error(errno, std::generic_category(), "raw ICMPv6 options");
    }
    // Started last, once the socket is fully configured, because Run uses it right away.
    thread_ = std::thread([this] { Run(); });
}

FakeIcmp6Peer::~FakeIcmp6Peer()
{
    // Raising the signal makes its handle readable, which ends Run's blocking poll so the join can
    // return.
    stop_.Raise();
    thread_.join();
}

// The kernel fills in the checksum (bytes 2 and 3) on the way out.
bool FakeIcmp6Peer::IsOwnRequest(const Request& request)
{
    const auto same = [&request](const Bytes& sent) {
        // Bytes 2 and 3 are left out of the comparison because the kernel filled them in after the
        // copy was recorded.
        return sent.size() == request.icmp.size() && sent.size() >= 4 &&
               std::equal(sent.begin(), sent.begin() + 2, request.icmp.begin()) &&
               std::equal(sent.begin() + 4, sent.end(), request.icmp.begin() + 4);
    };
    const auto found = std::find_if(ownRequests_.begin(), ownRequests_.end(), same);
    if (found == ownRequests_.end()) {
        return false;
    }
    // Erasing the match means one recorded send hides only one received copy.
    ownRequests_.erase(found);
    return true;
}

void FakeIcmp6Peer::Run()
{
    // Created once; when the responder calls Send from inside Run, the request list is updated on
    // this same thread.
    const Link link(socket_.Get(), ownRequests_);
    std::array<std::uint8_t, 2048> buffer{};
    while (!stop_.IsRaised()) {
        pollfd watched[2] = {{socket_.Get(), POLLIN, 0}, {stop_.Handle(), POLLIN, 0}};
        // Waits without a time limit; the stop handle wakes it, and the loop condition then ends
        // the loop.
        if (::poll(watched, 2, -1) <= 0 || (watched[0].revents & POLLIN) == 0) {
            continue;
        }
        sockaddr_in6 from{};
        iovec data{buffer.data(), buffer.size()};
        alignas(cmsghdr) std::array<std::uint8_t, 128> control{};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        const ssize_t length = ::recvmsg(socket_.Get(), &message, MSG_DONTWAIT);
        // Anything shorter than the 8-byte header, which holds the identifier and sequence, is
        // ignored.
        if (length < 8) {
            continue;
        }
        Request request{Bytes(buffer.begin(), buffer.begin() + length), from.sin6_addr, {}};
        for (cmsghdr* item = CMSG_FIRSTHDR(&message); item != nullptr;
             item = CMSG_NXTHDR(&message, item)) {
            if (item->cmsg_level == IPPROTO_IPV6 && item->cmsg_type == IPV6_PKTINFO) {
                in6_pktinfo info{};
                std::memcpy(&info, CMSG_DATA(item), sizeof info);
                request.to = info.ipi6_addr;
            }
        }
        // Only requests addressed to this peer, and not sent by it, reach the responder.
        if (std::memcmp(&request.to, &address_, sizeof address_) == 0 && !IsOwnRequest(request)) {
            responder_(request, link);
        }
    }
}

} // namespace pelmora::test
