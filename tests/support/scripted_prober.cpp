/*
 * Fakes the probing back end for the worker. Start asks the rule about each job once and builds
 * the finished answer at once. It queues that answer either as ended or, for a silent host, as
 * pending with a due time. The wait calls hand out ended answers first, in start order or
 * reversed, then silent ones as they fall due. EndCycle drops whatever is left. Only the start
 * counter is atomic; the two queues have no lock, so starting and waiting share one thread.
 */
#include "support/scripted_prober.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/monitor/net/stop_signal.h"

namespace pelmora::test {
namespace {

using namespace std::chrono_literals;

std::chrono::milliseconds SilenceOf(const ProbeJob& job)
{
    return job.kind == ProbeKind::Echo ? 1500ms : 3000ms;
}

} // namespace

ScriptedProber::ScriptedProber(Rule rule, Order order) : rule_(std::move(rule)), order_(order) {}

ProbeAnswer ScriptedProber::AnswerOf(const ProbeJob& job, bool up)
{
    // Fields a kind does not set keep their defaults; for example, an up Connect carries no
    // failure text.
    ProbeAnswer answer;
    switch (job.kind) {
    case ProbeKind::Echo:
        answer.echo.SourceAddress = "192.0.2.9";
        // Ttl 0 together with TimedOut marks the missing reply; the source address is filled in
        // either way.
        answer.echo.Ttl = up ? 64 : 0;
        answer.echo.Status = up ? ReplyKind::EchoReply : ReplyKind::TimedOut;
        break;
    case ProbeKind::Connect:
        if (!up) {
            answer.failure = "Socket Error # 10061\r\nConnection refused.";
        }
        break;
    case ProbeKind::Proxy:
    case ProbeKind::Tunnel: answer.proxyStatus = up ? 200 : 502; break;
    }
    if (up) {
        // Only up answers get a round trip; down and silent ones carry none.
        answer.roundTrip = std::chrono::microseconds(1250);
    }
    return answer;
}

void ScriptedProber::Start(std::size_t entry, const ProbeJob& job)
{
    ++started_;
    const Answer answer = rule_(job);
    // A silent host gets a down answer, because up is false for anything but Answer::Up.
    ProbeAnswer ended = AnswerOf(job, answer == Answer::Up);
    ended.entry = entry;
    if (answer == Answer::Silent) {
        // Due is the start time plus the silence; for example, an echo started at t ends at t +
        // 1.5 s.
        silent_.push_back({std::chrono::steady_clock::now() + SilenceOf(job), std::move(ended)});
    } else {
        ended_.push_back(std::move(ended));
    }
}

std::optional<ProbeAnswer> ScriptedProber::WaitNext(const StopSignal& stop)
{
    return WaitNextUntil(stop, std::chrono::steady_clock::time_point::max());
}

std::optional<ProbeAnswer>
ScriptedProber::WaitNextUntil(const StopSignal& stop, std::chrono::steady_clock::time_point until)
{
    // Ended answers always come before silent ones, even a silent one already due.
    if (!ended_.empty()) {
        ProbeAnswer answer;
        // With LastFirst, probes A, B and C that answered at once come out as C, B, A.
        if (order_ == Order::AsStarted) {
            answer = std::move(ended_.front());
            ended_.pop_front();
        } else {
            answer = std::move(ended_.back());
            ended_.pop_back();
        }
        return answer;
    }
    // Every silent probe started before its limit ran out, so the first to
    // start ends first.
    if (silent_.empty() || silent_.front().due > until) {
        return std::nullopt;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        silent_.front().due - std::chrono::steady_clock::now());
    // A due time already past gives a negative wait, which is clamped to zero. If the stop signal
    // fires, nothing is returned and the answer stays queued until EndCycle.
    if (stop.WaitFor(std::max(wait, std::chrono::milliseconds(0)))) {
        return std::nullopt;
    }
    ProbeAnswer answer = std::move(silent_.front().answer);
    silent_.pop_front();
    return answer;
}

void ScriptedProber::EndCycle()
{
    // Answers left over from one cycle never reach the next; the started count is not reset.
    ended_.clear();
    silent_.clear();
}

Answer NobodyAnswers(const ProbeJob& /*job*/)
{
    return Answer::Down;
}

Answer LoopbackAnswers(const ProbeJob& job)
{
    const std::string& name = ProbedName(job);
    if (name == "192.0.2.2") {
        return Answer::Silent;
    }
    return name.starts_with("127.") ? Answer::Up : Answer::Down;
}

const std::string& ProbedName(const ProbeJob& job)
{
    // This returns a reference into the job, valid only as long as the job lives.
    return job.kind == ProbeKind::Proxy || job.kind == ProbeKind::Tunnel ? job.request : job.host;
}

CheckHostsLinks ScriptedLinks(HostList& hosts, CycleProber& prober, HandOver& handOver,
                              CheckSink& sink)
{
    return CheckHostsLinks{
        .hosts = hosts,
        .prober = prober,
        .handOver = handOver,
        .sink = sink,
        .messageText = [](std::string_view key) { return std::string(key); },
    };
}

} // namespace pelmora::test
