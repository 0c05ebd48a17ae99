/*
 * Runs one web probe's TCP exchange on a Winsock socket. The constructor ties the socket to the
 * engine's shared event, binds it and starts a non-blocking connect. After that, the engine's
 * readiness calls Advance, which runs TcpSteps through the private connect-error, send and receive
 * calls. The destructor shuts down the sending side and closes the socket.
 */
#include "core/monitor/engine/windows/tcp_exchange.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/monitor/net/probe_errors.h"
#include "core/monitor/net/socket_error.h"
#include "core/monitor/net/windows/winsock_session.h"

namespace pelmora {
namespace {

// Every readiness the engine's select may report, so the shared event wakes
// it for any of them.
constexpr long kNetworkEvents = FD_CONNECT | FD_WRITE | FD_READ | FD_CLOSE;

// Binds to the family's wildcard address with port 0. An address in use becomes
// EIdCouldNotBindSocket; any other error becomes EIdSocketError.
void BindToAnyAddress(SOCKET socket, AddressFamily family)
{
    sockaddr_storage any{};
    const socklen_t length = family == AF_INET6 ? ToSocketAddress(IpAddress(in6addr_any), 0, &any)
                                                : ToSocketAddress(IpAddress(in_addr{}), 0, &any);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&any), length) != 0) {
        const int error = ::WSAGetLastError();
        if (error == WSAEADDRINUSE) {
            throw EIdCouldNotBindSocket();
        }
        ThrowSocketError(error);
    }
}

// send and recv take an int length, so larger sizes are cut to INT_MAX and the caller's loop sends
// the rest.
int ChunkSize(std::size_t left)
{
    return static_cast<int>(std::min<std::size_t>(left, INT_MAX));
}

} // namespace

SOCKET TcpExchange::OpenSocket(int family)
{
    EnsureWinsock();
    // Not inherited by programs the process starts.
    return ::WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
}

bool TcpExchange::NoSocketFree(int error)
{
    return error == WSAEMFILE || error == WSAENOBUFS;
}

TcpExchange::TcpExchange(SOCKET socket, WSAEVENT event, const IpAddress& address,
                         std::uint16_t port, std::string request)
    : socket_(socket), steps_(std::move(request))
{
    // The constructor has not finished, so no destructor will close the socket; each failure path
    // closes it before throwing.
    if (::WSAEventSelect(socket_, event, kNetworkEvents) != 0) {
        const int error = ::WSAGetLastError();
        ::closesocket(socket_);
        ThrowSocketError(error);
    }
    try {
        BindToAnyAddress(socket_, address.family);
        sockaddr_storage peer{};
        const socklen_t peerLength = ToSocketAddress(address, port, &peer);
        // Even a connect that completes at once is taken up at the first
        // writability, like one in progress.
        if (::connect(socket_, reinterpret_cast<const sockaddr*>(&peer), peerLength) != 0) {
            const int error = ::WSAGetLastError();
            // A non-blocking connect reports WSAEWOULDBLOCK while in progress; only other errors
            // fail at once.
            if (error != WSAEWOULDBLOCK) {
                TcpSteps::ThrowConnectFailure(error);
            }
        }
    } catch (...) {
        ::closesocket(socket_);
        throw;
    }
}

TcpExchange::~TcpExchange()
{
    ::shutdown(socket_, SD_SEND);
    ::closesocket(socket_);
}

void TcpExchange::ForgetRecordedEvents()
{
    WSANETWORKEVENTS recorded{};
    ::WSAEnumNetworkEvents(socket_, nullptr, &recorded);
}

// SO_ERROR holds the connect's result; when getsockopt itself fails, its own error is returned
// instead.
int TcpExchange::ConnectError()
{
    int error = 0;
    int size = sizeof error;
    if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0) {
        error = ::WSAGetLastError();
    }
    return error;
}

long TcpExchange::Send(const char* data, std::size_t size)
{
    return ::send(socket_, data, ChunkSize(size), 0);
}

long TcpExchange::Receive(char* data, std::size_t size)
{
    return ::recv(socket_, data, ChunkSize(size), 0);
}

} // namespace pelmora
