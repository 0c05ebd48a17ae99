/*
 * Keeps the probes of one monitoring cycle on top of a system engine that sends, connects and
 * waits. Start gives a probe a fresh ticket and a deadline, then resolves its host at once or
 * through lookups_. Resolved then either queues an echo request, its budget held, or asks the
 * engine to connect. WaitNext and WaitNextUntil loop over NextEnded, which hands out ended answers
 * first, then expires deadlines, retries probes waiting for a socket and sends queued echoes
 * before the engine waits. Every end goes through Finish; stale deadlines stay in the heap and are
 * skipped.
 */
#include "core/monitor/engine/cycle_probes.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/monitor/net/probe_errors.h"
#include "core/monitor/net/resolve_host.h"
#include "core/monitor/net/socket_error.h"
#include "core/monitor/net/stop_signal.h"

namespace pelmora {
namespace {

// A timed-out echo reply from the zero address, carrying the given sequence.
TReplyStatus TimeoutStatus(std::uint16_t sequence)
{
    TReplyStatus status;
    status.SourceAddress = "0.0.0.0";
    status.SequenceNumber = sequence;
    status.Status = ReplyKind::TimedOut;
    return status;
}

} // namespace

CycleProbes::CycleProbes(ProbeLimits limits) : limits_(limits) {}

void CycleProbes::Start(std::size_t entry, const ProbeJob& job)
{
    const Clock::time_point now = Clock::now();
    Probe& probe = probes_[entry];
    // Reusing an entry replaces its earlier probe; the new ticket makes that probe's deadlines and
    // lookup answers stale.
    probe = Probe{};
    probe.job = job;
    probe.ticket = ++nextTicket_;
    probe.start = now;
    // The budget counts from Start, so time spent in a lookup comes out of it.
    SetDeadline(entry, probe, now + (job.kind == ProbeKind::Echo ? limits_.echo : limits_.connect));
    if (const auto known = AddressWithoutLookup(job.host)) {
        probe.address = *known;
        Resolved(entry, probe);
        return;
    }
    lookups_.Start(entry, probe.ticket, job.host);
}

std::optional<ProbeAnswer> CycleProbes::WaitNext(const StopSignal& stop)
{
    while (true) {
        // NextEnded also returns none after a wait that ended no probe, so only the stop signal
        // ends this loop.
        if (std::optional<ProbeAnswer> answer = NextEnded(stop, std::chrono::milliseconds::max())) {
            return answer;
        }
        if (stop.IsRaised()) {
            return std::nullopt;
        }
    }
}

std::optional<ProbeAnswer> CycleProbes::WaitNextUntil(const StopSignal& stop,
                                                      Clock::time_point until)
{
    while (true) {
        const Clock::time_point now = Clock::now();
        // The wait is rounded up so that it does not end just short of `until`: 1.2 ms left waits
        // 2 ms.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            std::max(until - now, Clock::duration::zero()));
        if (std::optional<ProbeAnswer> answer = NextEnded(stop, left)) {
            return answer;
        }
        if (stop.IsRaised() || probes_.empty() || Clock::now() >= until) {
            return std::nullopt;
        }
    }
}

std::optional<ProbeAnswer> CycleProbes::NextEnded(const StopSignal& stop,
                                                  std::chrono::milliseconds most)
{
    // Answers that have already ended go out first, even after `until` or with the stop signal
    // raised.
    if (!ended_.empty()) {
        return PopEnded();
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
    // The engine waits only when nothing ended this turn, and no longer than the next deadline or
    // echo turn.
    if (ended_.empty()) {
        Wait(stop, std::min(TimeToNextEvent(Clock::now()), most));
    }
    if (ended_.empty()) {
        return std::nullopt;
    }
    return PopEnded();
}

ProbeAnswer CycleProbes::PopEnded()
{
    ProbeAnswer answer = std::move(ended_.front());
    ended_.pop_front();
    return answer;
}

void CycleProbes::EndCycle()
{
    probes_.clear();
    deadlines_ = {};
    echoQueue_.clear();
    waitingForDescriptor_.clear();
    ended_.clear();
    lookups_.AbandonAll();
    descriptorFreed_ = false;
}

std::optional<CycleProbes::Clock::time_point> CycleProbes::NextEchoAt() const
{
    if (echoQueue_.empty()) {
        return std::nullopt;
    }
    return pace_.NextAt();
}

// Earlier heap entries of this probe stay in the heap; ExpireDeadlines skips them because
// probe.deadline no longer equals their time.
void CycleProbes::SetDeadline(std::size_t entry, Probe& probe, Clock::time_point at)
{
    probe.deadline = at;
    deadlines_.push(Deadline{at, entry, probe.ticket});
}

// Example: an echo limit of 1000 ms with 300 ms spent in the lookup holds 700 ms; a send at time t
// then sets the deadline to t + 700 ms.
void CycleProbes::HoldBudget(Probe& probe, Clock::time_point now)
{
    if (probe.deadline != Clock::time_point::max()) {
        probe.budgetLeft = std::max(probe.deadline - now, Clock::duration::zero());
        // The deadline waiting in the heap no longer matches: it is dropped.
        probe.deadline = Clock::time_point::max();
    }
}

void CycleProbes::RunBudget(std::size_t entry, Probe& probe, Clock::time_point now)
{
    // Only a held budget restarts, so a second call does not push a running deadline back.
    if (probe.deadline == Clock::time_point::max()) {
        SetDeadline(entry, probe, now + probe.budgetLeft);
    }
}

void CycleProbes::EchoSent(std::size_t entry, Probe& probe, Clock::time_point now,
                           std::uint16_t sequence)
{
    RunBudget(entry, probe, now);
    probe.phase = Phase::Waiting;
    probe.sequence = sequence;
    probe.sent = now;
}

void CycleProbes::Resolved(std::size_t entry, Probe& probe)
{
    if (probe.job.kind == ProbeKind::Echo) {
        probe.phase = Phase::Queued;
        HoldBudget(probe, Clock::now());
        echoQueue_.push_back(entry);
        return;
    }
    Connect(entry, probe);
}

void CycleProbes::NoDescriptor(std::size_t entry, Probe& probe)
{
    // This probe is in probes_ but not in the waiting list, hence the 1. With 4 probes of which 2
    // wait for a socket, one other probe can still end and free one.
    const std::size_t others = probes_.size() - waitingForDescriptor_.size() - 1;
    if (others == 0) {
        Fail(entry, kCannotAllocateSocket);
        return;
    }
    probe.phase = Phase::WaitingForDescriptor;
    waitingForDescriptor_.push_back(entry);
}

void CycleProbes::RetryWaitingForDescriptors()
{
    // The list is emptied first, so a probe that again finds no socket is appended to the fresh
    // list, not to the one being walked.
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

void CycleProbes::ExpireDeadlines(Clock::time_point now)
{
    while (!deadlines_.empty() && deadlines_.top().at <= now) {
        const Deadline due = deadlines_.top();
        deadlines_.pop();
        Probe* probe = Find(due.entry);
        // Skips entries whose probe has ended or was replaced on the same entry, and entries whose
        // deadline has since moved or been held.
        if (probe == nullptr || probe->ticket != due.ticket || probe->deadline != due.at) {
            continue;
        }
        if (probe->job.kind == ProbeKind::Echo) {
            ProbeAnswer answer;
            // A sequence is reported only once the request was sent; the round trip counts from
            // Start.
            answer.echo =
                TimeoutStatus(probe->phase == Phase::Waiting ? probe->sequence : std::uint16_t{0});
            answer.echo.RoundTripMs = MillisecondsBetween(probe->start, now);
            Finish(due.entry, std::move(answer));
        } else if (probe->connected) {
            Fail(due.entry, EIdReadTimeout().what());
        } else {
            Fail(due.entry, EIdConnectTimeout().what());
        }
    }
}

void CycleProbes::TakeLookups()
{
    for (const LookupAnswer& answer : lookups_.Take()) {
        Probe* probe = Find(answer.entry);
        // A late answer for a probe that ended, was replaced or is no longer resolving is dropped.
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

void CycleProbes::ConnectedNow(std::size_t entry, Probe& probe)
{
    probe.connected = true;
    SetDeadline(entry, probe, Clock::now() + limits_.read);
}

void CycleProbes::ExchangeDone(std::size_t entry, const Probe& probe, int statusCode)
{
    ProbeAnswer answer;
    // A probe of kind Connect reports 0, whatever the status code.
    answer.proxyStatus = probe.job.kind == ProbeKind::Connect ? 0 : statusCode;
    answer.roundTrip = MicrosecondsSince(probe.sent);
    Finish(entry, std::move(answer));
}

void CycleProbes::Finish(std::size_t entry, ProbeAnswer answer)
{
    // An entry that has already ended is ignored, so a second end adds no answer.
    const auto found = probes_.find(entry);
    if (found == probes_.end()) {
        return;
    }
    // Ended runs while the probe is still in the map, before it is erased.
    Ended(entry, found->second);
    probes_.erase(found);
    // Set on every end, so the next turn retries the probes waiting for a socket.
    descriptorFreed_ = true;
    answer.entry = entry;
    ended_.push_back(std::move(answer));
}

void CycleProbes::Fail(std::size_t entry, std::string text)
{
    ProbeAnswer answer;
    answer.failure = std::move(text);
    Finish(entry, std::move(answer));
}

CycleProbes::Probe* CycleProbes::Find(std::size_t entry)
{
    const auto found = probes_.find(entry);
    return found == probes_.end() ? nullptr : &found->second;
}

std::chrono::milliseconds CycleProbes::TimeToNextEvent(Clock::time_point now) const
{
    // A socket may now be free for a waiting probe, so the turn repeats without waiting.
    if (descriptorFreed_ && !waitingForDescriptor_.empty()) {
        return std::chrono::milliseconds(0);
    }
    std::optional<Clock::time_point> next;
    if (!deadlines_.empty()) {
        // The top entry may be stale; it can only wake the loop early, and ExpireDeadlines then
        // drops it.
        next = deadlines_.top().at;
    }
    if (const std::optional<Clock::time_point> echo = NextEchoAt()) {
        next = std::min(next.value_or(Clock::time_point::max()), *echo);
    }
    if (!next) {
        return std::chrono::milliseconds::max();
    }
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(*next - now),
                    std::chrono::milliseconds(0));
}

std::uint32_t CycleProbes::MillisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
    // Clamped to 0 .. UINT32_MAX, so a reversed span gives 0.
    return static_cast<std::uint32_t>(
        std::clamp<long long>(span, 0, std::numeric_limits<std::uint32_t>::max()));
}

std::chrono::microseconds CycleProbes::MicrosecondsSince(Clock::time_point from)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - from);
}

} // namespace pelmora
