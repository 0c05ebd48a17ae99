#include "core/monitor/engine/windows/windows_engine.h"

#include <iphlpapi.h>

#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <utility>

#include "core/monitor/net/probe_errors.h"
#include "core/monitor/net/resolve_host.h"
#include "core/monitor/net/socket_error.h"
#include "core/monitor/net/stop_signal.h"

namespace pelmora {
namespace {

using Clock = WindowsEngine::Clock;

// The same pace as on Linux: at most 16 echo requests a millisecond on
// average, in bursts of at most 32, so that no first hop or far side's ICMP
// rate limit drops some and counts their hosts down.
constexpr double kEchoesPerMillisecond = 16;
constexpr double kEchoBurst = 32;

// After a refusal while none of our requests was out (another program holds
// the room), the next try comes this much later.
constexpr std::chrono::milliseconds kRoomRetry{20};

std::uint32_t MillisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
    return static_cast<std::uint32_t>(
        std::clamp<long long>(span, 0, std::numeric_limits<std::uint32_t>::max()));
}

std::chrono::microseconds MicrosecondsSince(Clock::time_point from)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - from);
}

TReplyStatus TimeoutStatus(std::uint16_t sequence)
{
    TReplyStatus status;
    status.SourceAddress = "0.0.0.0";
    status.SequenceNumber = sequence;
    status.Status = ReplyKind::TimedOut;
    return status;
}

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
    : limits_(limits), echoes_(limits.echo), socketEvent_(ManualResetEvent())
{
}

void WindowsEngine::Start(std::size_t entry, const ProbeJob& job)
{
    const Clock::time_point now = Clock::now();
    Probe& probe = probes_[entry];
    probe = Probe{};
    probe.job = job;
    probe.ticket = ++nextTicket_;
    probe.start = now;
    SetDeadline(entry, probe, now + (job.kind == ProbeKind::Echo ? limits_.echo : limits_.connect));
    if (const auto known = AddressWithoutLookup(job.host)) {
        probe.address = *known;
        Resolved(entry, probe);
        return;
    }
    lookups_.Start(entry, probe.ticket, job.host);
}

std::optional<ProbeAnswer> WindowsEngine::WaitNext(const StopSignal& stop)
{
    while (true) {
        if (!ended_.empty()) {
            ProbeAnswer answer = std::move(ended_.front());
            ended_.pop_front();
            return answer;
        }
        if (stop.IsRaised()) {
            return std::nullopt;
        }
        const Clock::time_point now = Clock::now();
        ExpireDeadlines(now);
        if (descriptorFreed_) {
            descriptorFreed_ = false;
            RetryWaitingForDescriptors();
        }
        SendQueuedEchoes(now);
        if (ended_.empty()) {
            Wait(stop, TimeToNextEvent(Clock::now()));
        }
    }
}

void WindowsEngine::EndCycle()
{
    // Closes every web probe's socket.
    probes_.clear();
    deadlines_ = {};
    echoQueue_.clear();
    waitingForDescriptor_.clear();
    ended_.clear();
    lookups_.AbandonAll();
    // Their completions still come, in a later wait, and report nothing.
    echoes_.Abandon();
    ::ResetEvent(socketEvent_.Get());
    descriptorFreed_ = false;
    echoRoom_ = kUnlimited;
    echoRetryAt_ = {};
}

void WindowsEngine::SetDeadline(std::size_t entry, Probe& probe, Clock::time_point at)
{
    probe.deadline = at;
    deadlines_.push(Deadline{at, entry, probe.ticket});
}

void WindowsEngine::Resolved(std::size_t entry, Probe& probe)
{
    if (probe.job.kind == ProbeKind::Echo) {
        probe.phase = Phase::Queued;
        echoQueue_.push_back(entry);
        return;
    }
    Connect(entry, probe);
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
        probe.tcp = std::make_unique<TcpExchange>(socket, socketEvent_.Get(), probe.address,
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
    const std::chrono::duration<double, std::milli> since = now - tokensAt_;
    echoTokens_ = std::min(kEchoBurst, echoTokens_ + since.count() * kEchoesPerMillisecond);
    tokensAt_ = now;
    while (!echoQueue_.empty() && echoTokens_ >= 1 && MayCallEchoes(now)) {
        const std::size_t entry = echoQueue_.front();
        Probe* probe = Find(entry);
        if (probe == nullptr || probe->phase != Phase::Queued) {
            echoQueue_.pop_front();
            continue;
        }
        if (probe->budgetFromSend) {
            SetDeadline(entry, *probe, now + limits_.echo);
        }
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
            return;
        }
        echoQueue_.pop_front();
        echoTokens_ -= 1;
        probe->phase = Phase::Waiting;
        probe->sequence = *sequence;
        probe->sent = now;
    }
    if (!echoQueue_.empty() && echoes_.Outstanding() >= echoRoom_) {
        SuspendQueuedBudgets();
    }
}

void WindowsEngine::SuspendQueuedBudgets()
{
    for (const std::size_t entry : echoQueue_) {
        Probe* probe = Find(entry);
        if (probe != nullptr && probe->phase == Phase::Queued && !probe->budgetFromSend) {
            probe->budgetFromSend = true;
            probe->deadline = Clock::time_point::max();
        }
    }
}

void WindowsEngine::WaitForRoom(std::size_t entry, Probe& probe, Clock::time_point now)
{
    probe.phase = Phase::Queued;
    echoQueue_.push_front(entry);
    const std::size_t out = echoes_.Outstanding();
    if (out == 0) {
        // Someone else's requests fill the room: try again soon, within a
        // budget that runs from now on.
        echoRetryAt_ = now + kRoomRetry;
        if (probe.budgetFromSend) {
            probe.budgetFromSend = false;
            SetDeadline(entry, probe, now + limits_.echo);
        }
        return;
    }
    // Room comes back as ours end, each within its budget.
    echoRoom_ = std::min(echoRoom_, out);
    SuspendQueuedBudgets();
}

