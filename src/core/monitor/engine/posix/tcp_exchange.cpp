#include "core/monitor/engine/posix/tcp_exchange.h"

#include <arpa/inet.h>
#include <sys/epoll.h>
#include <sys/socket.h>

#include <cerrno>
#include <utility>

#include "core/monitor/net/probe_errors.h"
#include "core/monitor/net/socket_error.h"

namespace pelmora {
namespace {

void BindToAnyAddress(int fd, int family)
{
    // Leave the choice of the local port to the connect, which picks one that
    // is free towards this destination. A port picked by the bind alone must
    // be free towards every destination, so each check's port lingering in
    // TIME_WAIT would make later binds slower and finally fail. Where the
    // option is missing, the bind picks the port as before.
    const int deferPort = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &deferPort, sizeof deferPort);
    sockaddr_storage any{};
    const socklen_t length = family == AF_INET6
                                 ? ToSocketAddress(IpAddress(in6addr_any), 0, &any)
                                 : ToSocketAddress(IpAddress(in_addr{htonl(INADDR_ANY)}), 0, &any);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&any), length) != 0) {
        if (errno == EADDRINUSE) {
            throw EIdCouldNotBindSocket();
        }
        ThrowSocketError(errno);
    }
}

} // namespace

UniqueFd TcpExchange::OpenSocket(int family)
{
    return UniqueFd(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

TcpExchange::TcpExchange(UniqueFd socket, const IpAddress& address, std::uint16_t port,
                         std::string request)
    : fd_(std::move(socket)), steps_(std::move(request))
{
    BindToAnyAddress(fd_.Get(), address.family);
    sockaddr_storage peer{};
    const socklen_t peerLength = ToSocketAddress(address, port, &peer);
    // Even a connect that completes at once is taken up at the first
    // writability, like one in progress; an interrupted one goes on in the
    // background the same way.
    if (::connect(fd_.Get(), reinterpret_cast<const sockaddr*>(&peer), peerLength) != 0 &&
        errno != EINPROGRESS && errno != EINTR) {
        TcpSteps::ThrowConnectFailure(errno);
    }
}

TcpExchange::~TcpExchange()
{
    ::shutdown(fd_.Get(), SHUT_WR);
}

std::uint32_t TcpExchange::Events() const
{
    return steps_.Now() == Step::Reading ? EPOLLIN : EPOLLOUT;
}

int TcpExchange::ConnectError()
{
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd_.Get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        error = errno;
    }
    return error;
}

long TcpExchange::Send(const char* data, std::size_t size)
{
    return ::send(fd_.Get(), data, size, MSG_NOSIGNAL);
}

long TcpExchange::Receive(char* data, std::size_t size)
{
    return ::recv(fd_.Get(), data, size, 0);
}

} // namespace pelmora
