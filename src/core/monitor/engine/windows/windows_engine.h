#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "core/base/windows/unique_handle.h"
#include "core/monitor/engine/name_lookups.h"
#include "core/monitor/engine/probe_limits.h"
#include "core/monitor/engine/windows/icmp_echoes.h"
#include "core/monitor/engine/windows/tcp_exchange.h"
#include "core/monitor/probing/cycle_prober.h"

namespace pelmora {

// Windows's probe engine, behind ProbeEngine: the probes of a cycle, all in
// flight at once in the thread that drives them. Echo requests go out
// through IcmpEchoes, whose completions run inside the engine's one wait;
// web probes are non-blocking Winsock sockets; names are looked up by
// NameLookups. Each probe keeps its own limits (ProbeLimits).
//
// The wait. One alertable WaitForMultipleObjectsEx (IcmpEchoes::Wait) on
// three handles whatever the number of probes: the stop signal, the
// lookups' bell and one manual-reset event that every web probe's socket
// signals through WSAEventSelect. When that event is set, the engine resets
// it, clears each socket's record of events (TcpExchange::ForgetRecordedEvents)
// and asks select(), with no timeout, which sockets are ready, 64 at a
// time (FD_SETSIZE); select reports a refused connect among the failed ones.
// Echo completions run as APCs inside the same wait. The wait's timeout is
// the nearest deadline or the next echo allowed out.
//
// Room for echoes. The system may refuse requests beyond what it keeps in
// flight (Wine: 256 for the whole session, refused with
// ERROR_NOT_ENOUGH_MEMORY). A refused echo, and every echo queued while the
// room is full, waits for a request of ours to end; its budget then starts
// at its send, so a long list of silent hosts makes the cycle longer
// instead of counting answering hosts down. The room learnt holds until
// the cycle ends.
//
// A web probe that finds no socket free waits until another probe has ended
// and then tries again; only when no other probe is left does it fail.
class WindowsEngine final : public CycleProber {
public:
    using Clock = std::chrono::steady_clock;

    explicit WindowsEngine(ProbeLimits limits);

    void Start(std::size_t entry, const ProbeJob& job) override;
    std::optional<ProbeAnswer> WaitNext(const StopSignal& stop) override;
    void EndCycle() override;

private:
    enum class Phase : std::uint8_t {
        Resolving,
        WaitingForDescriptor,
        // An echo request waiting for its turn, or for room, to be sent.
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
        // An echo that waited for room: its budget starts again when it is
        // sent.
        bool budgetFromSend = false;
        IpAddress address;
        std::uint16_t sequence = 0;
        std::unique_ptr<TcpExchange> tcp;
    };

    struct Deadline {
        Clock::time_point at;
        std::size_t entry = 0;
        std::uint64_t ticket = 0;
        bool operator>(const Deadline& other) const { return at > other.at; }
    };

    static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

    void SetDeadline(std::size_t entry, Probe& probe, Clock::time_point at);
    void Resolved(std::size_t entry, Probe& probe);
    void Connect(std::size_t entry, Probe& probe);
    void SendQueuedEchoes(Clock::time_point now);
    bool MayCallEchoes(Clock::time_point now) const;
    void WaitForRoom(std::size_t entry, Probe& probe, Clock::time_point now);
    // The room is full: the budgets of the echoes waiting for it start
    // again when each is sent.
    void SuspendQueuedBudgets();
    // Waits for a free socket, or gives up when no other probe could free one.
    void NoDescriptor(std::size_t entry, Probe& probe);
    void RetryWaitingForDescriptors();
    void ExpireDeadlines(Clock::time_point now);
    void Wait(const StopSignal& stop, std::chrono::milliseconds timeout);
    void TakeLookups();
    void TakeEchoOutcomes();
    void PollSockets();
    void Exchange(std::size_t entry);
    void Finish(std::size_t entry, ProbeAnswer answer);
    void Fail(std::size_t entry, std::string text);
    std::chrono::milliseconds TimeToNextEvent(Clock::time_point now) const;
    Probe* Find(std::size_t entry);

    ProbeLimits limits_;
    IcmpEchoes echoes_;
    NameLookups lookups_;
    UniqueHandle socketEvent_;

    std::unordered_map<std::size_t, Probe> probes_;
    std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines_;
    std::deque<std::size_t> echoQueue_;
    std::deque<std::size_t> waitingForDescriptor_;
    bool descriptorFreed_ = false;
    std::deque<ProbeAnswer> ended_;
    std::uint64_t nextTicket_ = 0;

    // Echo requests that may go out now, and when that was worked out.
    double echoTokens_ = 0;
    Clock::time_point tokensAt_;
    // Requests of ours the system takes at once, once it has refused one.
    std::size_t echoRoom_ = kUnlimited;
    // After a refusal while none of ours was out: the next try.
    Clock::time_point echoRetryAt_;
};

} // namespace pelmora
