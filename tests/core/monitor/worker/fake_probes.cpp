/*
 * Implements a scripted prober for worker tests. Start runs the action scripted for the job's
 * host, or a default for its kind, records a call line and queues the outcome with a due time.
 * WaitNext and WaitNextUntil then hand out queued answers through TakeDue: earliest due first, and
 * in start order when due times are equal. Between answers they sleep on the stop signal. Outcomes
 * marked never come out only by a stop or are dropped by EndCycle. The static builders make
 * actions by wrapping one another, and Gate lets a test hold the worker thread inside a probe
 * until the test opens it.
 */
#include "fake_probes.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/monitor/net/stop_signal.h"

namespace pelmora::test {
namespace {

using Clock = std::chrono::steady_clock;

// Cuts at the first CRLF; with none, find returns npos and the whole text is kept.
std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find("\r\n"));
}

FakeProber::Action Default(ProbeKind kind)
{
    switch (kind) {
    case ProbeKind::Echo: return FakeProber::Echo(ReplyFrom(ReplyKind::TimedOut, "0.0.0.0", 0));
    case ProbeKind::Connect: return FakeProber::Fail("Socket Error # 10061\r\nConnection refused.");
    case ProbeKind::Proxy:
    // Proxy and tunnel break out of the switch so they share the failure returned below it.
    case ProbeKind::Tunnel: break;
    }
    return FakeProber::Fail("Read Timeout");
}

} // namespace

TReplyStatus ReplyFrom(ReplyKind kind, std::string sourceAddress, std::uint8_t ttl)
{
    TReplyStatus status;
    status.ByteCount = 60;
    status.SourceAddress = std::move(sourceAddress);
    status.Ttl = ttl;
    status.Status = kind;
    return status;
}

void FakeProber::Script(const std::string& host, Action action)
{
    const std::lock_guard lock(mutex_);
    script_[host] = std::move(action);
}

void FakeProber::Start(std::size_t entry, const ProbeJob& job)
{
    // The default is taken first so a host with no script still yields an outcome; a matching
    // script replaces it.
    Action action = Default(job.kind);
    {
        const std::lock_guard lock(mutex_);
        const std::string where = job.host + ":" + std::to_string(job.port);
        switch (job.kind) {
        case ProbeKind::Echo: calls_.push_back("echo " + job.host); break;
        case ProbeKind::Connect: calls_.push_back("connect " + where); break;
        case ProbeKind::Proxy:
        case ProbeKind::Tunnel:
            calls_.push_back("proxy " + where + " " + FirstLine(job.request));
            break;
        }
        // The action is copied out under the lock and run after the lock is released, since an
        // action may block; holding mutex_ through it would stall Calls and the other readers.
        if (const auto found = script_.find(job.host); found != script_.end()) {
            action = found->second;
        }
    }
    Outcome outcome = action(job);
    outcome.answer.entry = entry;
    const std::lock_guard lock(mutex_);
    // The due time counts from when the outcome is queued, so a blocking action does not eat into
    // its delay. started_ numbers each pending answer to break ties between equal due times.
    pending_.push_back(Pending{Clock::now() + outcome.after, started_++, std::move(outcome)});
    // Counted after the push, so the new probe is included; pending_ only shrinks in TakeDue and
    // EndCycle.
    mostInFlight_ = std::max(mostInFlight_, pending_.size());
}

std::optional<ProbeAnswer> FakeProber::WaitNext(const StopSignal& stop)
{
    return WaitNextUntil(stop, Clock::time_point::max());
}

std::optional<ProbeAnswer> FakeProber::WaitNextUntil(const StopSignal& stop,
                                                     Clock::time_point until)
{
    // Each pass asks TakeDue for the wait until the next due answer, caps it by the time left to
    // until, and sleeps on the stop. Example: an answer due in 30 ms with until 10 ms away waits
    // 10 ms, then the next pass returns nullopt.
    while (!stop.IsRaised()) {
        int timeoutMs = -1;
        if (std::optional<ProbeAnswer> answer = TakeDue(timeoutMs)) {
            return answer;
        }
        if (until != Clock::time_point::max()) {
            // ceil means a remainder under a millisecond waits 1 ms instead of ending before the
            // deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            timeoutMs = timeoutMs < 0 ? static_cast<int>(left.count())
                                      : std::min(timeoutMs, static_cast<int>(left.count()));
        }
        stop.WaitFor(std::chrono::milliseconds(timeoutMs));
    }
    return std::nullopt;
}

