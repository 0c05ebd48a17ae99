// pelmora-check run as a separate process inside the test's private network,
// against peers of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/fake_proxy.h"
#include "support/legacy_code_page.h"
#include "support/private_network.h"
#include "support/tcp_listener.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::RunChild;
using test::TempDir;
using test::WriteFile;

// The path to the program under test comes from the build as a macro. The ICMP test also expects
// this same path inside the setcap hint.
const std::string kProgram = PELMORA_CHECK_PROGRAM;

// Log lines start with the time of day (up to the first ". ", in the
// locale's form: "14:03:09", "02:03:09 PM"); the rest is compared exactly.
std::string WithoutTimes(const std::string& output)
{
    std::string result;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        // The end index includes the newline, so every line is copied back with its own line
        // break. A last line without a newline ends at the end of the output.
        end = end == std::string::npos ? output.size() : end + 1;
        std::string line = output.substr(start, end - start);
        const std::size_t stop = line.find(". ");
        if (stop != std::string::npos && line.find_first_not_of("0123456789: APM") == stop) {
            line = "T" + line.substr(stop);
        }
        result += line;
        start = end;
    }
    return result;
}

// Each test runs the program inside the private network that the base fixture sets up, with its
// own temporary directory.
class CheckCli : public test::PrivateNetworkTest {
protected:
    std::string Config(const std::string& hosts)
    {
        const auto file = dir_ / "Pelmora.ini";
        // The host lines go straight in front of the next section header, so each line passed in
        // must end with its own newline.
        WriteFile(file, "[HostList]\n" + hosts + "[CheckParams]\nCheckPeriod=0\n");
        return file.string();
    }

    // Holds the settings file and every output file that a test writes or reads back.
    TempDir dir_;
};

TEST_F(CheckCli, OneCycleReportsWhatAnswersAndExitsOneWhenAnyHostIsDown)
{
    // Entry 2 points at this listener and is expected to come up.
    test::TcpListener web;
    const int closedPort = 1; // nothing listens there in a fresh network
    // Entry 4 is checked through this proxy, which answers 200 and then closes; the entry is
    // expected up.
    test::FakeProxy goodProxy({"HTTP/1.1 200 OK\r\n\r\n", test::ProxyBehaviour::Then::Close});
    // Entry 5 names the same target as entry 4, but its proxy answers 502. Only the proxy tells
    // the two entries apart, and only entry 4 appears in the log.
    test::FakeProxy badProxy(
        {"HTTP/1.1 502 Bad Gateway\r\n\r\n", test::ProxyBehaviour::Then::Close});
    const std::string web80 = "http://127.0.0.1:" + std::to_string(web.Port()) + "/status";
    const std::string config = Config("Item0=127.0.0.1\n"
                                      "Item1=//LocalHost\n"
                                      "Item2=" +
                                      web80 +
                                      "\n"
                                      "Item3=http://127.0.0.1:" +
                                      std::to_string(closedPort) +
                                      "/\n"
                                      "Item4=http://web.example/ 127.0.0.1:" +
                                      std::to_string(goodProxy.Port()) +
                                      "\n"
                                      "Item5=http://web.example/ 127.0.0.1:" +
                                      std::to_string(badProxy.Port()) +
                                      "\n"
                                      "Item6=192.0.2.2\n"
                                      "Item7=127.0.0.1\n");

    // With --language Missing, the expected log is made of bare message keys such as AppearHost.
    const auto result = RunChild({kProgram, "--config", config, "--language", "Missing"});
    EXPECT_EQ(result.status, 1) << result.err;
    // Only the entries that answer are listed, in settings order: 0, 1, 2, 4 and 7. Entry 7
    // repeats entry 0's address and is still listed as an entry of its own. A summary block
    // follows, with two-space indented names and a closing empty line. Entries 3, 5 and 6 are
    // absent, and because hosts are down the exit status is 1.
    EXPECT_EQ(WithoutTimes(result.out), "T. AppearHost 127.0.0.1\n"
                                        "T. AppearHost //LocalHost\n"
                                        "T. AppearHost " +
                                            web80 +
                                            "\n"
                                            "T. AppearHost http://web.example/\n"
                                            "T. AppearHost 127.0.0.1\n"
                                            "AppearHosts\n"
                                            "  127.0.0.1\n"
                                            "  //LocalHost\n"
                                            "  " +
                                            web80 +
                                            "\n"
                                            "  http://web.example/\n"
                                            "  127.0.0.1\n"
                                            "\n");
    // Without --verbose, nothing goes to standard error.
    EXPECT_EQ(result.err, "");
}

