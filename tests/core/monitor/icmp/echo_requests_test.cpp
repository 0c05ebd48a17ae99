#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/monitor/engine/probe_runs.h"
#include "core/monitor/icmp/icmp_packet.h"
#include "core/monitor/net/probe_errors.h"
#include "core/monitor/net/stop_signal.h"
#include "fake_icmp_peer.h"
#include "icmp_datagrams.h"
#include "process_usage.h"
#include "reply_description.h"
#include "support/private_network.h"

namespace pelmora {
namespace {

using Clock = std::chrono::steady_clock;
using test::Bytes;
using test::Describe;

constexpr const char* kFakeHost = "127.0.0.9";
constexpr const char* kRouter = "127.0.0.254";

// Reads ICMP bytes 6 and 7 low byte first, the order in which the engine writes them: wire bytes
// 0xA1, 0x0D give 0x0DA1 = 3489.
std::uint16_t SequenceOf(const Bytes& icmp)
{
    return static_cast<std::uint16_t>(icmp.at(6) | (icmp.at(7) << 8));
}

// Uses the same low-byte-first order as SequenceOf, so it can be compared directly with the low 16
// bits of getpid().
std::uint16_t IdentifierOf(const Bytes& icmp)
{
    return static_cast<std::uint16_t>(icmp.at(4) | (icmp.at(5) << 8));
}

// The echo reply a well-behaved host would send to `request`.
Bytes ReplyTo(const Bytes& request, std::uint8_t ttl)
{
    // The reply copies everything after the 8-byte ICMP header, so the engine sees its own payload
    // echoed back.
    const Bytes icmp = test::IcmpPart(request);
    const Bytes data(icmp.begin() + 8, icmp.end());
    return test::IpDatagram(test::Address(kFakeHost), test::Address("127.0.0.1"), ttl,
                            test::EchoMessage(0, IdentifierOf(icmp), SequenceOf(icmp), data));
}

// A report about `request` sent by a router on its path.
Bytes ReportOn(const Bytes& request, std::uint8_t type, std::uint8_t ttl)
{
    // Code 0 with the whole request datagram handed over for quoting; the source is the router,
    // not the host that was asked.
    return test::IpDatagram(test::Address(kRouter), test::Address("127.0.0.1"), ttl,
                            test::Report(type, 0, request));
}

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The echo probes of the engine: each request over the cycle's one ICMP
// socket, with a sequence number of its own by which its answer is found.
class EchoRequestsTest : public test::PrivateNetworkTest {
protected:
    // One probe that ran to its end; fails the test on a failure.
    TReplyStatus EchoTo(const std::string& host)
    {
        // Runs on the fixture's engine, so successive calls within one test continue its sequence
        // count.
        const ProbeAnswer answer = test::RunProbe(engine, test::EchoJob(host));
        // gtest evaluates the streamed message only when the check fails, so failure is
        // dereferenced only when it holds a value.
        EXPECT_FALSE(answer.failure) << *answer.failure;
        return answer.echo;
    }

    // The kernel's own echo answers stay off so only a fake peer answers.
    static void SilenceTheKernel() { test::SetNetSysctl("ipv4/icmp_echo_ignore_all", "1"); }

