#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/unique_fd.h"
#include "core/monitor/engine/tcp_steps.h"
#include "core/monitor/net/ip_address.h"

namespace pelmora {

// One web probe's TCP connection on a non-blocking socket, driven by epoll's
// readiness events through the steps of TcpSteps. Closed (its sending side
// shut down first) when destroyed.
class TcpExchange final : private TcpSocketCalls {
public:
    using Step = TcpSteps::Step;

    // A non-blocking stream socket; an invalid one, with errno telling why,
    // when none can be had. No exception, because running out of
    // descriptors is an expected, passing state here.
    static UniqueFd OpenSocket(int family);

    // Binds the socket to any local address and starts the connect. Throws
    // EIdCouldNotBindSocket, EIdSocketError, or EIdConnectException when the
    // connect fails at once.
    TcpExchange(UniqueFd socket, const IpAddress& address, std::uint16_t port, std::string request);
    TcpExchange(const TcpExchange&) = delete;
    TcpExchange& operator=(const TcpExchange&) = delete;
    ~TcpExchange();

    int Fd() const { return fd_.Get(); }
    Step Now() const { return steps_.Now(); }
    // The readiness the current step waits for (epoll event bits).
    std::uint32_t Events() const;

    // Goes as far as the socket allows after it showed readiness; throws as
    // TcpSteps::Advance.
    void Advance() { steps_.Advance(*this); }
    // The status code, once Done after a request.
    int StatusCode() const { return steps_.StatusCode(); }

private:
    int ConnectError() override;
    long Send(const char* data, std::size_t size) override;
    long Receive(char* data, std::size_t size) override;

    UniqueFd fd_;
    TcpSteps steps_;
};

} // namespace pelmora
