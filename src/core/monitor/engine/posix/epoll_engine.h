#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/base/unique_fd.h"
#include "core/monitor/engine/cycle_probes.h"
#include "core/monitor/engine/posix/echo_requests.h"
#include "core/monitor/engine/posix/tcp_exchange.h"

namespace pelmora {

// Linux's probe engine, behind ProbeEngine: every echo request of a cycle
// over its one ICMP socket (and one ICMPv6 socket, opened only when an IPv6
// address is pinged), every web probe on a non-blocking socket, all waited
// for in one epoll set; the probes' book is CycleProbes.
class EpollEngine final : public CycleProbes {
public:
    explicit EpollEngine(ProbeLimits limits);

    void EndCycle() override;

private:
    // The echo requests of one address family, with their socket's state
    // in the epoll set.
    struct EchoChannel {
        EchoRequests requests;
        std::uint64_t tag = 0;
        bool watched = false;
        bool moreAnswers = false;
    };

    void Connect(std::size_t entry, Probe& probe) override;
    void SendQueuedEchoes(Clock::time_point now) override;
    void Wait(const StopSignal& stop, std::chrono::milliseconds timeout) override;
    void Ended(std::size_t entry, Probe& probe) override;

    EchoChannel& EchoesFor(const IpAddress& address);
    void TakeEchoAnswers(EchoChannel& channel);
    void Exchange(std::size_t entry);
    void FailWaitingEchoes(EchoChannel& channel, const std::string& text);

    UniqueFd epoll_;
    EchoChannel echoes_;
    EchoChannel echoes6_;
    // The web probes' connections, by entry.
    std::unordered_map<std::size_t, std::unique_ptr<TcpExchange>> exchanges_;
};

} // namespace pelmora
