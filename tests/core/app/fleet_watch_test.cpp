// A fleet's watch end to end inside the test's private network: pelmora-check
// run without end writes its OpenMetrics file, Debian's node_exporter serves
// it through its textfile collector, and a Prometheus server scrapes that
// and evaluates the shipped alert rules. The host list holds what a wrong
// escape or a repeated series would make node_exporter refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/fake_proxy.h"
#include "support/private_network.h"
#include "support/source_dir.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using test::ChildProcess;
using test::RunChild;
using test::TempDir;
using test::WriteFile;

const std::string kProgram = PELMORA_CHECK_PROGRAM;
const std::string kNodeExporter = "/usr/bin/prometheus-node-exporter";
const std::string kPrometheus = "/usr/bin/prometheus";
// A fresh network namespace: the usual ports are free.
const std::string kExporter = "127.0.0.1:9100";
const std::string kServer = "http://127.0.0.1:9090";

// A server started by the test dies with it, even when the test is killed.
std::vector<std::string> DyingWithTheTest(std::vector<std::string> argv)
{
    argv.insert(argv.begin(), {"/usr/bin/setpriv", "--pdeathsig", "KILL", "--"});
    return argv;
}

std::string Encoded(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '_' || c == '-' || c == '.') {
            result += c;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned>(byte));
            result += escape;
        }
    }
    return result;
}

// The body of a GET (or, with label names, one line per series of a
// Prometheus API answer); empty when nothing answered.
std::string Get(const std::string& url, const std::vector<std::string>& labels = {})
{
    std::vector<std::string> argv{"/usr/bin/python3",
                                  (test::kSourceDir / "tests/core/app/fleet_get.py").string(), url};
    argv.insert(argv.end(), labels.begin(), labels.end());
    const auto result = RunChild(argv, 5000);
    return result.status == 0 ? result.out : "";
}

std::string Query(const std::string& expression, const std::vector<std::string>& labels)
{
    return Get(kServer + "/api/v1/query?query=" + Encoded(expression), labels);
}

