#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/monitor/engine/tcp_steps.h"
#include "core/monitor/net/ip_address.h"
// Winsock's types, from monitor/net/windows.
#include "net_types.h"

namespace pelmora {

// One web probe's TCP connection on a non-blocking Winsock socket, driven by
// readiness from outside (select) through the steps of TcpSteps. Its
// sending side is shut down and the socket closed when it is destroyed.
class TcpExchange final : private TcpSocketCalls {
public:
    using Step = TcpSteps::Step;

    // A stream socket; INVALID_SOCKET, with WSAGetLastError telling why,
    // when none can be had. No exception, because running out of sockets is
    // an expected, passing state here.
    static SOCKET OpenSocket(int family);
    // Whether the error of a failed OpenSocket means that none is free now.
    static bool NoSocketFree(int error);

    // Takes `socket` over, has its network events signal `event`
    // (WSAEventSelect, which also makes it non-blocking), binds it to any
    // local address and starts the connect. Throws EIdCouldNotBindSocket,
    // EIdSocketError, or EIdConnectException when the connect fails at once.
    TcpExchange(SOCKET socket, WSAEVENT event, const IpAddress& address, std::uint16_t port,
                std::string request);
    TcpExchange(const TcpExchange&) = delete;
    TcpExchange& operator=(const TcpExchange&) = delete;
    ~TcpExchange();

    SOCKET Socket() const { return socket_; }
    Step Now() const { return steps_.Now(); }
    // Whether the current step waits to write (connect, request) or to read.
    bool WantsWrite() const { return steps_.Now() != Step::Reading; }

    // Clears the socket's record of the network events that set the shared
    // event, leaving the event itself as it is. Windows sets the event for
    // a recorded event again only after the call that re-enables it; Wine
    // sets it again at each later call on the socket while any stays
    // recorded, so that without this the engine's wait would never sleep
    // again (nor run the echoes' completions, which need it asleep).
    void ForgetRecordedEvents();

    // Goes as far as the socket allows after select found it writable,
    // readable or failed; throws as TcpSteps::Advance.
    void Advance() { steps_.Advance(*this); }
    // The status code, once Done after a request.
    int StatusCode() const { return steps_.StatusCode(); }

private:
    int ConnectError() override;
    long Send(const char* data, std::size_t size) override;
    long Receive(char* data, std::size_t size) override;

    SOCKET socket_;
    TcpSteps steps_;
};

} // namespace pelmora
