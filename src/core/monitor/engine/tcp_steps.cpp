/*
 * Drives one web probe's exchange as a state machine on step_. Advance resumes the current step,
 * and within one call each step runs on into the next for as long as the socket allows. A step
 * that meets would-block, in-progress or interrupted returns with step_ unchanged, so the next
 * readiness resumes it.
 */
#include "core/monitor/engine/tcp_steps.h"

#include <array>
#include <utility>

#include "core/monitor/net/probe_errors.h"
#include "core/monitor/net/socket_error.h"

namespace pelmora {
namespace {

// These are Winsock error codes, compared after WinsockCode has mapped the system's error, so the
// same test serves every system.
constexpr int kWsaInterrupted = 10004;
constexpr int kWsaWouldBlock = 10035;
constexpr int kWsaInProgress = 10036;

} // namespace

TcpSteps::TcpSteps(std::string request) : request_(std::move(request)) {}

void TcpSteps::ThrowConnectFailure(int systemError)
{
    throw EIdConnectException(SocketErrorMessage(WinsockCode(systemError)));
}

bool TcpSteps::NothingMoreNow(int systemError)
{
    const int code = WinsockCode(systemError);
    return code == kWsaWouldBlock || code == kWsaInterrupted || code == kWsaInProgress;
}

void TcpSteps::Advance(TcpSocketCalls& socket)
{
    switch (step_) {
    case Step::Connecting: FinishConnect(socket); break;
    case Step::Sending: SendSome(socket); break;
    case Step::Reading: ReadSome(socket); break;
    case Step::Done: break;
    }
}

void TcpSteps::FinishConnect(TcpSocketCalls& socket)
{
    if (const int error = socket.ConnectError(); error != 0) {
        ThrowConnectFailure(error);
    }
    // With no request the probe only checks that the connect succeeds, so it ends here.
    if (request_.empty()) {
        step_ = Step::Done;
        return;
    }
    step_ = Step::Sending;
    SendSome(socket);
}

void TcpSteps::SendSome(TcpSocketCalls& socket)
{
    // sent_ keeps what went out across calls. For a 100-byte request where send takes 60 and then
    // would block, the step stays Sending, and the next Advance sends the last 40 from offset 60.
    while (sent_ < request_.size()) {
        const long sent = socket.Send(request_.data() + sent_, request_.size() - sent_);
        if (sent > 0) {
            sent_ += static_cast<std::size_t>(sent);
        } else if (sent == 0) {
            throw EIdConnClosedGracefully();
        } else if (const int error = LastSocketError(); NothingMoreNow(error)) {
            return;
        } else {
            ThrowSocketError(error);
        }
    }
    step_ = Step::Reading;
    // An answer already there may signal no new readiness (Winsock's
    // FD_READ comes again only after a receive): take it now.
    ReadSome(socket);
}

void TcpSteps::ReadSome(TcpSocketCalls& socket)
{
    std::array<char, 256> buffer{};
    // Ends within StatusLineReader::kMaxBytes received bytes at the latest.
    while (true) {
        const long received = socket.Receive(buffer.data(), buffer.size());
        // A receive of 0 means the peer closed before a full status line arrived.
        if (received == 0) {
            throw EIdConnClosedGracefully();
        }
        if (received < 0) {
            const int error = LastSocketError();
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