// Polls until `done` holds or waitMs has passed; says whether it held.
bool WaitFor(const std::function<bool()>& done, int waitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string SortedLines(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

class FleetWatch : public test::PrivateNetworkTest {
protected:
    TempDir dir_;
};

TEST_F(FleetWatch, EveryDistinctEntryIsOneSeriesThroughNodeExporterAndPrometheus)
{
    for (const std::string& tool : {kNodeExporter, kPrometheus}) {
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool << ": tools/install-deps installs it";
    }
    test::FakeProxy goodProxy({"HTTP/1.1 200 OK\r\n\r\n", test::ProxyBehaviour::Then::Close});
    test::FakeProxy badProxy(
        {"HTTP/1.1 502 Bad Gateway\r\n\r\n", test::ProxyBehaviour::Then::Close});
    const std::string good = "127.0.0.1:" + std::to_string(goodProxy.Port());
    const std::string bad = "127.0.0.1:" + std::to_string(badProxy.Port());
    // Written as raw bytes: 0xE9 is 'é' in Windows-1252, the way an older
    // Windows copy saved it.
    const auto config = dir_ / "Pelmora.ini";
    WriteFile(config, "[HostList]\n"
                      "Item0=127.0.0.1\n"
                      "Item1=127.0.0.1\n"
                      "Item2=http://web.example/ " +
                          good +
                          "\n"
                          "Item3=http://web.example/ " +
                          bad +
                          "\n"
                          "Item4=http://127.0.0.1:1/say\"hi\"\n"
                          "Item5=\\\\localhost\n"
                          "Item6=caf\xe9.local\n"
                          "Item7=b\u00fccher.example\n"
                          "[CheckParams]\nCheckPeriod=0\n");

    // Every line of the JSON format is JSON that Python reads as UTF-8.
    const auto json = RunChild({kProgram, "--config", config.string(), "--format", "json",
                                "--cycles", "2", "--interval", "0"});
    EXPECT_EQ(json.status, 1) << json.err;
    WriteFile(dir_ / "cycles.json", json.out);
    const auto parsed =
        RunChild({"/usr/bin/python3", "-c",
                  "import json, sys\n"
                  "for line in open(sys.argv[1], encoding='utf-8'):\n"
                  "    hosts = json.loads(line)['hosts']\n"
                  "    assert [h['entry'] for h in hosts] == list(range(8)), hosts\n"
                  "    print('|'.join(h['target'] for h in hosts))\n",
                  (dir_ / "cycles.json").string()});
    const std::string targets =
        "127.0.0.1|127.0.0.1|http://web.example/|http://web.example/|http://127.0.0.1:1/say\"hi\"|"
        "\\\\localhost|caf\u00e9.local|b\u00fccher.example\n";
    EXPECT_EQ(parsed.status, 0) << parsed.err << json.out;
    EXPECT_EQ(parsed.out, targets + targets);

    const auto textfiles = dir_ / "textfile";
    std::filesystem::create_directory(textfiles);
    const auto metrics = textfiles / "pelmora.prom";
    ChildProcess checker({kProgram, "--config", config.string(), "--format", "openmetrics",
                          "--output", metrics.string(), "--forever", "--interval", "200"});
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(metrics); }, 10000))
        << "no file from pelmora-check";

    ChildProcess exporter(
        DyingWithTheTest({kNodeExporter, "--collector.disable-defaults", "--collector.textfile",
                          "--collector.textfile.directory=" + textfiles.string(),
                          "--web.listen-address=" + kExporter, "--log.level=warn"}));
    WriteFile(dir_ / "prometheus.yml",
              "global:\n"
              "  scrape_interval: 1s\n"
              "  evaluation_interval: 1s\n"
              "rule_files:\n"
              "  - " +
                  (test::kSourceDir / "packaging/prometheus/pelmora-alerts.yml").string() +
                  "\n"
                  "scrape_configs:\n"
                  "  - job_name: node\n"
                  "    static_configs:\n"
                  "      - targets: ['" +
                  kExporter + "']\n");
    ChildProcess server(
        DyingWithTheTest({kPrometheus, "--config.file=" + (dir_ / "prometheus.yml").string(),
                          "--storage.tsdb.path=" + (dir_ / "data").string(),
                          "--web.listen-address=127.0.0.1:9090", "--log.level=warn"}));

    // node_exporter reads the file as it is now, several cycles in.
    std::string exposed;
    ASSERT_TRUE(WaitFor(
        [&] {
            exposed = Get("http://" + kExporter + "/metrics");
            return !exposed.empty();
        },
        10000))
        << "node_exporter does not answer: " << exporter.Err();
    std::string textfileLines;
    for (std::size_t start = 0, end = 0; start < exposed.size(); start = end + 1) {
        end = std::min(exposed.find('\n', start), exposed.size());
        if (exposed.compare(start, 13, "node_textfile") == 0) {
            textfileLines += exposed.substr(start, end - start + 1);
        }
    }
    EXPECT_NE(textfileLines.find("node_textfile_scrape_error 0\n"), std::string::npos)
        << textfileLines;

    // Three scrapes at least, so that a label that changed from one cycle to
    // the next would show as a series of its own.
    ASSERT_TRUE(
        WaitFor([] { return !Query("count_over_time(up[1m]) >= 3", {"job"}).empty(); }, 20000))
        << "Prometheus has not scraped three times: " << server.Err();
    EXPECT_EQ(Query("max_over_time(node_textfile_scrape_error[1m]) == 0", {"job"}), "node\n")
        << "a scrape found the file unreadable";

    EXPECT_EQ(Get(kServer + "/api/v1/series?" + Encoded("match[]") + "=pelmora_host_up",
                  {"target", "kind", "proxy"}),
              SortedLines({"127.0.0.1\tIP\t", "http://web.example/\tHTTP\t" + good,
                           "http://web.example/\tHTTP\t" + bad,
                           "http://127.0.0.1:1/say\"hi\"\tHTTP\t", "\\\\localhost\tLAN\t",
                           "caf\u00e9.local\tIP\t", "b\u00fccher.example\tIP\t"}));

    // The shipped rule picks out the hosts that are down, pending for its
    // five minutes.
    const std::string down = SortedLines(
        {"pending\thttp://web.example/\t" + bad, "pending\thttp://127.0.0.1:1/say\"hi\"\t",
         "pending\tcaf\u00e9.local\t", "pending\tb\u00fccher.example\t"});
    std::string alerts;
    WaitFor(
        [&] {
            alerts =
                Query("ALERTS{alertname=\"PelmoraHostDown\"}", {"alertstate", "target", "proxy"});
            return alerts == down;
        },
        10000);
    EXPECT_EQ(alerts, down);

    // --forever runs until a signal stops it, as the service's stop does.
    checker.Signal(SIGTERM);
    EXPECT_EQ(checker.Wait(5000), 130) << checker.Err();
    EXPECT_EQ(checker.Out() + checker.Err(), "");
    server.Signal(SIGTERM);
    exporter.Signal(SIGTERM);
    server.Wait(10000);
    exporter.Wait(5000);
    // A repeated series leaves node_exporter's scrape error at 0: it serves
    // the series once and says so only in its log.
    EXPECT_EQ(exporter.Err().find("level=error"), std::string::npos) << exporter.Err();
}

} // namespace
} // namespace pelmora
