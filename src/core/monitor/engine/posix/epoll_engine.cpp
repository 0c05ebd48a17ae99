/*
 * Runs one cycle's probes for CycleProbes on Linux. A single epoll set holds the lookup bell's
 * eventfd, the IPv4 and IPv6 ICMP sockets and each web probe's TCP socket, told apart by the
 * 64-bit tag in the event data. SendQueuedEchoes releases queued echo requests at EchoPace's rate,
 * and Wait polls the epoll descriptor beside the stop signal and hands each ready tag to
 * TakeLookups, TakeEchoAnswers or Exchange. Results go back through Finish and Fail, and EndCycle
 * closes every socket so the next cycle opens its own.
 */
#include "core/monitor/engine/posix/epoll_engine.h"

#include <poll.h>
#include <sys/epoll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "core/monitor/net/probe_errors.h"
#include "core/monitor/net/socket_error.h"
#include "core/monitor/net/stop_signal.h"

namespace pelmora {
namespace {

// Datagrams taken off the ICMP socket in one go before deadlines are
// looked at again, so that a flood of foreign ones cannot hold them up.
constexpr std::size_t kDatagramsPerTurn = 256;

// Tags of the epoll set; a web probe's socket carries its entry after them.
constexpr std::uint64_t kLookupsTag = 0;
constexpr std::uint64_t kEchoTag = 1;
constexpr std::uint64_t kEcho6Tag = 2;
// Entry 5's socket carries tag 8; Wait subtracts this again to find the entry.
constexpr std::uint64_t kFirstEntryTag = 3;

// Leaves RoundTripMs unset; TakeEchoAnswers measures it from the probe's start.
TReplyStatus StatusOf(const IcmpAnswer& answer)
{
    TReplyStatus status;
    status.ByteCount = answer.byteCount;
    status.SourceAddress = AddressText(answer.source);
    status.MessageType = answer.messageType;
    status.SequenceNumber = answer.sequence;
    status.Ttl = answer.ttl;
    status.Status = answer.status;
    return status;
}

// Adds or modifies fd's interest according to operation; a failing epoll_ctl throws through
// ThrowSocketError with its errno.
void Watch(int epoll, int fd, std::uint32_t events, std::uint64_t tag, int operation)
{
    epoll_event event{};
    event.events = events;
    event.data.u64 = tag;
    if (::epoll_ctl(epoll, operation, fd, &event) != 0) {
        ThrowSocketError(errno);
    }
}

// poll's timeout: -1 waits without end.
int PollTimeout(std::chrono::milliseconds timeout)
{
    if (timeout == std::chrono::milliseconds::max()) {
        return -1;
    }
    // Negative timeouts become 0; anything above INT_MAX milliseconds is cut to INT_MAX.
    return static_cast<int>(
        std::clamp<long long>(timeout.count(), 0, std::numeric_limits<int>::max()));
}

} // namespace

EpollEngine::EpollEngine(ProbeLimits limits)
    : CycleProbes(limits), epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      echoes_{EchoRequests(AF_INET), kEchoTag}, echoes6_{EchoRequests(AF_INET6), kEcho6Tag}
{
    // A failed epoll_create1 throws std::system_error, so no engine is built.
    if (!epoll_.Valid()) {
        throw std::system_error(errno, std::generic_category(), "epoll_create1");
    }
    // Only the lookup bell is watched from the start; each ICMP socket is added after its first
    // send opens it.
    Watch(epoll_.Get(), lookups_.Handle(), EPOLLIN, kLookupsTag, EPOLL_CTL_ADD);
}

void EpollEngine::EndCycle()
{
    exchanges_.clear();
    for (EchoChannel* channel : {&echoes_, &echoes6_}) {
        channel->requests.Close();
        // Closing the socket takes it out of the set, so the next cycle's first send must add it
        // again.
        channel->watched = false;
        channel->moreAnswers = false;
    }
    CycleProbes::EndCycle();
}

void EpollEngine::Connect(std::size_t entry, Probe& probe)
{
    UniqueFd socket = TcpExchange::OpenSocket(probe.address.family);
    if (!socket.Valid()) {
        // Running out of descriptors is a state to wait through, while any other failure fails the
        // probe.
        if (errno == EMFILE || errno == ENFILE) {
            NoDescriptor(entry, probe);
        } else {
            Fail(entry, kCannotAllocateSocket);
        }
        return;
    }
    try {
        probe.sent = Clock::now();
        auto tcp = std::make_unique<TcpExchange>(std::move(socket), probe.address, probe.job.port,
                                                 probe.job.request);
        // The exchange is stored only after Watch succeeds; if Watch throws, the unique_ptr
        // destroys the exchange and its socket.
        Watch(epoll_.Get(), tcp->Fd(), tcp->Events(), kFirstEntryTag + entry, EPOLL_CTL_ADD);
        exchanges_[entry] = std::move(tcp);
        probe.phase = Phase::Exchanging;
    } catch (const EIdException& error) {
        Fail(entry, error.what());
    }
}

void EpollEngine::SendQueuedEchoes(Clock::time_point now)
{
    // Refill comes before the loop so the time since the last call is counted in.
    pace_.Refill(now);
    while (!echoQueue_.empty() && pace_.MayOneGo()) {
        const std::size_t entry = echoQueue_.front();
        Probe* probe = Find(entry);
        // An entry that has ended or left the Queued phase is dropped without spending a token.
        if (probe == nullptr || probe->phase != Phase::Queued) {
            echoQueue_.pop_front();
            continue;
        }
        EchoChannel& channel = EchoesFor(probe->address);
        try {
            const std::optional<std::uint16_t> sequence =
                channel.requests.Send(entry, probe->address);
            // Returning leaves the entry at the front, so the next call tries it again first.
            if (!sequence) {
                // Every sequence number is in flight: wait for answers.
                return;
            }
            echoQueue_.pop_front();
            pace_.OneWent();
            // Stamped with a fresh time rather than now, which was taken before the loop and grows
            // stale over a long burst.
            EchoSent(entry, *probe, Clock::now(), *sequence);
            if (!channel.watched) {
                Watch(epoll_.Get(), channel.requests.Fd(), EPOLLIN, channel.tag, EPOLL_CTL_ADD);
                channel.watched = true;
            }
        } catch (const EIdNoDescriptor&) {
            echoQueue_.pop_front();
            // Waiting for a descriptor is waiting on the system: the budget
            // runs.
            RunBudget(entry, *probe, now);
            // RunBudget is charged before NoDescriptor, since the wait for a descriptor counts
            // against the probe.
            NoDescriptor(entry, *probe);
        } catch (const EIdIcmpNotPermitted& error) {
            echoQueue_.pop_front();
            ProbeAnswer answer;
            answer.failure = error.what();
            // Marks the failure as a missing ICMP permission rather than an ordinary send error.
            answer.icmpNotPermitted = true;
            Finish(entry, std::move(answer));
        } catch (const EIdException& error) {
            echoQueue_.pop_front();
            Fail(entry, error.what());
        }
    }
}

void EpollEngine::Wait(const StopSignal& stop, std::chrono::milliseconds timeout)
{
    std::array<pollfd, 2> watched = {{{epoll_.Get(), POLLIN, 0}, {stop.Handle(), POLLIN, 0}}};
    const bool moreAnswers = echoes_.moreAnswers || echoes6_.moreAnswers;
    // With datagrams left from a capped turn the poll does not sleep: 300 waiting means 256 now
    // and the other 44 at the next Wait.
    const int ready =
        ::poll(watched.data(), watched.size(), moreAnswers ? 0 : PollTimeout(timeout));
    // A poll error or a raised stop signal returns without taking anything.
    if (ready < 0 || watched[1].revents != 0) {
        return;
    }
    // Leftovers are drained even when the epoll descriptor is not ready, because a level-triggered
    // set reports only new readiness below.
    for (EchoChannel* channel : {&echoes_, &echoes6_}) {
        if (channel->moreAnswers) {
            TakeEchoAnswers(*channel);
        }
    }
    if (watched[0].revents == 0) {
        return;
    }
    std::array<epoll_event, 128> events{};
    // Timeout 0, since poll already reported the set readable; events past 128 stay pending and
    // come back at the next Wait.
    const int count = ::epoll_wait(epoll_.Get(), events.data(), static_cast<int>(events.size()), 0);
    for (int i = 0; i < count; ++i) {
        const std::uint64_t tag = events[static_cast<std::size_t>(i)].data.u64;
        if (tag == kLookupsTag) {
            TakeLookups();
        } else if (tag == kEchoTag) {
            TakeEchoAnswers(echoes_);
        } else if (tag == kEcho6Tag) {
            TakeEchoAnswers(echoes6_);
        } else {
            // Any other tag is a web probe: tag 8 is entry 5.
            Exchange(static_cast<std::size_t>(tag - kFirstEntryTag));
        }
    }
}

void EpollEngine::Ended(std::size_t entry, Probe& probe)
{
    // Only an echo in the Waiting phase holds a sequence number; erasing a missing exchange does
    // nothing.
    if (probe.phase == Phase::Waiting) {
        EchoesFor(probe.address).requests.Forget(probe.sequence);
    }
    exchanges_.erase(entry);
}

EpollEngine::EchoChannel& EpollEngine::EchoesFor(const IpAddress& address)
{
    return address.IsV6() ? echoes6_ : echoes_;
}

void EpollEngine::TakeEchoAnswers(EchoChannel& channel)
{
    // One time for the whole batch: RoundTripMs runs from the probe's start to this moment.
    const Clock::time_point now = Clock::now();
    try {
        channel.moreAnswers = channel.requests.Receive(
            kDatagramsPerTurn, [this, now](std::size_t entry, const IcmpAnswer& got) {
                const Probe* probe = Find(entry);
                // An answer to an entry that has already ended is dropped.
                if (probe == nullptr) {
                    return;
                }
                ProbeAnswer answer;
                answer.echo = StatusOf(got);
                answer.echo.RoundTripMs = MillisecondsBetween(probe->start, now);
                answer.roundTrip = MicrosecondsSince(probe->sent);
                Finish(entry, std::move(answer));
            });
    } catch (const EIdException& error) {
        // A failed read fails every echo waiting on this family and closes its socket, so the next
        // send opens a new one.
        channel.moreAnswers = false;
        FailWaitingEchoes(channel, error.what());
    }
}

void EpollEngine::Exchange(std::size_t entry)
{
    Probe* probe = Find(entry);
    // Events for an ended probe or one past the exchange are ignored.
    if (probe == nullptr || probe->phase != Phase::Exchanging) {
        return;
    }
    TcpExchange& tcp = *exchanges_.at(entry);
    // Taken before Advance so epoll is re-armed only when the step changes, e.g. writing to
    // reading turns EPOLLOUT into EPOLLIN.
    const std::uint32_t before = tcp.Events();
    try {
        tcp.Advance();
        if (tcp.Now() == TcpExchange::Step::Done) {
            ExchangeDone(entry, *probe, tcp.StatusCode());
            return;
        }
        if (tcp.Events() != before) {
            Watch(epoll_.Get(), tcp.Fd(), tcp.Events(), kFirstEntryTag + entry, EPOLL_CTL_MOD);
        }
    } catch (const EIdException& error) {
        Fail(entry, error.what());
        return;
    }
    // Any step past Connecting means the connect has completed.
    if (tcp.Now() != TcpExchange::Step::Connecting) {
        ConnectedNow(entry, *probe);
    }
}

void EpollEngine::FailWaitingEchoes(EchoChannel& channel, const std::string& text)
{
    // Entries are gathered before any Fail, so probes_ is not iterated while Fail runs.
    std::vector<std::size_t> waiting;
    for (const auto& [entry, probe] : probes_) {
        if (probe.phase == Phase::Waiting && &EchoesFor(probe.address) == &channel) {
            waiting.push_back(entry);
        }
    }
    for (const std::size_t entry : waiting) {
        Fail(entry, text);
    }
    // Closed and unwatched after the failures, so the next send adds a fresh socket.
    channel.requests.Close();
    channel.watched = false;
}

} // namespace pelmora
