/*
 * Tests what one cycle puts in the log and the report through the harness's recording sink. Each
 * change logs "<time>. <key> <target>" followed by a cause or a down time. The report lists the
 * lost hosts first and then the appeared hosts, separated by "\r\n". Further tests check that each
 * cycle starts afresh, that an entry removed mid-cycle is skipped, that causes and down times read
 * the texts and clock of the moment, and that SetAllDown forgets when hosts went. A host that is
 * not scripted to answer goes down with CauseNoAnswer, as the expected lines show.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "check_hosts_harness.h"

namespace pelmora::test {
namespace {

// One list entry: its target, its state before the cycle, and whether its probe is scripted to
// answer.
struct Watched {
    std::string target;
    HostState before;
    bool answers;
};

struct ReportCase {
    const char* what;
    std::vector<Watched> hosts;
    std::vector<std::string> log;
    std::vector<std::string> reports;
};

void Answering(WorkerHarness& h, const std::string& host)
{
    h.prober.Script(host, FakeProber::Echo(ReplyFrom(ReplyKind::EchoReply, "192.0.2.9", 64)));
}

void Silent(WorkerHarness& h, const std::string& host)
{
    // A timed-out echo, so a host that was up is lost with CauseNoAnswer.
    h.prober.Script(host, FakeProber::Echo(ReplyFrom(ReplyKind::TimedOut, "0.0.0.0", 0)));
}

TEST(CheckHostsReport, LogLinesAndReportOfOneCycle)
{
    // The report ends with an empty line after a lost block, and has no trailer when only hosts
    // appeared. The code-page case shows that the byte \xE9, which is not valid text, is written
    // as the four characters "\xE9". A name that really contains a backslash has it written as
    // "\x5C", so the names "caf\xE9" and the byte form stay apart. An unchanged list gives no
    // lines and no report at all, not an empty report.
    const std::vector<ReportCase> cases = {
        {"lost and appeared: lost block first, an empty line between",
         {{"hostA", HostState::Up, false},
          {"hostB", HostState::Down, true},
          {"hostC", HostState::Up, false}},
         {"9:05:07. en:LoseHost hostA - en:CauseNoAnswer", "9:05:07. en:AppearHost hostB",
          "9:05:07. en:LoseHost hostC - en:CauseNoAnswer"},
         {"en:LoseHosts\r\n  hostA\r\n  hostC\r\n\r\nen:AppearHosts\r\n  hostB"}},
        {"only lost hosts: the report ends with an empty line",
         {{"hostA", HostState::Up, false}},
         {"9:05:07. en:LoseHost hostA - en:CauseNoAnswer"},
         {"en:LoseHosts\r\n  hostA\r\n\r\n"}},
        {"one target in two entries: each reported",
         {{"hostA", HostState::Down, true}, {"hostA", HostState::Down, true}},
         {"9:05:07. en:AppearHost hostA", "9:05:07. en:AppearHost hostA"},
         {"en:AppearHosts\r\n  hostA\r\n  hostA"}},
        {"names in an old copy's code page: valid text, each its own",
         {{"caf\xE9", HostState::Up, false},
          {"caf\xE8", HostState::Up, false},
          {R"(caf\xE9)", HostState::Down, true}},
         {R"(9:05:07. en:LoseHost caf\xE9 - en:CauseNoAnswer)",
          R"(9:05:07. en:LoseHost caf\xE8 - en:CauseNoAnswer)",
          R"(9:05:07. en:AppearHost caf\x5CxE9)"},
         {"en:LoseHosts\r\n  caf\\xE9\r\n  caf\\xE8\r\n\r\nen:AppearHosts\r\n  caf\\x5CxE9"}},
        {"empty list", {}, {}, {}},
        {"nothing changed",
         {{"hostA", HostState::Up, true}, {"hostB", HostState::Down, false}},
         {},
         {}},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh harness, so no state carries over between cases.
        WorkerHarness h;
        for (const Watched& w : c.hosts) {
            h.Add(w.target, "", w.before);
            if (w.answers) {
                Answering(h, w.target);
            }
        }
        h.RunCycle();
        EXPECT_EQ(h.sink.log, c.log);
        EXPECT_EQ(h.sink.reports, c.reports);
    }
}

// Each cycle reports only its own changes, in the language of that moment.
TEST(CheckHostsReport, LaterCyclesStartAfresh)
{
    WorkerHarness h;
    h.Add("hostA", "", HostState::Down);
    Answering(h, "hostA");
    h.RunCycle();
    ASSERT_EQ(h.sink.reports, std::vector<std::string>{"en:AppearHosts\r\n  hostA"});

    // hostA still answers, so nothing changes: no new line and no new report.
    h.RunCycle();
    EXPECT_EQ(h.sink.log.size(), 1U);
    EXPECT_EQ(h.sink.reports.size(), 1U);

    // The language is read at lookup time, so this cycle's texts come out in "de".
    h.language = "de";
    Silent(h, "hostA");
    h.RunCycle();
    EXPECT_EQ(h.sink.log.back(), "9:05:07. de:LoseHost hostA - de:CauseNoAnswer");
    EXPECT_EQ(h.sink.reports.back(), "de:LoseHosts\r\n  hostA\r\n\r\n");
}

// An entry gone from the list is passed over and the worker stays usable.
// One after another, it is not even probed.
TEST(CheckHostsReport, EntryThatVanishesIsSkipped)
{
    WorkerHarness h;
    h.worker.SetParallelLimit(1);
    h.Add("hostA", "", HostState::Down);
    h.Add("hostB", "", HostState::Down);
    Answering(h, "hostA");
    Answering(h, "hostB");
    // The hook clears the list while hostA's change is being handed over. With a limit of 1,
    // hostB's probe has not started yet, so only "echo hostA" is ever called.
    h.sink.onLogLine = [&h] { h.hosts.Clear(); };
    h.RunCycle();
    EXPECT_EQ(h.sink.log, std::vector<std::string>{"9:05:07. en:AppearHost hostA"});
    EXPECT_EQ(h.sink.reports, std::vector<std::string>{"en:AppearHosts\r\n  hostA"});
    EXPECT_EQ(h.prober.Calls(), std::vector<std::string>{"echo hostA"});

    h.sink.onLogLine = nullptr;
    // The cleared list is filled again and works as before.
    h.Add("hostC", "", HostState::Down);
    Answering(h, "hostC");
    h.RunCycle();
    EXPECT_EQ(h.sink.log.back(), "9:05:07. en:AppearHost hostC");
}

// A lost host's line ends with why, in the language of the moment, the
// reporter put in; an appeared one's with how long it was away, by the
// worker's clock, unless nobody saw it go. The report keeps the targets
// alone.
TEST(CheckHostsReport, LogLinesTellWhyAHostWentAndHowLongItWasAway)
{
    using namespace std::chrono_literals;
    WorkerHarness h;
    // The %1 placeholders take the reporting address, the proxy's status and the length of time
    // down.
    h.texts = {{"CauseUnreachable", "unreachable, reported by %1"},
               {"CauseProxy", "the proxy answered %1"},
               {"DownFor", "down for %1"},
               {"UnitMinutes", "min"},
               {"UnitSeconds", "s"}};
    h.Add("192.0.2.7", "", HostState::Down);
    h.Add("http://web/", "proxy:3128", HostState::Up);
    h.prober.Script("192.0.2.7",
                    FakeProber::InTurn({
                        FakeProber::Echo(ReplyFrom(ReplyKind::EchoReply, "192.0.2.7", 64)),
                        FakeProber::Echo(ReplyFrom(ReplyKind::Unreachable, "10.0.0.1", 250)),
                        FakeProber::Echo(ReplyFrom(ReplyKind::Unreachable, "10.0.0.1", 250)),
                        FakeProber::Echo(ReplyFrom(ReplyKind::EchoReply, "192.0.2.7", 64)),
                    }));
    // The proxy's host is lost at 0 s with 502 and is back in cycle 3 at 40 s + 3 min 12 s, so it
    // was down 3 min 52 s.
    h.prober.Script("proxy",
                    FakeProber::InTurn({FakeProber::ProxyStatus(502), FakeProber::ProxyStatus(502),
                                        FakeProber::ProxyStatus(200)}));

    h.RunCycle();
    h.now += 40s;
    h.RunCycle();
    h.now += 3min + 12s;
    h.RunCycle();
    h.now += 10min;
    h.RunCycle();

    EXPECT_EQ(h.sink.log,
              (std::vector<std::string>{
                  "9:05:07. en:AppearHost 192.0.2.7",
                  "9:05:07. en:LoseHost http://web/ - en:the proxy answered 502",
                  "9:05:07. en:LoseHost 192.0.2.7 - en:unreachable, reported by 10.0.0.1",
                  "9:05:07. en:AppearHost http://web/ - en:down for 3 en:min 52 en:s",
                  "9:05:07. en:AppearHost 192.0.2.7 - en:down for 13 en:min 12 en:s",
              }));
    // The report lists the target alone, with neither cause nor length.
    EXPECT_EQ(h.sink.reports.back(), "en:AppearHosts\r\n  192.0.2.7");
}

// Stopping forgets when the hosts went: the next appearance has no length.
TEST(CheckHostsReport, AllDownForgetsWhenHostsWent)
{
    using namespace std::chrono_literals;
    WorkerHarness h;
    h.Add("hostA", "", HostState::Up);
    Silent(h, "hostA");
    h.RunCycle();
    // hostA went down in the first cycle. SetAllDown clears when it went, so its appearance a
    // minute later carries no length.
    h.hosts.SetAllDown();
    Answering(h, "hostA");
    h.now += 1min;
    h.RunCycle();
    EXPECT_EQ(h.sink.log.back(), "9:05:07. en:AppearHost hostA");
}

} // namespace
} // namespace pelmora::test