    ProbeEngine engine;
};

TEST_F(EchoRequestsTest, LoopbackAnswersUnderEveryNameForIt)
{
    // A single engine serves every name, so the expected sequence rises by one for each probe.
    std::uint16_t sequence = 3489;
    // Upper and mixed case localhost and the zero-padded dotted form must all resolve to
    // 127.0.0.1.
    for (const char* host :
         {"127.0.0.1", "LOCALHOST", "localhost", "LocalHost", "127.000.000.001"}) {
        const ProbeAnswer answer = test::RunProbe(engine, test::EchoJob(host));
        ASSERT_FALSE(answer.failure) << *answer.failure;
        EXPECT_EQ(Describe(answer.echo),
                  "EchoReply from 127.0.0.1, TTL 64, 72 bytes, type 0, sequence " +
                      std::to_string(sequence++))
            << host;
        // Stays below the 1.5 s echo budget.
        EXPECT_LT(answer.echo.RoundTripMs, 1500U) << host;
        // Measured to the microsecond: loopback answers well within a
        // millisecond, but never in no time at all.
        ASSERT_TRUE(answer.roundTrip) << host;
        EXPECT_GT(answer.roundTrip->count(), 0) << host;
        EXPECT_LT(*answer.roundTrip, std::chrono::milliseconds(200)) << host;
    }
}

TEST_F(EchoRequestsTest, RequestCarriesOurNumbersPayloadAndTtl128)
{
    SilenceTheKernel();
    // Replies with TTL 64; the checks are about what the peer received, not about the answer.
    const test::FakeIcmpPeer peer(
        kFakeHost, [](const Bytes& request, const auto& link) { link.Send(ReplyTo(request, 64)); });

    EXPECT_EQ(EchoTo(kFakeHost).SequenceNumber, 3489);
    EXPECT_EQ(EchoTo(kFakeHost).SequenceNumber, 3490);

    const std::vector<Bytes> requests = peer.Requests();
    ASSERT_EQ(requests.size(), 2U);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Bytes& datagram = requests[i];
        // Byte 8 of the IPv4 header is the time-to-live the request left with.
        EXPECT_EQ(datagram[8], 128) << "time-to-live of request " << i;
        const Bytes icmp = test::IcmpPart(datagram);
        ASSERT_EQ(icmp.size(), kEchoRequestSize);
        EXPECT_EQ(icmp[0], 8);
        EXPECT_EQ(icmp[1], 0);
        // Summing a message over its own correct checksum gives 0.
        EXPECT_EQ(InternetChecksum(icmp.data(), icmp.size()), 0) << "request " << i;
        EXPECT_EQ(IdentifierOf(icmp), static_cast<std::uint16_t>(::getpid() & 0xFFFF));
        EXPECT_EQ(SequenceOf(icmp), 3489 + i);
        // Bytes 12 to 19 must be zero and bytes 20 to the end must be 32 bytes of 0x45; with the
        // size check this fixes the whole message after the identifier and sequence.
        EXPECT_EQ(Bytes(icmp.begin() + 12, icmp.begin() + 20), Bytes(8, 0));
        EXPECT_EQ(Bytes(icmp.begin() + 20, icmp.end()), Bytes(32, 0x45));
    }
    // With a 20-byte IPv4 header these are ICMP bytes 6 and 7, so sequence 3489 (0x0DA1) goes out
    // low byte first.
    EXPECT_EQ(requests[0][26], 0xA1);
    EXPECT_EQ(requests[0][27], 0x0D);
}

TEST_F(EchoRequestsTest, FailuresTellWhyAndCostOnlyTheirOwnRequest)
{
    // This private network has no route beyond loopback.
    const std::vector<ProbeAnswer> answers =
        test::RunProbes(engine, {test::EchoJob("no-such-host.invalid"), test::EchoJob("192.0.2.7"),
                                 test::EchoJob("127.0.0.1")});
    // The .invalid name resolves nowhere.
    EXPECT_EQ(answers[0].failure, "Socket Error # 11001\r\nHost not found.");
    // No route leads beyond loopback.
    EXPECT_EQ(answers[1].failure, "Socket Error # 10051\r\nNetwork is unreachable.");
    // The reply still carries 3489, so the two failed jobs used up no sequence number.
    EXPECT_EQ(Describe(answers[2].echo),
              "EchoReply from 127.0.0.1, TTL 64, 72 bytes, type 0, sequence 3489");
}

TEST_F(EchoRequestsTest, SilentHostTimesOutAfterTheReceiveTimeout)
{
    // Adds an address that never answers, so the request runs out its budget.
    test::AddSilentTestNetAddress();
    const Clock::time_point start = Clock::now();

    const ProbeAnswer answer = test::RunProbe(engine, test::EchoJob(test::kSilentAddress));

    const long long elapsed = MillisecondsSince(start);
    EXPECT_EQ(Describe(answer.echo),
              "TimedOut from 0.0.0.0, TTL 0, 0 bytes, type 0, sequence 3489");
    // A timed-out probe still reports a time of at least the budget, while roundTrip stays empty.
    EXPECT_GE(answer.echo.RoundTripMs, 1500U);
    EXPECT_FALSE(answer.roundTrip) << "a request never answered has no round trip";
    EXPECT_GE(elapsed, 1500);
    EXPECT_LT(elapsed, 3000);
}

TEST_F(EchoRequestsTest, ReportsQuotingTheRequestComeFromTheRouter)
{
    SilenceTheKernel();
    struct Case {
        std::uint8_t type;
        const char* expected;
    };
    // Both cases share the fixture engine, so the second report quotes sequence 3490.
    std::uint16_t sequence = 3489;
    for (const Case& c :
         {Case{3, "Unreachable from 127.0.0.254, TTL 250, 100 bytes, type 3, sequence "},
          Case{11, "TtlExpired from 127.0.0.254, TTL 250, 100 bytes, type 11, sequence "}}) {
        const std::uint8_t type = c.type;
        // The peer lives for one loop pass only, so each case gets a fresh responder bound to its
        // own report type.
        const test::FakeIcmpPeer router(kFakeHost, [type](const Bytes& request, const auto& link) {
            link.Send(ReportOn(request, type, 250));
        });
        EXPECT_EQ(Describe(EchoTo(kFakeHost)), c.expected + std::to_string(sequence++));
    }
}

TEST_F(EchoRequestsTest, DatagramsThatAreNotTheAnswerAreSkipped)
{
    SilenceTheKernel();
    const test::FakeIcmpPeer peer(kFakeHost, [](const Bytes& request, const auto& link) {
        const Bytes icmp = test::IcmpPart(request);
        const std::uint16_t id = IdentifierOf(icmp);
        const std::uint16_t sequence = SequenceOf(icmp);
        const in_addr host = test::Address(kFakeHost);
        const in_addr us = test::Address("127.0.0.1");
        const Bytes data(icmp.begin() + 8, icmp.end());
        // Flipping the last payload bit breaks the checksum and nothing else.
        Bytes badChecksum = ReplyTo(request, 4);
        badChecksum.back() ^= 0x01;
        Bytes quotedElsewhere = request;
        const in_addr elsewhere = test::Address("192.0.2.9");
        // Bytes 16 to 19 of the IPv4 header hold the destination, so this report quotes a request
        // that went to 192.0.2.9.
        std::memcpy(&quotedElsewhere[16], &elsewhere.s_addr, 4);
        // Each decoy has a TTL of its own, so an accepted one shows.
        const std::vector<Bytes> decoys = {
            test::IpDatagram(test::Address(kRouter), us, 1, test::IcmpPart(ReplyTo(request, 1))),
            test::IpDatagram(
                host, us, 2,
                test::EchoMessage(0, static_cast<std::uint16_t>(id + 1), sequence, data)),
            test::IpDatagram(
                host, us, 3,
                test::EchoMessage(0, id, static_cast<std::uint16_t>(sequence - 1), data)),
            badChecksum,
            test::IpDatagram(host, us, 5, test::EchoMessage(8, id, sequence, data)),
            test::IpDatagram(host, us, 6, test::IcmpMessage(13, 0, Bytes(16, 0))),
            test::IpDatagram(test::Address(kRouter), us, 7, test::Report(5, 1, request)),
            ReportOn(quotedElsewhere, 3, 8),
            test::IpDatagram(host, us, 9, Bytes{0, 0, 0xFF}),
        };
        for (const Bytes& decoy : decoys) {
            link.Send(decoy);
        }
        // The real reply comes last, so its TTL of 99 in the result shows every decoy was passed
        // over.
        link.Send(ReplyTo(request, 99));
    });

    EXPECT_EQ(Describe(EchoTo(kFakeHost)),
              "EchoReply from 127.0.0.9, TTL 99, 72 bytes, type 0, sequence 3489");
}

// Many requests in flight to one host, answered in reverse order and each
// with a TTL of its own: every answer reaches the request it answers.
TEST_F(EchoRequestsTest, ManyRequestsInFlightEachFindTheirOwnAnswer)
{
    SilenceTheKernel();
    constexpr std::size_t kRequests = 200;
    std::vector<Bytes> caught;
    std::mutex mutex;
    const test::FakeIcmpPeer peer(kFakeHost, [&](const Bytes& request, const auto& link) {
        // The list is shared by every call of the responder and is guarded by the lock.
        const std::lock_guard lock(mutex);
        caught.push_back(request);
        // Nothing is answered until all 200 requests have arrived, so all of them are in flight at
        // the same time.
        if (caught.size() < kRequests) {
            return;
        }
        // Answered newest first, so replies arrive in the reverse order.
        std::for_each(caught.rbegin(), caught.rend(), [&link](const Bytes& held) {
            // sequence % 250 + 1 keeps the TTL between 1 and 250: sequence 3489 gives 239 + 1 =
            // 240.
            const auto ttl = static_cast<std::uint8_t>(SequenceOf(test::IcmpPart(held)) % 250 + 1);
            link.Send(ReplyTo(held, ttl));
        });
    });

    const std::vector<ProbeAnswer> answers =
        test::RunProbes(engine, std::vector<ProbeJob>(kRequests, test::EchoJob(kFakeHost)));

    for (const ProbeAnswer& answer : answers) {
        ASSERT_FALSE(answer.failure) << *answer.failure;
        EXPECT_EQ(answer.echo.Status, ReplyKind::EchoReply);
        // A reply matched to the wrong request would show a TTL that does not fit its sequence.
        EXPECT_EQ(answer.echo.Ttl, answer.echo.SequenceNumber % 250 + 1);
    }
}

// The pace lets 16 requests a millisecond go out, so 6,000 wait in the
// queue for over a third of a second, longer than the short budget here.
// That wait is the engine's, not the host's: every one is answered.
TEST_F(EchoRequestsTest, RequestsHeldInTheQueueKeepTheirWholeBudget)
{
    ProbeEngine quick(ProbeLimits{.echo = std::chrono::milliseconds(200)});

    const std::vector<ProbeAnswer> answers =
        test::RunProbes(quick, std::vector<ProbeJob>(6000, test::EchoJob("127.0.0.1")));

    // An answer counts only when it has no failure and its status is EchoReply; a timeout would
    // fail the count.
    const auto answered = std::count_if(answers.begin(), answers.end(), [](const auto& answer) {
        return !answer.failure && answer.echo.Status == ReplyKind::EchoReply;
    });
    EXPECT_EQ(static_cast<std::size_t>(answered), answers.size());
}

// Every request keeps its own budget (a short one here), however many
// foreign datagrams arrive while many of them wait.
TEST_F(EchoRequestsTest, FloodOfForeignRepliesDoesNotStretchTheWait)
{
    ProbeEngine quick(ProbeLimits{.echo = std::chrono::milliseconds(700)});
    SilenceTheKernel();
    const test::FakeIcmpPeer flooder(kFakeHost, [](const Bytes& request, const auto& link) {
        const Bytes icmp = test::IcmpPart(request);
        const Bytes data(icmp.begin() + 8, icmp.end());
        // Identical to a real reply except that the identifier is one higher, so the engine must
        // reject every copy.
        const Bytes foreign = test::IpDatagram(
            test::Address(kFakeHost), test::Address("127.0.0.1"), 64,
            test::EchoMessage(0, static_cast<std::uint16_t>(IdentifierOf(icmp) + 1),
                              SequenceOf(icmp), data));
        const Clock::time_point start = Clock::now();
        // Floods until the peer is told to stop, with 5 s as an upper limit.
        while (!link.Stopping() && Clock::now() - start < std::chrono::seconds(5)) {
            link.Send(foreign);
        }
    });
    const Clock::time_point start = Clock::now();

    const std::vector<ProbeAnswer> answers =
        test::RunProbes(quick, std::vector<ProbeJob>(100, test::EchoJob(kFakeHost)));

    const long long elapsed = MillisecondsSince(start);
    for (const ProbeAnswer& answer : answers) {
        EXPECT_EQ(test::Told(answer, ProbeKind::Echo).substr(0, 30),
                  "TimedOut from 0.0.0.0, TTL 0, ");
    }
    // The probes must wait out the 700 ms budget but finish before twice that, so the stream of
    // foreign datagrams must not restart any wait.
    EXPECT_GE(elapsed, 700);
    EXPECT_LT(elapsed, 1400);
}

TEST_F(EchoRequestsTest, StopRequestEndsTheWaitOfAThousandRequests)
{
    test::AddSilentTestNetAddress();
    StopSignal stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.Raise();
    });
    const Clock::time_point start = Clock::now();

    const std::vector<ProbeAnswer> answers = test::RunProbes(
        engine, std::vector<ProbeJob>(1000, test::EchoJob(test::kSilentAddress)), stop);

    // Far below the 1.5 s echo budget, so the stop, not a timeout, ended the wait.
    EXPECT_LT(MillisecondsSince(start), 1000);
    stopper.join();
    // The first and last of the thousand both report the stop, not a timeout.
    EXPECT_EQ(answers.front().failure, "still running");
    EXPECT_EQ(answers.back().failure, "still running");
}

TEST_F(EchoRequestsTest, DescriptorsAndThreadsStayFlatOverTenThousandProbes)
{
    const std::size_t descriptors = test::OpenDescriptorCount();
    const std::size_t threads = test::ThreadCount();

    std::size_t answered = 0;
    for (int cycle = 0; cycle < 10; ++cycle) {
        for (const ProbeAnswer& answer :
             test::RunProbes(engine, std::vector<ProbeJob>(1000, test::EchoJob("127.0.0.1")))) {
            // Ten cycles of 1000 requests each; every request must be answered.
            answered += !answer.failure && answer.echo.Status == ReplyKind::EchoReply ? 1U : 0U;
        }
    }

    EXPECT_EQ(answered, 10000U);
    // Any socket or thread left behind by a cycle would raise these counts.
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
    EXPECT_EQ(test::ThreadCount(), threads);
}

} // namespace
} // namespace pelmora
