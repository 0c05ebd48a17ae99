#include "core/monitor/worker/check_hosts.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "core/base/app_paths.h"
#include "core/base/path_text.h"
#include "core/monitor/hosts/host_rules.h"
#include "core/monitor/probing/parallel_checks.h"
#include "core/monitor/probing/probe_plan.h"
#include "core/monitor/report/message_argument.h"

namespace pelmora {
namespace {

// How long the changes of answers that come close together are gathered
// before they are handed over.
constexpr std::chrono::milliseconds kGatherChanges{25};

// Only an echo reply proves the host is there: an "unreachable" or "time
// exceeded" report carries a router's address and TTL, not the host's.
bool EchoReached(const TReplyStatus& status)
{
    return status.Status == ReplyKind::EchoReply && status.SourceAddress != "0.0.0.0" &&
           status.Ttl > 0;
}

std::string DescribeReply(const TReplyStatus& status)
{
    if (EchoReached(status)) {
        return "Echo reply from " + status.SourceAddress + ", TTL " + std::to_string(status.Ttl);
    }
    switch (status.Status) {
    case ReplyKind::Unreachable:
        return "Destination unreachable, reported by " + status.SourceAddress;
    case ReplyKind::TtlExpired: return "Time to live exceeded, reported by " + status.SourceAddress;
    case ReplyKind::EchoReply:
    case ReplyKind::Error:
    case ReplyKind::TimedOut: break;
    }
    return "No answer";
}

// The proxy would not let us ask (407), or no working answer came back: any
// 5xx means the proxy could not reach the host or the host itself failed.
// Other answers, 404 included, prove the host is there.
bool ProxyFailed(int status)
{
    return status == 407 || (status >= 500 && status <= 599);
}

// The language's text names the remedies; %1 stands for this executable, so
// the command it shows can be copied as it is.
std::string IcmpPermissionHint(const std::string& text)
{
    return WithArgument(text, Utf8OfPath(ExecutablePath()));
}

} // namespace

TCheckHosts::TCheckHosts(CheckHostsLinks links)
    : links_(std::move(links)), parallelLimit_(kDefaultParallelChecks)
{
    thread_ = std::thread(&TCheckHosts::Execute, this);
}

TCheckHosts::~TCheckHosts()
{
    Stop();
}

void TCheckHosts::Wake()
{
    {
        const std::lock_guard lock(mutex_);
        if (!asleep_ || holds_ > 0 || terminated_) {
            return;
        }
        asleep_ = false;
    }
    wake_.notify_one();
}

bool TCheckHosts::IsAsleep() const
{
    const std::lock_guard lock(mutex_);
    return asleep_;
}

void TCheckHosts::Hold()
{
    {
        const std::lock_guard lock(mutex_);
        ++holds_;
    }
    links_.handOver.ServeUntil([this] { return IsAsleep(); });
}

void TCheckHosts::Release()
{
    const std::lock_guard lock(mutex_);
    if (holds_ > 0) {
        --holds_;
    }
}

void TCheckHosts::SetParallelLimit(std::size_t limit)
{
    parallelLimit_.store(std::max<std::size_t>(limit, 1), std::memory_order_relaxed);
}

void TCheckHosts::SetAttempts(int attempts)
{
    attempts_.store(std::max(attempts, 1), std::memory_order_relaxed);
}

void TCheckHosts::SetEchoCount(int count)
{
    echoCount_.store(std::clamp(count, 1, 10), std::memory_order_relaxed);
}

void TCheckHosts::SetSlowLimits(SlowLimits limits)
{
    slowRoundTripMs_.store(limits.roundTrip.count(), std::memory_order_relaxed);
    slowLossPercent_.store(limits.lossPercent, std::memory_order_relaxed);
}

void TCheckHosts::Stop()
{
    {
        const std::lock_guard lock(mutex_);
        terminated_ = true;
    }
    wake_.notify_one();
    stop_.Raise();
    links_.handOver.Close();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TCheckHosts::Execute()
{
    while (WaitForWake()) {
        // A failure outside the probes (out of memory, a failing trace)
        // costs this cycle only, never the worker. It is thrown again on the
        // thread that serves the hand-overs, whose front-end tells the user:
        // the tray program in its error box, the console on standard error.
        std::exception_ptr failure;
        try {
            CheckCycle();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            links_.handOver.Synchronize([failure] { std::rethrow_exception(failure); });
        }
        {
            const std::lock_guard lock(mutex_);
            asleep_ = true;
        }
        links_.handOver.Notify();
    }
    links_.handOver.Notify();
}

bool TCheckHosts::WaitForWake()
{
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return !asleep_ || terminated_; });
    if (terminated_) {
        asleep_ = true;
        return false;
    }
    return true;
}

