#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/monitor/engine/echo_pace.h"
#include "core/monitor/engine/name_lookups.h"
#include "core/monitor/engine/probe_limits.h"
#include "core/monitor/net/ip_address.h"
#include "core/monitor/probing/cycle_prober.h"

namespace pelmora {

// What every system's engine keeps of a cycle's probes: each probe's phase
// and budget, the echo requests queued for their turn, the probes waiting
// for a free socket, the name lookups, the answers not yet taken, and the
// loop of WaitNext. The engine of the system (posix/, windows/) sends the
// requests, keeps the connections and waits for the system's events; it
// tells each probe's end through Finish or Fail.
//
// A probe that finds no socket free waits until another probe has ended and
// then tries again; only when no other probe is left does it fail.
class CycleProbes : public CycleProber {
public:
    using Clock = std::chrono::steady_clock;

    void Start(std::size_t entry, const ProbeJob& job) final;
    std::optional<ProbeAnswer> WaitNext(const StopSignal& stop) final;
    std::optional<ProbeAnswer> WaitNextUntil(const StopSignal& stop, Clock::time_point until) final;
    // The system's engine ends its own part first, then calls this.
    void EndCycle() override;

protected:
    enum class Phase : std::uint8_t {
        Resolving,
        WaitingForDescriptor,
        // An echo request waiting for its turn to be sent.
        Queued,
        // An echo request sent and waiting for its answer.
        Waiting,
        // A web probe on its connection.
        Exchanging,
    };

    struct Probe {
        ProbeJob job;
        Phase phase = Phase::Resolving;
        std::uint64_t ticket = 0;
        Clock::time_point start;
        // When the request went out or the connect began: the round trip
        // counts from here.
        Clock::time_point sent;
        Clock::time_point deadline;
        // Of an echo request whose budget waits (deadline at its end): what
        // is left of the budget.
        Clock::duration budgetLeft{};
        IpAddress address;
        std::uint16_t sequence = 0;
        // Past its connect, a web probe's time out is a read time out.
        bool connected = false;
    };

    explicit CycleProbes(ProbeLimits limits);

    // Opens the web probe's connection: Exchanging, NoDescriptor or Fail.
    virtual void Connect(std::size_t entry, Probe& probe) = 0;
    // Sends what the queue and the pace allow.
    virtual void SendQueuedEchoes(Clock::time_point now) = 0;
    // Waits at most `timeout` (max: no limit) for the system's events, or
    // the stop signal, and hands on what came.
    virtual void Wait(const StopSignal& stop, std::chrono::milliseconds timeout) = 0;
    // The probe ends: its request or connection is let go.
    virtual void Ended(std::size_t entry, Probe& probe) = 0;
    // When the queue's next echo request may go out, or none while it has
    // to wait for something else.
    virtual std::optional<Clock::time_point> NextEchoAt() const;

    void SetDeadline(std::size_t entry, Probe& probe, Clock::time_point at);
    // An echo request's budget stands still while it waits for its turn in
    // the queue (the pace, a free sequence number, the system's room), so
    // no host counts down for the time its request was held back here; it
    // runs on when the request goes out or waits for something outside.
    static void HoldBudget(Probe& probe, Clock::time_point now);
    void RunBudget(std::size_t entry, Probe& probe, Clock::time_point now);
    // The request is out: Waiting, its round trip counted from `now`.
    void EchoSent(std::size_t entry, Probe& probe, Clock::time_point now, std::uint16_t sequence);
    // Waits for a free socket, or gives up when no other probe could free one.
    void NoDescriptor(std::size_t entry, Probe& probe);
    void TakeLookups();
    // A web probe past its connect: from now on each wait for the proxy
    // lasts at most the read limit.
    void ConnectedNow(std::size_t entry, Probe& probe);
    // A web probe whose exchange is done, with the proxy's status code.
    void ExchangeDone(std::size_t entry, const Probe& probe, int statusCode);
    void Finish(std::size_t entry, ProbeAnswer answer);
    void Fail(std::size_t entry, std::string text);
    Probe* Find(std::size_t entry);
    const ProbeLimits& Limits() const { return limits_; }

    static std::uint32_t MillisecondsBetween(Clock::time_point from, Clock::time_point to);
    static std::chrono::microseconds MicrosecondsSince(Clock::time_point from);

    NameLookups lookups_;
    std::unordered_map<std::size_t, Probe> probes_;
    std::deque<std::size_t> echoQueue_;
    EchoPace pace_;

private:
    struct Deadline {
        Clock::time_point at;
        std::size_t entry = 0;
        std::uint64_t ticket = 0;
        bool operator>(const Deadline& other) const { return at > other.at; }
    };

    // One turn of the loop: the deadlines, the queue, then the system's
    // events, waited for at most `most`; the first answer that ended.
    std::optional<ProbeAnswer> NextEnded(const StopSignal& stop, std::chrono::milliseconds most);
    ProbeAnswer PopEnded();
    void Resolved(std::size_t entry, Probe& probe);
    void RetryWaitingForDescriptors();
    void ExpireDeadlines(Clock::time_point now);
    std::chrono::milliseconds TimeToNextEvent(Clock::time_point now) const;

    ProbeLimits limits_;
    std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines_;
    std::deque<std::size_t> waitingForDescriptor_;
    bool descriptorFreed_ = false;
    std::deque<ProbeAnswer> ended_;
    std::uint64_t nextTicket_ = 0;
};

} // namespace pelmora
