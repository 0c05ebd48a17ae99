#include "core/monitor/engine/windows/windows_engine.h"

#include <iphlpapi.h>

#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <utility>

#include "core/monitor/net/probe_errors.h"
#include "core/monitor/net/socket_error.h"
#include "core/monitor/net/stop_signal.h"

namespace pelmora {
namespace {

// After a refusal while none of our requests was out (another program holds
// the room), the next try comes this much later.
constexpr std::chrono::milliseconds kRoomRetry{20};

// The text of an echo request that ended without an answer: an IP_STATUS
// code has no Winsock text of its own (11001 would read "Host not found.");
// a family the system cannot ping at all (Wine 8 has no Icmp6CreateFile) is
// a socket that cannot be had.
std::string EchoFailureText(unsigned long failure)
{
    if (failure == ERROR_CALL_NOT_IMPLEMENTED) {
        return kCannotAllocateSocket;
    }
    if (failure >= IP_STATUS_BASE && failure < IP_STATUS_BASE + 1000) {
        return "Socket Error # " + std::to_string(failure) + "\r\n";
    }
    return SocketErrorMessage(static_cast<int>(failure));
}

UniqueHandle ManualResetEvent()
{
    UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event.Valid()) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateEventW");
    }
    return event;
}

} // namespace

WindowsEngine::WindowsEngine(ProbeLimits limits)
    : CycleProbes(limits), echoes_(limits.echo), socketEvent_(ManualResetEvent())
{
}

void WindowsEngine::EndCycle()
{
    // Closes every web probe's socket.
    exchanges_.clear();
    // Their completions still come, in a later wait, and report nothing.
    echoes_.Abandon();
    ::ResetEvent(socketEvent_.Get());
    if (Clock::now() >= echoRoomUntil_) {
        echoRoom_ = kUnlimited;
    }
    echoRetryAt_ = {};
    CycleProbes::EndCycle();
}

void WindowsEngine::Connect(std::size_t entry, Probe& probe)
{
    try {
        const SOCKET socket = TcpExchange::OpenSocket(probe.address.family);
        if (socket == INVALID_SOCKET) {
            if (TcpExchange::NoSocketFree(::WSAGetLastError())) {
                NoDescriptor(entry, probe);
            } else {
                Fail(entry, kCannotAllocateSocket);
            }
            return;
        }
        probe.sent = Clock::now();
        exchanges_[entry] = std::make_unique<TcpExchange>(socket, socketEvent_.Get(), probe.address,
                                                          probe.job.port, probe.job.request);
        probe.phase = Phase::Exchanging;
    } catch (const EIdException& error) {
        Fail(entry, error.what());
    }
}

bool WindowsEngine::MayCallEchoes(Clock::time_point now) const
{
    return echoes_.Outstanding() < echoRoom_ && now >= echoRetryAt_;
}

void WindowsEngine::SendQueuedEchoes(Clock::time_point now)
{
    pace_.Refill(now);
    while (!echoQueue_.empty() && pace_.MayOneGo() && MayCallEchoes(now)) {
        const std::size_t entry = echoQueue_.front();
        Probe* probe = Find(entry);
        if (probe == nullptr || probe->phase != Phase::Queued) {
            echoQueue_.pop_front();
            continue;
        }
        RunBudget(entry, *probe, now);
        // The system's own timeout ends with the probe's, so the request
        // holds no room beyond it.
        const auto budget =
            std::max(std::chrono::ceil<std::chrono::milliseconds>(probe->deadline - now),
                     std::chrono::milliseconds(1));
        const std::optional<std::uint16_t> sequence =
            probe->address.IsV6() ? echoes_.Send(entry, probe->address.v6, budget)
                                  : echoes_.Send(entry, probe->address.v4, budget);
        if (!sequence) {
            // Every sequence number is in flight: wait for answers.
            HoldBudget(*probe, now);
            return;
        }
        echoQueue_.pop_front();
        pace_.OneWent();
        EchoSent(entry, *probe, now, *sequence);
    }
    if (!echoQueue_.empty() && echoes_.Outstanding() >= echoRoom_) {
        HoldQueuedBudgets(now);
    }
}

void WindowsEngine::HoldQueuedBudgets(Clock::time_point now)
{
    for (const std::size_t entry : echoQueue_) {
        Probe* probe = Find(entry);
        if (probe != nullptr && probe->phase == Phase::Queued) {
            HoldBudget(*probe, now);
        }
    }
}

void WindowsEngine::WaitForRoom(std::size_t entry, Probe& probe, Clock::time_point now)
{
    probe.phase = Phase::Queued;
    echoQueue_.push_front(entry);
    const std::size_t out = echoes_.Outstanding();
    if (out == 0) {
        // Someone else's requests fill the room: try again soon, the budget
        // running on.
        echoRetryAt_ = now + kRoomRetry;
        return;
    }
    // Room comes back as ours end, each within its budget.
    echoRoom_ = std::min(echoRoom_, out);
    echoRoomUntil_ = now + kRoomKept;
    HoldQueuedBudgets(now);
}

