#pragma once

#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

#include "core/base/windows/unique_handle.h"
#include "core/monitor/engine/cycle_probes.h"
#include "core/monitor/engine/windows/icmp_echoes.h"
#include "core/monitor/engine/windows/tcp_exchange.h"

namespace pelmora {

// Windows's probe engine, behind ProbeEngine: echo requests go out through
// IcmpEchoes, whose completions run inside the engine's one wait; web
// probes are non-blocking Winsock sockets; the probes' book is CycleProbes.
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
// room is full, waits for a request of ours to end with its budget held, so
// a long list of silent hosts makes the cycle longer instead of counting
// answering hosts down. A refused request costs the system as much as a
// sent one (under Wine several round trips to its server and its network
// driver), so the room learnt holds for the cycles that follow too, for
// kRoomKept after the last refusal: a steady list finds the room once and
// is refused nothing more. Then the room is open again, in case it was
// only others' requests that filled it.
class WindowsEngine final : public CycleProbes {
public:
    explicit WindowsEngine(ProbeLimits limits);

    void EndCycle() override;

private:
    static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();
    static constexpr std::chrono::minutes kRoomKept{10};

    void Connect(std::size_t entry, Probe& probe) override;
    void SendQueuedEchoes(Clock::time_point now) override;
    void Wait(const StopSignal& stop, std::chrono::milliseconds timeout) override;
    void Ended(std::size_t entry, Probe& probe) override;
    std::optional<Clock::time_point> NextEchoAt() const override;

    bool MayCallEchoes(Clock::time_point now) const;
    void WaitForRoom(std::size_t entry, Probe& probe, Clock::time_point now);
    // The room is full: the budgets of the echoes queued for it stand still.
    void HoldQueuedBudgets(Clock::time_point now);
    void TakeEchoOutcomes();
    void PollSockets();
    void Exchange(std::size_t entry);

    IcmpEchoes echoes_;
    UniqueHandle socketEvent_;
    // The web probes' connections, by entry.
    std::unordered_map<std::size_t, std::unique_ptr<TcpExchange>> exchanges_;

    // Requests of ours the system takes at once, once it has refused one,
    // and until when that holds.
    std::size_t echoRoom_ = kUnlimited;
    Clock::time_point echoRoomUntil_;
    // After a refusal while none of ours was out: the next try.
    Clock::time_point echoRetryAt_;
};

} // namespace pelmora
