#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/monitor/http/status_line_reader.h"
#include "core/monitor/net/ip_address.h"
// Winsock's types, from monitor/net/windows.
#include "net_types.h"

namespace pelmora {

// One web probe's TCP connection on a non-blocking Winsock socket, driven by
// readiness from outside (select): the connect, and where a request is
// given, sending it and reading the status line of the answer. Never
// blocks. Its sending side is shut down and the socket closed when it is
// destroyed.
class TcpExchange {
public:
    enum class Step : std::uint8_t { Connecting, Sending, Reading, Done };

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
    Step Now() const { return step_; }
    // Whether the current step waits to write (connect, request) or to read.
    bool WantsWrite() const { return step_ != Step::Reading; }

    // Clears the socket's record of the network events that set the shared
    // event, leaving the event itself as it is. Windows sets the event for
    // a recorded event again only after the call that re-enables it; Wine
    // sets it again at each later call on the socket while any stays
    // recorded, so that without this the engine's wait would never sleep
    // again (nor run the echoes' completions, which need it asleep).
    void ForgetRecordedEvents();

    // Goes as far as the socket allows after select found it writable,
    // readable or failed. Throws EIdConnectException when the connect
    // failed, EIdConnClosedGracefully when the peer closed, EIdSocketError
    // when sending or receiving failed, EIdException for an answer that is
    // no HTTP status line.
    void Advance();
    // The status code, once Done after a request.
    int StatusCode() const { return reader_.StatusCode(); }

private:
    void FinishConnect();
    void SendSome();
    void ReadSome();

    SOCKET socket_;
    std::string request_;
    std::size_t sent_ = 0;
    StatusLineReader reader_;
    Step step_ = Step::Connecting;
};

} // namespace pelmora