std::optional<WindowsEngine::Clock::time_point> WindowsEngine::NextEchoAt() const
{
    // While the room is full, the completion that frees it ends the wait.
    if (echoQueue_.empty() || echoes_.Outstanding() >= echoRoom_) {
        return std::nullopt;
    }
    return std::max(pace_.NextAt(), echoRetryAt_);
}

void WindowsEngine::Wait(const StopSignal& stop, std::chrono::milliseconds timeout)
{
    const std::array<HANDLE, 3> handles{stop.Handle(), lookups_.Handle(), socketEvent_.Get()};
    const std::optional<std::size_t> woke = echoes_.Wait(handles, timeout);
    if (woke == 0) {
        return;
    }
    TakeEchoOutcomes();
    // Only the first of several signalled handles is told: look at each.
    TakeLookups();
    // Only a web probe's socket sets the event; asking is a round trip to
    // Wine's server, once per echo completion otherwise.
    if (!exchanges_.empty() && ::WaitForSingleObject(socketEvent_.Get(), 0) == WAIT_OBJECT_0) {
        // Reset before asking, so readiness that comes after the question
        // sets it again.
        ::ResetEvent(socketEvent_.Get());
        PollSockets();
    }
}

void WindowsEngine::Ended(std::size_t entry, Probe& /*probe*/)
{
    // An echo request still out ends in the system later; its outcome then
    // finds no probe waiting for it.
    exchanges_.erase(entry);
}

void WindowsEngine::TakeEchoOutcomes()
{
    const Clock::time_point now = Clock::now();
    for (const EchoOutcome& outcome : echoes_.TakeOutcomes()) {
        Probe* probe = Find(outcome.entry);
        if (probe == nullptr || probe->phase != Phase::Waiting ||
            probe->sequence != outcome.sequence) {
            continue;
        }
        if (outcome.failure == ERROR_NOT_ENOUGH_MEMORY) {
            WaitForRoom(outcome.entry, *probe, now);
            continue;
        }
        if (outcome.failure != 0) {
            Fail(outcome.entry, EchoFailureText(outcome.failure));
            continue;
        }
        ProbeAnswer answer;
        answer.echo = outcome.reply;
        answer.echo.RoundTripMs = MillisecondsBetween(probe->start, now);
        answer.roundTrip = outcome.roundTrip;
        Finish(outcome.entry, std::move(answer));
    }
}

void WindowsEngine::PollSockets()
{
    struct Watched {
        std::size_t entry;
        SOCKET socket;
        bool write;
    };
    std::vector<Watched> watched;
    watched.reserve(exchanges_.size());
    for (const auto& [entry, tcp] : exchanges_) {
        // Before the question: what comes after it is recorded and sets the
        // event again.
        tcp->ForgetRecordedEvents();
        watched.push_back({entry, tcp->Socket(), tcp->WantsWrite()});
    }
    std::vector<std::size_t> ready;
    for (std::size_t first = 0; first < watched.size(); first += FD_SETSIZE) {
        const std::size_t end = std::min(watched.size(), first + FD_SETSIZE);
        fd_set readable{};
        fd_set writable{};
        fd_set failed{};
        for (std::size_t i = first; i < end; ++i) {
            // A failed connect shows among the failed sockets, not the
            // writable ones.
            FD_SET(watched[i].socket, watched[i].write ? &writable : &readable);
            FD_SET(watched[i].socket, &failed);
        }
        timeval now{0, 0};
        if (::select(0, &readable, &writable, &failed, &now) <= 0) {
            continue;
        }
        for (std::size_t i = first; i < end; ++i) {
            const SOCKET socket = watched[i].socket;
            if (FD_ISSET(socket, &readable) || FD_ISSET(socket, &writable) ||
                FD_ISSET(socket, &failed)) {
                ready.push_back(watched[i].entry);
            }
        }
    }
    for (const std::size_t entry : ready) {
        Exchange(entry);
    }
}

void WindowsEngine::Exchange(std::size_t entry)
{
    Probe* probe = Find(entry);
    if (probe == nullptr || probe->phase != Phase::Exchanging) {
        return;
    }
    TcpExchange& tcp = *exchanges_.at(entry);
    try {
        tcp.Advance();
        if (tcp.Now() == TcpExchange::Step::Done) {
            ExchangeDone(entry, *probe, tcp.StatusCode());
            return;
        }
    } catch (const EIdException& error) {
        Fail(entry, error.what());
        return;
    }
    if (tcp.Now() != TcpExchange::Step::Connecting) {
        ConnectedNow(entry, *probe);
    }
}

} // namespace pelmora
