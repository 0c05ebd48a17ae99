#include "core/monitor/engine/windows/tcp_exchange.h"

#include <algorithm>
#include <array>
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

[[noreturn]] void ThrowConnectFailure(int error)
{
    throw EIdConnectException(SocketErrorMessage(error));
}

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

bool NothingMoreNow(int error)
{
    return error == WSAEWOULDBLOCK || error == WSAEINTR || error == WSAEINPROGRESS;
}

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
    : socket_(socket), request_(std::move(request))
{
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
            if (error != WSAEWOULDBLOCK) {
                ThrowConnectFailure(error);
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

void TcpExchange::Advance()
{
    switch (step_) {
    case Step::Connecting: FinishConnect(); break;
    case Step::Sending: SendSome(); break;
    case Step::Reading: ReadSome(); break;
    case Step::Done: break;
    }
}

void TcpExchange::FinishConnect()
{
    int error = 0;
    int size = sizeof error;
    if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0) {
        error = ::WSAGetLastError();
    }
    if (error != 0) {
        ThrowConnectFailure(error);
    }
    if (request_.empty()) {
        step_ = Step::Done;
        return;
    }
    step_ = Step::Sending;
    SendSome();
}

void TcpExchange::SendSome()
{
    while (sent_ < request_.size()) {
        const int sent =
            ::send(socket_, request_.data() + sent_, ChunkSize(request_.size() - sent_), 0);
        if (sent > 0) {
            sent_ += static_cast<std::size_t>(sent);
        } else if (sent == 0) {
            throw EIdConnClosedGracefully();
        } else if (const int error = ::WSAGetLastError(); NothingMoreNow(error)) {
            return;
        } else {
            ThrowSocketError(error);
        }
    }
    step_ = Step::Reading;
    // An answer already there signals no new FD_READ before a receive: take
    // it now (a receive that finds nothing asks for the next one).
    ReadSome();
}

void TcpExchange::ReadSome()
{
    std::array<char, 256> buffer{};
    // Ends within StatusLineReader::kMaxBytes received bytes at the latest.
    while (true) {
        const int received = ::recv(socket_, buffer.data(), static_cast<int>(buffer.size()), 0);
        if (received == 0) {
            throw EIdConnClosedGracefully();
        }
        if (received < 0) {
            const int error = ::WSAGetLastError();
            if (NothingMoreNow(error)) {
                return;
            }
            ThrowSocketError(error);
        }
        switch (reader_.Feed({buffer.data(), static_cast<std::size_t>(received)})) {
        case StatusLineReader::Result::Complete: step_ = Step::Done; return;
        case StatusLineReader::Result::Malformed: throw EIdException("Invalid HTTP status line.");
        case StatusLineReader::Result::NeedMore: break;
        }
    }
}

} // namespace pelmora