TEST_F(CheckCli, WithoutAnyIcmpPermissionTheHintComesOnceOnStandardError)
{
    // No CAP_NET_RAW for the raw socket, and no group may open a ping socket.
    test::SetNetSysctl("ipv4/ping_group_range", "1 0");
    const std::string config = Config("Item0=127.0.0.1\nItem1=192.0.2.2\n");
    // setpriv removes net_raw from both the bounding set and the inheritable set, so the child
    // cannot gain CAP_NET_RAW. Two cycles over two hosts give four failed probes, which must still
    // produce just one hint.
    const auto result = RunChild({"/usr/bin/setpriv", "--bounding-set", "-net_raw", "--inh-caps",
                                  "-net_raw", kProgram, "--config", config, "--cycles", "2",
                                  "--interval", "0", "--verbose", "--language", "English"});
    EXPECT_EQ(result.status, 1) << result.err;
    const std::string hint = "ICMP checks are not permitted for this user";
    const std::size_t first = result.err.find(hint);
    ASSERT_NE(first, std::string::npos) << result.err;
    // The search restarts one character after the first hint, so any second copy anywhere later
    // would be found.
    EXPECT_EQ(result.err.find(hint, first + 1), std::string::npos) << "said twice";
    // The hint gives both ways out: the setcap command with the program's own path, and the sysctl
    // that opens ping sockets.
    EXPECT_NE(result.err.find("sudo setcap cap_net_raw+p " + kProgram), std::string::npos);
    EXPECT_NE(result.err.find("net.ipv4.ping_group_range"), std::string::npos);
    // Each probe keeps its own text.
    EXPECT_NE(result.err.find("127.0.0.1: down (Cannot allocate socket.)"), std::string::npos)
        << result.err;
    // No host came up, so no arrival and no summary are printed to standard output.
    EXPECT_EQ(result.out, "");
}

