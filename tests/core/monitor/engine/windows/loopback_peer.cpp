/*
 * Runs a test TCP peer on loopback. The constructor binds and listens, then starts a thread in
 * Serve that accepts connections one at a time, records each request head under the mutex and
 * replies with the fixed answer. Accepted sockets stay open until the destructor, which sets
 * stopping_ and wakes the blocked accept with a connection of its own, or closes the listener if
 * that connect fails. It then joins the thread and only after that closes every socket.
 */
#include "loopback_peer.h"

#include <ws2tcpip.h>

#include <stdexcept>
#include <utility>

#include "core/monitor/net/windows/winsock_session.h"

namespace pelmora::test {
namespace {

// A socket bound to 127.0.0.1 on a port the system picks, and that port.
std::pair<SOCKET, std::uint16_t> BoundToLoopback()
{
    // Winsock must be started before any socket call.
    EnsureWinsock();
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port zero in local lets the system pick; getsockname then reads the chosen port back into
    // local.
    int size = sizeof local;
    if (socket == INVALID_SOCKET ||
        ::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        throw std::runtime_error("cannot bind to loopback");
    }
    return {socket, ntohs(local.sin_port)};
}

} // namespace

LoopbackPeer::LoopbackPeer(std::string answer) : answer_(std::move(answer))
{
    std::tie(listener_, port_) = BoundToLoopback();
    if (::listen(listener_, SOMAXCONN) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    thread_ = std::thread([this] { Serve(); });
}

LoopbackPeer::~LoopbackPeer()
{
    // A connection of its own ends the accept the thread waits in.
    stopping_ = true;
    const SOCKET wake = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    peer.sin_port = htons(port_);
    if (::connect(wake, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        // Closing the listener ends the accept instead.
        ::closesocket(std::exchange(listener_, INVALID_SOCKET));
    }
    thread_.join();
    ::closesocket(wake);
    if (listener_ != INVALID_SOCKET) {
        ::closesocket(listener_);
    }
    // connections_ is read only after the join, when the thread can no longer append to it.
    for (const SOCKET connection : connections_) {
        ::closesocket(connection);
    }
}

std::vector<std::string> LoopbackPeer::Requests()
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackPeer::Serve()
{
    // The destructor may close the listener while this waits on it.
    const SOCKET listener = listener_;
    while (true) {
        const SOCKET connection = ::accept(listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET) {
            return;
        }
        connections_.push_back(connection);
        // The wake connection is recorded before this check, so the destructor closes it with the
        // rest.
        if (stopping_) {
            return;
        }
        // With no answer, the connection is left open and unread, so the client only ever sees
        // silence.
        if (answer_.empty()) {
            continue;
        }
        std::string head;
        char buffer[512];
        // Reads until a blank line or until the client closes or fails; bytes that arrive past the
        // blank line in the same receive stay in the head.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const int received = ::recv(connection, buffer, sizeof buffer, 0);
            if (received <= 0) {
                break;
            }
            head.append(buffer, static_cast<std::size_t>(received));
        }
        {
            const std::lock_guard lock(mutex_);
            requests_.push_back(head);
        }
        ::send(connection, answer_.data(), static_cast<int>(answer_.size()), 0);
    }
}

std::uint16_t ClosedLoopbackPort()
{
    const auto [socket, port] = BoundToLoopback();
    ::closesocket(socket);
    return port;
}

} // namespace pelmora::test