std::optional<ProbeAnswer> FakeProber::TakeDue(int& waitMs)
{
    const std::lock_guard lock(mutex_);
    // Puts every never outcome after every timed one, then orders by earlier due, then by lower
    // start number, so a never outcome is the minimum only when all are.
    const auto first =
        std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            if (a.outcome.never != b.outcome.never) {
                return b.outcome.never;
            }
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    waitMs = -1;
    if (first == pending_.end() || first->outcome.never) {
        return std::nullopt;
    }
    // Rounding up avoids a 0 ms wait that would spin on an answer 0.4 ms away.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(first->due - Clock::now());
    if (left.count() > 0) {
        waitMs = static_cast<int>(left.count());
        return std::nullopt;
    }
    ProbeAnswer answer = std::move(first->outcome.answer);
    pending_.erase(first);
    // Recorded when handed out, so Ended shows the order the worker received answers.
    ended_.push_back(answer.entry);
    return answer;
}

void FakeProber::EndCycle()
{
    const std::lock_guard lock(mutex_);
    // Drops every unanswered probe, never ones too, so none surfaces in the next cycle; calls_,
    // ended_ and started_ carry over.
    pending_.clear();
}

std::vector<std::string> FakeProber::Calls() const
{
    const std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t FakeProber::MostInFlight() const
{
    const std::lock_guard lock(mutex_);
    return mostInFlight_;
}

std::vector<std::size_t> FakeProber::Ended() const
{
    const std::lock_guard lock(mutex_);
    return ended_;
}

FakeProber::Action FakeProber::Echo(TReplyStatus status)
{
    return [status = std::move(status)](const ProbeJob&) {
        Outcome outcome;
        outcome.answer.echo = status;
        return outcome;
    };
}

FakeProber::Action FakeProber::Connected()
{
    // A default Outcome, with no echo, status or failure set, answered at once.
    return [](const ProbeJob&) { return Outcome{}; };
}

FakeProber::Action FakeProber::ProxyStatus(int code)
{
    return [code](const ProbeJob&) {
        Outcome outcome;
        outcome.answer.proxyStatus = code;
        return outcome;
    };
}

FakeProber::Action FakeProber::Fail(std::string message)
{
    return [message = std::move(message)](const ProbeJob&) {
        Outcome outcome;
        outcome.answer.failure = message;
        return outcome;
    };
}

FakeProber::Action FakeProber::Never()
{
    return [](const ProbeJob&) {
        Outcome outcome;
        outcome.never = true;
        return outcome;
    };
}

FakeProber::Action FakeProber::TakingRoundTrip(std::chrono::microseconds roundTrip, Action action)
{
    // Wrappers run the inner action and then overwrite one field, so they nest: After(d,
    // TakingRoundTrip(r, Echo(s))) carries all three.
    return [roundTrip, action = std::move(action)](const ProbeJob& job) {
        Outcome outcome = action(job);
        outcome.answer.roundTrip = roundTrip;
        return outcome;
    };
}

FakeProber::Action FakeProber::After(std::chrono::milliseconds delay, Action action)
{
    return [delay, action = std::move(action)](const ProbeJob& job) {
        Outcome outcome = action(job);
        outcome.after = delay;
        return outcome;
    };
}

FakeProber::Action FakeProber::InTurn(std::vector<Action> actions)
{
    // The counter is shared, so every copy of the returned function, such as the one Start copies
    // out of script_, advances the same turn.
    auto next = std::make_shared<std::size_t>(0);
    return [next, actions = std::move(actions)](const ProbeJob& job) {
        // Saturates at the last action: with three actions, starts 0, 1 and 2 use them in turn and
        // every later start repeats the third.
        const std::size_t turn = std::min((*next)++, actions.size() - 1);
        return actions[turn](job);
    };
}

void Gate::Pass()
{
    std::unique_lock lock(mutex_);
    ++passes_;
    // Notifies before blocking so a test in WaitReached wakes even though this thread then waits.
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
}

bool Gate::WaitReached(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // True once any pass has happened, even one before this call.
    return changed_.wait_for(lock, timeout, [this] { return passes_ > 0; });
}

void Gate::Open()
{
    const std::lock_guard lock(mutex_);
    // Never closed again, so every later Pass returns at once.
    open_ = true;
    changed_.notify_all();
}

int Gate::Passes() const
{
    const std::lock_guard lock(mutex_);
    return passes_;
}

} // namespace pelmora::test