void TCheckHosts::CheckCycle()
{
    const std::size_t count = links_.hosts.Count();
    const std::size_t parallel = parallelLimit_.load(std::memory_order_relaxed);
    const CycleLimits limits{
        attempts_.load(std::memory_order_relaxed), echoCount_.load(std::memory_order_relaxed),
        SlowLimits{std::chrono::milliseconds(slowRoundTripMs_.load(std::memory_order_relaxed)),
                   slowLossPercent_.load(std::memory_order_relaxed)}};
    struct EndAtLast {
        CycleProber& prober;
        ~EndAtLast() { prober.EndCycle(); }
    } endAtLast{links_.prober};

    std::vector<Check> checks(count);
    entryChecks_.assign(count, EntryCheck{});
    changes_.clear();
    std::size_t started = 0;
    std::size_t handedOver = 0;
    std::size_t running = 0;
    // Takes one answer; a probe tried again keeps running.
    const auto take = [&](const ProbeAnswer& answer) {
        if (answer.entry < count && !checks[answer.entry].decided) {
            Judge(answer, checks[answer.entry]);
            if (!Continue(answer.entry, checks[answer.entry], answer.failure.has_value(), limits)) {
                --running;
            }
        }
    };
    while (true) {
        // Changes go over before further probes start, so that with a limit
        // of one each entry is handed over before the next is probed. The
        // changes decided by then go over in one step: a step costs the
        // user-interface thread a wake of its own, which a burst of 500
        // changes made 500 times.
        for (; handedOver < count && checks[handedOver].decided; ++handedOver) {
            if (stop_.IsRaised()) {
                return;
            }
            if (!Gather(handedOver, checks[handedOver], limits.slow)) {
                return;
            }
            checks[handedOver] = Check{};
        }
        if (!HandOverChanges()) {
            return;
        }
        if (handedOver == count) {
            break;
        }
        if (started < count && running < parallel) {
            if (StartEntry(started, checks[started])) {
                ++running;
            }
            ++started;
            continue;
        }
        const std::optional<ProbeAnswer> answer = links_.prober.WaitNext(stop_);
        if (!answer) {
            return;
        }
        take(*answer);
        // Whatever else has come meanwhile is taken too. Once every probe of
        // the cycle has started, the answers of a short while are gathered
        // as well: answers that trickle in a millisecond apart (500 hosts
        // timing out one after another) would each cost a step otherwise,
        // and the change shows kGatherChanges later, which nobody sees.
        const auto until = started == count && running > 0
                               ? std::chrono::steady_clock::now() + kGatherChanges
                               : std::chrono::steady_clock::now();
        while (const std::optional<ProbeAnswer> more = links_.prober.WaitNextUntil(stop_, until)) {
            take(*more);
        }
    }
    links_.handOver.Synchronize([this] { CycleDone(); });
}

bool TCheckHosts::StartEntry(std::size_t index, Check& check)
{
    const HostEntry* entry = links_.hosts.At(index);
    if (entry == nullptr) {
        // Passed over; HandOver finds it gone as well.
        check.decided = true;
        return false;
    }
    check.target = entry->Target();
    check.kind = KindOf(check.target);
    try {
        ProbePlan plan = PlanProbe(check.target, entry->Proxy());
        if (!plan.job) {
            check.decided = true;
            check.detail = std::move(plan.failure);
            return false;
        }
        check.probe = plan.job->kind;
        check.job = std::move(*plan.job);
        check.attempts = 1;
        check.echoes = 1;
        links_.prober.Start(index, check.job);
        return true;
    } catch (const std::exception& error) {
        // Out of memory or the like: this entry fails, the cycle goes on.
        check.decided = true;
        check.detail = error.what();
        return false;
    }
}

void TCheckHosts::Judge(const ProbeAnswer& answer, Check& check)
{
    check.decided = true;
    check.roundTrip = answer.roundTrip;
    check.cause = ClassifyLoss(check.probe, answer);
    if (answer.failure) {
        check.detail = *answer.failure;
        check.icmpNotPermitted = answer.icmpNotPermitted;
        return;
    }
    switch (check.probe) {
    case ProbeKind::Echo:
        check.reachable = EchoReached(answer.echo);
        check.detail = DescribeReply(answer.echo);
        break;
    case ProbeKind::Connect:
        check.reachable = true;
        check.detail = "Connected";
        break;
    case ProbeKind::Proxy:
        check.reachable = !ProxyFailed(answer.proxyStatus);
        check.detail = "Proxy answered " + std::to_string(answer.proxyStatus);
        break;
    case ProbeKind::Tunnel:
        check.reachable = answer.proxyStatus >= 200 && answer.proxyStatus <= 299;
        check.detail = "Proxy answered " + std::to_string(answer.proxyStatus);
        break;
    }
}