void WindowsEngine::NoDescriptor(std::size_t entry, Probe& probe)
{
    const std::size_t others = probes_.size() - waitingForDescriptor_.size() - 1;
    if (others == 0) {
        Fail(entry, kCannotAllocateSocket);
        return;
    }
    probe.phase = Phase::WaitingForDescriptor;
    waitingForDescriptor_.push_back(entry);
}

void WindowsEngine::RetryWaitingForDescriptors()
{
    std::deque<std::size_t> waiting = std::exchange(waitingForDescriptor_, {});
    for (const std::size_t entry : waiting) {
        Probe* probe = Find(entry);
        if (probe == nullptr || probe->phase != Phase::WaitingForDescriptor) {
            continue;
        }
        probe->phase = Phase::Resolving;
        Resolved(entry, *probe);
    }
}

void WindowsEngine::ExpireDeadlines(Clock::time_point now)
{
    while (!deadlines_.empty() && deadlines_.top().at <= now) {
        const Deadline due = deadlines_.top();
        deadlines_.pop();
        Probe* probe = Find(due.entry);
        if (probe == nullptr || probe->ticket != due.ticket || probe->deadline != due.at) {
            continue;
        }
        if (probe->job.kind == ProbeKind::Echo) {
            // A request still out ends in the system later; its outcome
            // then finds no probe waiting for it.
            ProbeAnswer answer;
            answer.echo =
                TimeoutStatus(probe->phase == Phase::Waiting ? probe->sequence : std::uint16_t{0});
            answer.echo.RoundTripMs = MillisecondsBetween(probe->start, now);
            Finish(due.entry, std::move(answer));
        } else if (probe->tcp && probe->tcp->Now() != TcpExchange::Step::Connecting) {
            Fail(due.entry, EIdReadTimeout().what());
        } else {
            Fail(due.entry, EIdConnectTimeout().what());
        }
    }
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
    if (::WaitForSingleObject(socketEvent_.Get(), 0) == WAIT_OBJECT_0) {
        // Reset before asking, so readiness that comes after the question
        // sets it again.
        ::ResetEvent(socketEvent_.Get());
        PollSockets();
    }
}

void WindowsEngine::TakeLookups()
{
    for (const LookupAnswer& answer : lookups_.Take()) {
        Probe* probe = Find(answer.entry);
        if (probe == nullptr || probe->ticket != answer.ticket ||
            probe->phase != Phase::Resolving) {
            continue;
        }
        if (answer.address) {
            probe->address = *answer.address;
            Resolved(answer.entry, *probe);
        } else {
            Fail(answer.entry, SocketErrorMessage(kWsaHostNotFound));
        }
    }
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
    for (const auto& [entry, probe] : probes_) {
        if (probe.phase == Phase::Exchanging) {
            // Before the question: what comes after it is recorded and sets
            // the event again.
            probe.tcp->ForgetRecordedEvents();
            watched.push_back({entry, probe.tcp->Socket(), probe.tcp->WantsWrite()});
        }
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
    TcpExchange& tcp = *probe->tcp;
    try {
        tcp.Advance();
        if (tcp.Now() == TcpExchange::Step::Done) {
            ProbeAnswer answer;
            answer.proxyStatus = probe->job.kind == ProbeKind::Connect ? 0 : tcp.StatusCode();
            answer.roundTrip = MicrosecondsSince(probe->sent);
            Finish(entry, std::move(answer));
            return;
        }
    } catch (const EIdException& error) {
        Fail(entry, error.what());
        return;
    }
    // Connected: from now on each wait for the proxy lasts at most the read
    // limit.
    if (tcp.Now() != TcpExchange::Step::Connecting) {
        SetDeadline(entry, *probe, Clock::now() + limits_.read);
    }
}

void WindowsEngine::Finish(std::size_t entry, ProbeAnswer answer)
{
    const auto found = probes_.find(entry);
    if (found == probes_.end()) {
        return;
    }
    probes_.erase(found);
    descriptorFreed_ = true;
    answer.entry = entry;
    ended_.push_back(std::move(answer));
}

void WindowsEngine::Fail(std::size_t entry, std::string text)
{
    ProbeAnswer answer;
    answer.failure = std::move(text);
    Finish(entry, std::move(answer));
}

std::chrono::milliseconds WindowsEngine::TimeToNextEvent(Clock::time_point now) const
{
    if (descriptorFreed_ && !waitingForDescriptor_.empty()) {
        return std::chrono::milliseconds(0);
    }
    std::optional<Clock::time_point> next;
    if (!deadlines_.empty()) {
        next = deadlines_.top().at;
    }
    // While the room is full, the completion that frees it ends the wait.
    if (!echoQueue_.empty() && echoes_.Outstanding() < echoRoom_) {
        const auto refilled = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double, std::milli>((1 - echoTokens_) / kEchoesPerMillisecond));
        next = std::min(next.value_or(Clock::time_point::max()),
                        std::max(tokensAt_ + refilled, echoRetryAt_));
    }
    if (!next) {
        return std::chrono::milliseconds::max();
    }
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(*next - now),
                    std::chrono::milliseconds(0));
}

WindowsEngine::Probe* WindowsEngine::Find(std::size_t entry)
{
    const auto found = probes_.find(entry);
    return found == probes_.end() ? nullptr : &found->second;
}

} // namespace pelmora