TEST_F(CheckCli, HostsThatStayUpAreReportedOnceAndExitIsZero)
{
    // Both entries answer on loopback.
    const std::string config = Config("Item0=127.0.0.1\nItem1=localhost\n");
    // --interval 0 runs the three cycles back to back.
    const auto result = RunChild({kProgram, "--config", config, "--cycles", "3", "--interval", "0",
                                  "--language", "Missing"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Only a change is logged. A host that stays up in cycles 2 and 3 adds no lines, and the
    // summary appears once.
    EXPECT_EQ(WithoutTimes(result.out), "T. AppearHost 127.0.0.1\n"
                                        "T. AppearHost localhost\n"
                                        "AppearHosts\n"
                                        "  127.0.0.1\n"
                                        "  localhost\n"
                                        "\n");
}

TEST_F(CheckCli, VerboseTellsEachProbeOutcomeAndQuietPrintsNothing)
{
    // Three outcomes are covered: an answer, a refused connection on a port nothing listens on,
    // and a name under .invalid, which never resolves.
    const std::string config =
        Config("Item0=127.0.0.1\nItem1=http://127.0.0.1:1/\nItem2=no-such-host.invalid\n");
    // The run uses one cycle, and with no --language the texts are compared in English.
    const auto verbose = RunChild({kProgram, "--config", config, "--verbose"});
    EXPECT_EQ(verbose.status, 1);
    // The answer's round trip follows its text; a failure has none.
    EXPECT_TRUE(std::regex_search(
        verbose.err,
        std::regex(
            R"(\nIP 127\.0\.0\.1: up \(Echo reply from 127\.0\.0\.1, TTL 64\) \d+\.\d\d ms\n)")))
        << verbose.err;
    // The expected text includes the two spaces between the error number and its message.
    EXPECT_NE(
        verbose.err.find("http://127.0.0.1:1/: down (Socket Error # 10061  Connection refused.)\n"),
        std::string::npos)
        << verbose.err;
    EXPECT_NE(
        verbose.err.find("no-such-host.invalid: down (Socket Error # 11001  Host not found.)\n"),
        std::string::npos)
        << verbose.err;

    // With no ParallelChecks in the settings file, the verbose header reports 1000 as the number
    // of hosts checked at a time.
    EXPECT_TRUE(verbose.err.starts_with("hosts checked at the same time: 1000\n")) << verbose.err;

    const auto quiet = RunChild({kProgram, "--config", config, "--quiet"});
    EXPECT_EQ(quiet.status, 1);
    // --quiet silences both streams, but the exit status still reports the down hosts.
    EXPECT_EQ(quiet.out + quiet.err, "");
}

TEST_F(CheckCli, ParallelOptionOverridesTheSettingsFile)
{
    const auto file = dir_ / "Pelmora.ini";
    // The settings file asks for 7 parallel checks; the options below must win over it.
    WriteFile(file, "[HostList]\nItem0=127.0.0.1\n[CheckParams]\nParallelChecks=7\n");
    // Three runs are made: no option keeps the file's 7, "--parallel 1" gives 1, and the joined
    // form "--parallel=100000" gives 100000. That is the largest value accepted, since 100001
    // exits with status 2 in the bad-options test.
    for (const auto& [extra, expected] : {std::pair<std::vector<std::string>, std::string>{{}, "7"},
                                          {{"--parallel", "1"}, "1"},
                                          {{"--parallel=100000"}, "100000"}}) {
        std::vector<std::string> argv{kProgram, "--config", file.string(), "--verbose"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        const auto result = RunChild(argv);
        // The only host is loopback, which answers, so every run exits 0.
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(result.err.starts_with("hosts checked at the same time: " + expected + "\n"))
            << result.err;
    }
}

TEST_F(CheckCli, ListShowsTheHostListAsTheWorkerSeesIt)
{
    // C++ escapes are in play here: "\\\\pc1" writes two backslashes into the file.
    const std::string config = Config("Item0=10.0.0.1\n"
                                      "Item1=\\\\pc1\n"
                                      "Item2=HTTP://Server:8080/x proxy.example:3128\n"
                                      "Item3=http://a/ proxy:bad\n"
                                      "Item4=10.0.0.2 p:1\n"
                                      "Item5=https://[2001:db8::7]/ [2001:db8::1]:3128\n");
    const auto result = RunChild({kProgram, "--config", config, "--list"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "IP\t10.0.0.1\t10.0.0.1\t-\n"
                          "LAN\t\\\\pc1\tpc1\t-\n"
                          "HTTP\tHTTP://Server:8080/x\tServer:8080\tproxy.example:3128\n"
                          "HTTP\thttp://a/\ta:80\t(invalid port, checked directly) proxy:bad\n"
                          "IP\t10.0.0.2\t10.0.0.2\t(ignored) p:1\n"
                          "HTTP\thttps://[2001:db8::7]/\t[2001:db8::7]:443\t[2001:db8::1]:3128\n");
}

TEST_F(CheckCli, BadOptionsAndUnreadableConfigExitTwo)
{
    // Each of these must exit 2: a zero or non-numeric cycle count, a negative interval, a
    // parallel count of 0 or 100001, an unknown option, --config without a value, --quiet together
    // with --verbose, a settings file that does not exist, and a directory given as the settings
    // file.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--cycles", "0"},
                                                 {"--cycles", "x"},
                                                 {"--interval", "-5"},
                                                 {"--parallel", "0"},
                                                 {"--parallel", "100001"},
                                                 {"--frobnicate"},
                                                 {"--config"},
                                                 {"--quiet", "--verbose"},
                                                 {"--config", (dir_ / "missing.ini").string()},
                                                 {"--config", dir_.Path().string()}}) {
        std::vector<std::string> argv{kProgram};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto result = RunChild(argv);
        EXPECT_EQ(result.status, 2) << args.front();
        // Every error message carries the program-name prefix on standard error, and standard
        // output stays empty.
        EXPECT_NE(result.err.find("pelmora-check: "), std::string::npos) << args.front();
        EXPECT_EQ(result.out, "") << args.front();
    }
    // --help exits 0 and prints the option synopsis to standard output.
    const auto help = RunChild({kProgram, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--interval MS"), std::string::npos);
    EXPECT_NE(help.out.find("--parallel N"), std::string::npos);
}

// What the machine-readable formats give is read back with real parsers:
// Python's json module and promtool, the Prometheus project's own checker.
TEST_F(CheckCli, JsonAndOpenMetricsPassTheirParsersAndOutputReplacesTheFile)
{
    // The tests below expect no answer from kSilentAddress.
    test::AddSilentTestNetAddress();
    const std::string config =
        Config("Item0=127.0.0.1\nItem1=" + std::string(test::kSilentAddress) + " proxy:1\n");
    // JSON output writes one object per cycle, one per line, so two cycles give two lines.
    const auto json = RunChild(
        {kProgram, "--config", config, "--format", "json", "--cycles", "2", "--interval", "0"});
    EXPECT_EQ(json.status, 1) << json.err;
    EXPECT_EQ(json.err, "");
    const auto lines = dir_ / "cycles.json";
    WriteFile(lines, json.out);
    const auto parsed = RunChild(
        {"/usr/bin/python3", "-c",
         "import json, sys\n"
         "for line in open(sys.argv[1]):\n"
         "    cycle = json.loads(line)\n"
         "    assert cycle['time'].endswith('Z'), cycle['time']\n"
         "    for h in cycle['hosts']:\n"
         "        print(h['target'], h['kind'], h['proxy'] or '-', h['state'], h['changed'],\n"
         "              type(h['rtt_ms']).__name__, h['cause'])\n",
         lines.string()});
    EXPECT_EQ(parsed.status, 0) << parsed.err << json.out;
    // changed is True only when loopback first comes up in cycle 1. A host that is down from the
    // start is never marked changed. rtt_ms is a float when a host is up and null when it is down,
    // and then the cause names the failure.
    EXPECT_EQ(parsed.out, "127.0.0.1 IP - up True float None\n"
                          "192.0.2.2 IP proxy:1 down False NoneType CauseNoAnswer\n"
                          "127.0.0.1 IP - up False float None\n"
                          "192.0.2.2 IP proxy:1 down False NoneType CauseNoAnswer\n");

    // The assertion stops the test here if promtool is absent, instead of failing later on a
    // missing binary.
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/promtool")) << "tools/install-deps installs it";
    const auto metrics = dir_ / "pelmora.prom";
    // The stale line shows whether --output replaces the file's contents.
    WriteFile(metrics, "stale\n");
    const auto written = RunChild(
        {kProgram, "--config", config, "--format=openmetrics", "--output", metrics.string()});
    EXPECT_EQ(written.status, 1) << written.err;
    // When writing to a file, the program prints nothing on either stream, even with hosts down.
    EXPECT_EQ(written.out + written.err, "");
    const std::string exposition = test::ReadFile(metrics);
    // The up series is 1 for a host that answered and 0 for one that did not. A direct check
    // carries an empty proxy label.
    EXPECT_NE(exposition.find("\npelmora_host_up{target=\"127.0.0.1\",kind=\"IP\",proxy=\"\"} 1\n"),
              std::string::npos)
        << exposition;
    EXPECT_NE(exposition.find(
                  "\npelmora_host_up{target=\"192.0.2.2\",kind=\"IP\",proxy=\"proxy:1\"} 0\n"),
              std::string::npos)
        << exposition;
    EXPECT_NE(
        exposition.find("\npelmora_host_rtt_seconds{target=\"127.0.0.1\",kind=\"IP\",proxy=\"\"} "),
        std::string::npos);
    // A host that is down gets no round-trip series at all.
    EXPECT_EQ(exposition.find("pelmora_host_rtt_seconds{target=\"192.0.2.2\""), std::string::npos);
    // The path is passed to sh as $0, so it needs no quoting inside the command, and promtool
    // reads the exposition from standard input.
    const auto checked =
        RunChild({"/bin/sh", "-c", "/usr/bin/promtool check metrics < \"$0\"", metrics.string()});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err << exposition;

    // A file in a directory that does not exist cannot be written, which exits 2 with a message.
    const auto unwritable = RunChild({kProgram, "--config", config, "--format=json", "--output",
                                      (dir_ / "missing" / "p.json").string()});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("pelmora-check: cannot write "), std::string::npos)
        << unwritable.err;
}

// A settings file an older Windows copy wrote in its ANSI code page
// (Windows-1252 here): every format gives its names as that code page reads
// them, valid UTF-8 to its reader; names that differ in one such byte stay
// two, and only entries that read alike share a series. The last entry was
// added in UTF-8 since: it reads as the same name as the first.
TEST_F(CheckCli, ALegacySettingsFileComesOutAsValidTextAndItsNamesStayApart)
{
    const test::LegacyCodePage western(1252);
    // Without the chosen code page, the expectations below would not hold, so the test stops here.
    ASSERT_TRUE(western.Chosen());
    test::TcpListener web;
    const std::string base = "http://127.0.0.1:" + std::to_string(web.Port()) + "/caf";
    // Entries 0 and 2 end in the same single byte, and entry 1 ends one byte away from them. Entry
    // 3 ends in the two-byte UTF-8 form that, as eAcute shows, reads the same as entries 0 and 2.
    const std::string config = Config("Item0=" + base + "\xE9\nItem1=" + base +
                                      "\xE8\nItem2=" + base + "\xE9\nItem3=" + base + "\xC3\xA9\n");
    const std::string eAcute = base + "\xC3\xA9";
    const std::string eGrave = base + "\xC3\xA8";

    const auto log = RunChild({kProgram, "--config", config, "--language", "Missing"});
    EXPECT_EQ(log.status, 0) << log.err;
    // The log shows all four entries as UTF-8. Entries 0, 2 and 3 come out identical, and entry 1
    // stays distinct.
    EXPECT_EQ(WithoutTimes(log.out), "T. AppearHost " + eAcute + "\nT. AppearHost " + eGrave +
                                         "\nT. AppearHost " + eAcute + "\nT. AppearHost " + eAcute +
                                         "\nAppearHosts\n  " + eAcute + "\n  " + eGrave + "\n  " +
                                         eAcute + "\n  " + eAcute + "\n\n");

    const auto json = RunChild({kProgram, "--config", config, "--format", "json"});
    EXPECT_EQ(json.status, 0) << json.err;
    const auto lines = dir_ / "cycle.json";
    WriteFile(lines, json.out);
    // ascii() prints any non-ASCII character as an escape, so the comparison does not depend on
    // the terminal's encoding. Reading the file as UTF-8 also proves the output is valid UTF-8.
    const auto parsed = RunChild({"/usr/bin/python3", "-c",
                                  "import json, sys\n"
                                  "for line in open(sys.argv[1], encoding='utf-8'):\n"
                                  "    for h in json.loads(line)['hosts']:\n"
                                  "        print(h['entry'], ascii(h['target']))\n",
                                  lines.string()});
    EXPECT_EQ(parsed.status, 0) << parsed.err << json.out;
    // Entries 0, 2 and 3 carry the same escaped code point, and entry 1 carries a different one.
    EXPECT_EQ(parsed.out, "0 '" + base + "\\xe9'\n1 '" + base + "\\xe8'\n2 '" + base +
                              "\\xe9'\n3 '" + base + "\\xe9'\n");

    const auto metrics = dir_ / "pelmora.prom";
    const auto written = RunChild(
        {kProgram, "--config", config, "--format=openmetrics", "--output", metrics.string()});
    EXPECT_EQ(written.status, 0) << written.err;
    const auto checked =
        RunChild({"/bin/sh", "-c", "/usr/bin/promtool check metrics < \"$0\"", metrics.string()});
    const std::string exposition = test::ReadFile(metrics);
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err << exposition;
    std::string series;
    // The search starts after the newline, so only whole up-series lines are collected. Each
    // substring starts one past that newline and runs through the line's own newline, since its
    // length is the distance from the newline found to the next one.
    for (std::size_t at = exposition.find("\npelmora_host_up{"); at != std::string::npos;
         at = exposition.find("\npelmora_host_up{", at + 1)) {
        series += exposition.substr(at + 1, exposition.find('\n', at + 1) - at);
    }
    const std::string labels = R"(",kind="HTTP",proxy=""} 1)";
    // Entries that read alike share one series, so the four entries give only two lines: one for
    // the three alike entries and one for entry 1.
    EXPECT_EQ(series, "pelmora_host_up{target=\"" + eAcute + labels + "\n" +
                          "pelmora_host_up{target=\"" + eGrave + labels + "\n");
}

TEST_F(CheckCli, InterruptStopsAtOnceInTheMiddleOfASlowProbe)
{
    test::AddSilentTestNetAddress();
    // An HTTP probe to the silent address leaves the check waiting on its connect.
    const std::string config = Config("Item0=http://192.0.2.2/\n");
    test::ChildProcess child({kProgram, "--config", config});
    // The 300 ms pause lets the probe start before the signal arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto interrupted = std::chrono::steady_clock::now();
    child.Signal(SIGINT);
    // The wait is capped at 10000, so a child that never stops cannot hang the test.
    const int status = child.Wait(10000);
    const auto took = std::chrono::steady_clock::now() - interrupted;
    // 130 is 128 plus SIGINT's signal number, 2, which is the usual status for a process ended by
    // an interrupt.
    EXPECT_EQ(status, 130);
    // The connect alone would take 3 s.
    EXPECT_LT(took, std::chrono::milliseconds(1500));
}

} // namespace
} // namespace pelmora