bool TCheckHosts::Continue(std::size_t index, Check& check, bool failedOutright,
                           const CycleLimits& limits)
{
    if (check.reachable) {
        check.tally.Answered(check.roundTrip);
        check.answerDetail = check.detail;
    } else {
        check.tally.Lost();
    }
    // A failure such as an unknown name would only repeat itself.
    if (check.probe == ProbeKind::Echo && !failedOutright && check.echoes < limits.echoCount &&
        Restart(index, check)) {
        ++check.echoes;
        return true;
    }
    check.reachable = check.tally.AnyAnswered();
    if (check.reachable) {
        check.roundTrip = check.tally.MeanRoundTrip();
        check.detail = check.answerDetail;
    }
    return TryAgain(index, check, limits.attempts);
}

bool TCheckHosts::TryAgain(std::size_t index, Check& check, int attempts)
{
    if (check.reachable || check.attempts >= attempts) {
        return false;
    }
    // A Down entry needs one answer to come back, so it is never asked twice.
    const HostEntry* entry = links_.hosts.At(index);
    if (entry == nullptr || entry->State() != HostState::Up || !Restart(index, check)) {
        return false;
    }
    ++check.attempts;
    check.echoes = 1;
    return true;
}

// Starts the entry's probe once more; false when it could not start.
bool TCheckHosts::Restart(std::size_t index, Check& check)
{
    try {
        links_.prober.Start(index, check.job);
    } catch (const std::exception&) {
        // Out of memory or the like: what was found so far stands.
        return false;
    }
    check.decided = false;
    check.detail.clear();
    return true;
}

// Tells the probe hook and keeps the entry's change for the next hand-over;
// false when the worker is being stopped and the cycle must end.
bool TCheckHosts::Gather(std::size_t index, Check& check, const SlowLimits& slowLimits)
{
    const HostEntry* entry = links_.hosts.At(index);
    if (entry == nullptr) {
        return true;
    }
    if (check.icmpNotPermitted && !icmpHintGiven_) {
        icmpHintGiven_ = true;
        const std::string hint = IcmpPermissionHint(links_.messageText("IcmpNotPermitted"));
        // The changes of the entries before it go first, as they stand
        // before it in the log.
        if (!HandOverChanges() ||
            !links_.handOver.Synchronize([this, &hint] { links_.sink.IcmpNotPermitted(hint); })) {
            return false;
        }
    }
    // An entry decided without a probe was asked nothing, and counts as one
    // lost check.
    const int sent = std::max(check.tally.Sent(), 1);
    const int lost = check.tally.Sent() == 0 ? 1 : check.tally.LostCount();
    const bool slow = check.reachable && IsSlow(slowLimits, check.tally);
    entryChecks_[index] =
        EntryCheck{true,
                   check.reachable,
                   slow,
                   check.reachable ? check.roundTrip : std::nullopt,
                   sent,
                   lost,
                   !check.reachable && check.cause ? check.cause->key : std::string(),
                   !check.reachable && check.cause ? check.cause->argument : std::string()};
    if (links_.onProbe) {
        // The cause is classified for every answer; it means something only
        // for a failure.
        ProbeOutcome outcome{check.target,    check.kind,
                             check.reachable, std::move(check.detail),
                             check.roundTrip, check.reachable ? std::nullopt : check.cause};
        outcome.sent = sent;
        outcome.lost = lost;
        outcome.slow = slow;
        links_.onProbe(outcome);
    }
    const bool stateChanged = check.reachable != (entry->State() == HostState::Up);
    if (stateChanged || (check.reachable && slow != entry->Slow())) {
        changes_.push_back(Change{index, stateChanged, check.reachable, slow,
                                  std::move(check.cause), links_.clock(),
                                  entryChecks_[index].roundTrip, sent, lost});
    }
    return true;
}

// Hands the changes gathered so far over in one step; false when the
// hand-over was abandoned.
bool TCheckHosts::HandOverChanges()
{
    if (changes_.empty()) {
        return true;
    }
    const bool ran = links_.handOver.Synchronize([this] { HostsChanged(); });
    changes_.clear();
    return ran;
}

} // namespace pelmora
