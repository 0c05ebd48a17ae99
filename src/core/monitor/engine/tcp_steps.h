#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/monitor/http/status_line_reader.h"

namespace pelmora {

// The calls on one web probe's socket, made by the system's TcpExchange.
class TcpSocketCalls {
public:
    // The connect's outcome once the socket is writable or failed: 0, or
    // the system's error.
    virtual int ConnectError() = 0;
    // As send() and recv(): the bytes moved, 0 when the peer closed, or -1
    // with LastSocketError() telling why.
    virtual long Send(const char* data, std::size_t size) = 0;
    virtual long Receive(char* data, std::size_t size) = 0;

protected:
    TcpSocketCalls() = default;
    TcpSocketCalls(const TcpSocketCalls&) = default;
    TcpSocketCalls& operator=(const TcpSocketCalls&) = default;
    ~TcpSocketCalls() = default;
};

// The steps of one web probe's exchange on every system: the connect's
// outcome, then, where a request is given, sending it and reading the
// status line of the answer. Each step goes as far as the socket allows and
// then waits for the next readiness; nothing blocks.
class TcpSteps {
public:
    enum class Step : std::uint8_t { Connecting, Sending, Reading, Done };

    explicit TcpSteps(std::string request);

    Step Now() const { return step_; }
    // Goes on after the socket was found writable, readable or failed.
    // Throws EIdConnectException when the connect failed,
    // EIdConnClosedGracefully when the peer closed, EIdSocketError when
    // sending or receiving failed, EIdException for an answer that is no
    // HTTP status line.
    void Advance(TcpSocketCalls& socket);
    // The status code, once Done after a request.
    int StatusCode() const { return reader_.StatusCode(); }

    // Throws EIdConnectException for the system's error of a connect.
    [[noreturn]] static void ThrowConnectFailure(int systemError);
    // Whether the system's error of a socket call means "nothing more for
    // now" rather than a failure.
    static bool NothingMoreNow(int systemError);

private:
    void FinishConnect(TcpSocketCalls& socket);
    void SendSome(TcpSocketCalls& socket);
    void ReadSome(TcpSocketCalls& socket);

    std::string request_;
    std::size_t sent_ = 0;
    StatusLineReader reader_;
    Step step_ = Step::Connecting;
};

} // namespace pelmora
