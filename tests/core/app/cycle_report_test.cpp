/*
 * Checks the cycle report writers and their text helpers. JsonString and MetricsLabelValue escape
 * one text for a JSON string or an OpenMetrics label value, and LossRatioText formats lost probes
 * over sent ones. CycleReportJson writes a whole CycleReport as one JSON line, and
 * CycleReportMetrics writes it as metric families in a fixed order ending with the cycle's
 * timestamp. Sample builds the three-host report that both whole-output tests compare against.
 * Bytes that are not UTF-8 become an uppercase \xHH escape whose backslash the target format then
 * escapes, so both outputs stay valid UTF-8 and different inputs keep different texts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/app/cycle_report_json.h"
#include "core/app/cycle_report_metrics.h"
#include "core/base/utf8.h"

namespace pelmora {
namespace {

using std::chrono::microseconds;

TEST(CycleReport, JsonStringEscapesQuotesBackslashesAndControlCharacters)
{
    const struct {
        std::string text;
        const char* json;
    } cases[] = {
        {"", R"("")"},
        {"plain host", R"("plain host")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(\\pc1)", R"("\\\\pc1")"},
        {"a\nb\r\tc", R"("a\u000ab\u000d\u0009c")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x1f\x7f", R"("\u001f\u007f")"},
        {"sp\xc3\xa4t/", "\"sp\xc3\xa4t/\""}, // UTF-8 passes as it is
        // Other bytes in their reversible form, whose backslash JSON escapes.
        {"caf\xe9", R"("caf\\xE9")"},
        {R"(\x41)", R"("\\x5Cx41")"},
    };
    // A literal backslash before 'x' is written as \x5C, so the typed text \x41 cannot be read
    // back as an escaped byte; other backslashes are only JSON-escaped, as the \\pc1 case shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonString(c.text), c.json);
    }
}

TEST(CycleReport, MetricsLabelValueEscapesBackslashQuoteAndNewline)
{
    // Label values escape only backslash, quote and newline: the tab passes raw, and non-UTF-8
    // bytes get the same \xHH form as in JSON.
    const struct {
        std::string text;
        const char* label;
    } cases[] = {
        {"10.0.0.1", "10.0.0.1"},
        {R"(\\pc1)", R"(\\\\pc1)"},
        {R"(http://a/"x")", R"(http://a/\"x\")"},
        {"a\nb", R"(a\nb)"},
        {"tab\there", "tab\there"},
        {"sp\xc3\xa4t", "sp\xc3\xa4t"},
        {"caf\xe9", R"(caf\\xE9)"},
        {R"(\x41)", R"(\\x5Cx41)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MetricsLabelValue(c.text), c.label);
    }
}

// The last two numbers of each host are probes sent and probes lost: 1 of 3 lost gives 0.3333, 2
// of 2 gives 1 and 0 of 1 gives 0. The LAN entry has a cause and no round trip, and the HTTP entry
// has a proxy and a round trip over two seconds.
CycleReport Sample()
{
    CycleReport report;
    // A fixed instant keeps the time text and the timestamp line the same on every run; the
    // metrics print its seconds count unchanged.
    report.time = std::chrono::system_clock::time_point(std::chrono::seconds(1781100000));
    report.hosts = {
        {"127.0.0.1", HostKind::IP, "", true, true, microseconds(1234), "", true, 3, 1},
        {R"(\\pc"1)", HostKind::LAN, "", false, false, std::nullopt, "CauseNoAnswer", false, 2, 2},
        {"http://web/", HostKind::HTTP, "proxy:3128", true, false, microseconds(2000005), "", false,
         1, 0},
    };
    return report;
}

TEST(CycleReport, JsonIsOneLineWithEveryEntryInListOrder)
{
    // Round trips go out in milliseconds from microseconds with no floating-point error: 1234 µs
    // gives 1.234 and 2000005 µs gives 2000.005. A missing round trip and an empty cause both
    // become null, entry is the host's place in the list, and the line ends with a newline.
    EXPECT_EQ(
        CycleReportJson(Sample()),
        R"({"time": "2026-06-10T14:00:00Z", "hosts": [)"
        R"({"entry": 0, "target": "127.0.0.1", "kind": "IP", "proxy": "", "state": "up", )"
        R"("changed": true, "rtt_ms": 1.234, "cause": null, "slow": true, )"
        R"("loss_ratio": 0.3333}, )"
        R"({"entry": 1, "target": "\\\\pc\"1", "kind": "LAN", "proxy": "", "state": "down", )"
        R"("changed": false, "rtt_ms": null, "cause": "CauseNoAnswer", "slow": false, )"
        R"("loss_ratio": 1}, )"
        R"({"entry": 2, "target": "http://web/", "kind": "HTTP", "proxy": "proxy:3128", )"
        R"("state": "up", "changed": false, "rtt_ms": 2000.005, "cause": null, "slow": false, )"
        R"("loss_ratio": 0}]})"
        "\n");
    // A report at the clock's epoch with no hosts still writes both keys, with hosts as an empty
    // array.
    CycleReport empty;
    empty.time = std::chrono::system_clock::time_point{};
    EXPECT_EQ(CycleReportJson(empty), "{\"time\": \"1970-01-01T00:00:00Z\", \"hosts\": []}\n");
}

TEST(CycleReport, MetricsGiveUpForEveryEntryAndRoundTripsOnlyForAnswers)
{
    // The families come in the order up, round trip, slow, loss and timestamp, each with its HELP
    // and TYPE lines. The LAN host has no round trip, so the round-trip family skips it; seconds
    // carry six decimals, so 1234 µs is written as 0.001234.
    EXPECT_EQ(
        CycleReportMetrics(Sample()),
        "# HELP pelmora_host_up Whether the host answered in the last check cycle.\n"
        "# TYPE pelmora_host_up gauge\n"
        "pelmora_host_up{target=\"127.0.0.1\",kind=\"IP\",proxy=\"\"} 1\n"
        "pelmora_host_up{target=\"\\\\\\\\pc\\\"1\",kind=\"LAN\",proxy=\"\"} 0\n"
        "pelmora_host_up{target=\"http://web/\",kind=\"HTTP\",proxy=\"proxy:3128\"} 1\n"
        "# HELP pelmora_host_rtt_seconds How long the host's answer took.\n"
        "# TYPE pelmora_host_rtt_seconds gauge\n"
        "pelmora_host_rtt_seconds{target=\"127.0.0.1\",kind=\"IP\",proxy=\"\"} 0.001234\n"
        "pelmora_host_rtt_seconds{target=\"http://web/\",kind=\"HTTP\",proxy=\"proxy:3128\"} "
        "2.000005\n"
        "# HELP pelmora_host_slow Whether the host answered, but past the slow limits.\n"
        "# TYPE pelmora_host_slow gauge\n"
        "pelmora_host_slow{target=\"127.0.0.1\",kind=\"IP\",proxy=\"\"} 1\n"
        "pelmora_host_slow{target=\"\\\\\\\\pc\\\"1\",kind=\"LAN\",proxy=\"\"} 0\n"
        "pelmora_host_slow{target=\"http://web/\",kind=\"HTTP\",proxy=\"proxy:3128\"} 0\n"
        "# HELP pelmora_host_loss_ratio The share of the last cycle's probes that got no "
        "answer.\n"
        "# TYPE pelmora_host_loss_ratio gauge\n"
        "pelmora_host_loss_ratio{target=\"127.0.0.1\",kind=\"IP\",proxy=\"\"} 0.3333\n"
        "pelmora_host_loss_ratio{target=\"\\\\\\\\pc\\\"1\",kind=\"LAN\",proxy=\"\"} 1\n"
        "pelmora_host_loss_ratio{target=\"http://web/\",kind=\"HTTP\",proxy=\"proxy:3128\"} 0\n"
        "# HELP pelmora_last_check_timestamp_seconds When the last check cycle ended.\n"
        "# TYPE pelmora_last_check_timestamp_seconds gauge\n"
        "pelmora_last_check_timestamp_seconds 1781100000\n");
}

// Ratios round to four decimals (2/3 gives 0.6667, not 0.6666) and drop trailing zeros (1/4 gives
// 0.25), and whole values carry no point. With nothing sent there is no ratio, and the text is
// null.
TEST(CycleReport, LossRatioHasAtMostFourDecimalsAndAPoint)
{
    const struct {
        int lost;
        int sent;
        const char* text;
    } cases[] = {{0, 1, "0"},    {1, 1, "1"},      {1, 3, "0.3333"}, {2, 3, "0.6667"},
                 {1, 4, "0.25"}, {1, 100, "0.01"}, {0, 0, "null"},   {7, 10, "0.7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lost) + "/" + std::to_string(c.sent));
        EXPECT_EQ(LossRatioText(c.lost, c.sent), c.text);
    }
}

// One series per distinct check: the proxy tells two checks of one web
// address apart, and an exact duplicate adds no second series (a scraper
// would reject the whole file for it); JSON keeps every entry, by its place.
TEST(CycleReport, EveryDistinctCheckHasOneSeriesAndJsonKeepsEveryEntry)
{
    // The entries leave the probe counts at their defaults, and the first two differ only in their
    // proxy.
    CycleReport report;
    report.hosts = {
        {"http://web/", HostKind::HTTP, "p1:3128", true, false, microseconds(10), ""},
        {"http://web/", HostKind::HTTP, "p2:3128", false, false, std::nullopt, "CauseRefused"},
        {"10.0.0.1", HostKind::IP, "", true, false, microseconds(20), ""},
        {"10.0.0.1", HostKind::IP, "", true, false, microseconds(30), ""},
    };
    const std::string metrics = CycleReportMetrics(report);
    EXPECT_NE(
        metrics.find("pelmora_host_up{target=\"http://web/\",kind=\"HTTP\",proxy=\"p1:3128\"} 1\n"),
        std::string::npos);
    EXPECT_NE(
        metrics.find("pelmora_host_up{target=\"http://web/\",kind=\"HTTP\",proxy=\"p2:3128\"} 0\n"),
        std::string::npos);
    const std::string duplicate = "pelmora_host_up{target=\"10.0.0.1\",kind=\"IP\",proxy=\"\"} 1\n";
    // find equal to rfind means the duplicate line appears once. The round trips checked next show
    // that the first entry, with 20 µs, is the one kept.
    EXPECT_EQ(metrics.find(duplicate), metrics.rfind(duplicate)) << metrics;
    EXPECT_NE(metrics.find("{target=\"10.0.0.1\",kind=\"IP\",proxy=\"\"} 0.000020\n"),
              std::string::npos);
    EXPECT_EQ(metrics.find("0.000030"), std::string::npos);

    const std::string json = CycleReportJson(report);
    // JSON keeps both duplicates under their own entry numbers, 2 and 3.
    EXPECT_NE(json.find(R"({"entry": 2, "target": "10.0.0.1")"), std::string::npos);
    EXPECT_NE(json.find(R"({"entry": 3, "target": "10.0.0.1")"), std::string::npos);
}

// A host list as an older Windows copy may leave it: one name in its ANSI
// code page, one in UTF-8. Both outputs stay valid UTF-8; entries that
// differ only in a byte that is not UTF-8, or in writing that byte's escape
// out literally, stay apart; only the exact duplicate shares a series.
TEST(CycleReport, BytesThatAreNotUtf8StayValidAndApart)
{
    CycleReport report;
    report.time = std::chrono::system_clock::time_point(std::chrono::seconds(1781100000));
    // Entry 2 is the escape typed out literally, entry 3 the same name in UTF-8, and entry 4 an
    // exact duplicate of entry 0 that did not answer. The series keeps entry 0's value of 1, so
    // the first entry wins even when the state differs. The proxy's non-UTF-8 byte is escaped the
    // same way as a target's.
    report.hosts = {
        {"caf\xe9.local", HostKind::IP, "", true, false, microseconds(1), ""},
        {"caf\xe8.local", HostKind::IP, "", false, false, std::nullopt, "CauseNoAnswer"},
        {R"(caf\xE9.local)", HostKind::IP, "", true, false, microseconds(2), ""},
        {"caf\xc3\xa9.local", HostKind::IP, "", true, false, microseconds(3), ""},
        {"caf\xe9.local", HostKind::IP, "", false, false, std::nullopt, ""},
        {R"(\\pc"1)", HostKind::LAN, "", true, false, microseconds(4), ""},
        {"http://web/", HostKind::HTTP, "pr\xf6xy:3128", true, false, microseconds(5), ""},
    };

    const std::string metrics = CycleReportMetrics(report);
    EXPECT_TRUE(IsValidUtf8(metrics));
    // With no probes counted, no entry has a loss ratio, so that family keeps only its HELP and
    // TYPE lines; the down entry 1 gets no round-trip line.
    EXPECT_EQ(
        metrics,
        "# HELP pelmora_host_up Whether the host answered in the last check cycle.\n"
        "# TYPE pelmora_host_up gauge\n"
        R"(pelmora_host_up{target="caf\\xE9.local",kind="IP",proxy=""} 1)"
        "\n"
        R"(pelmora_host_up{target="caf\\xE8.local",kind="IP",proxy=""} 0)"
        "\n"
        R"(pelmora_host_up{target="caf\\x5CxE9.local",kind="IP",proxy=""} 1)"
        "\n"
        "pelmora_host_up{target=\"caf\xc3\xa9.local\",kind=\"IP\",proxy=\"\"} 1\n"
        R"(pelmora_host_up{target="\\\\pc\"1",kind="LAN",proxy=""} 1)"
        "\n"
        R"(pelmora_host_up{target="http://web/",kind="HTTP",proxy="pr\\xF6xy:3128"} 1)"
        "\n"
        "# HELP pelmora_host_rtt_seconds How long the host's answer took.\n"
        "# TYPE pelmora_host_rtt_seconds gauge\n"
        R"(pelmora_host_rtt_seconds{target="caf\\xE9.local",kind="IP",proxy=""} 0.000001)"
        "\n"
        R"(pelmora_host_rtt_seconds{target="caf\\x5CxE9.local",kind="IP",proxy=""} )"
        "0.000002\n"
        "pelmora_host_rtt_seconds{target=\"caf\xc3\xa9.local\",kind=\"IP\",proxy=\"\"} "
        "0.000003\n"
        R"(pelmora_host_rtt_seconds{target="\\\\pc\"1",kind="LAN",proxy=""} 0.000004)"
        "\n"
        R"(pelmora_host_rtt_seconds{target="http://web/",kind="HTTP",proxy="pr\\xF6xy:3128"} )"
        "0.000005\n"
        "# HELP pelmora_host_slow Whether the host answered, but past the slow limits.\n"
        "# TYPE pelmora_host_slow gauge\n"
        R"(pelmora_host_slow{target="caf\\xE9.local",kind="IP",proxy=""} 0)"
        "\n"
        R"(pelmora_host_slow{target="caf\\xE8.local",kind="IP",proxy=""} 0)"
        "\n"
        R"(pelmora_host_slow{target="caf\\x5CxE9.local",kind="IP",proxy=""} 0)"
        "\n"
        "pelmora_host_slow{target=\"caf\xc3\xa9.local\",kind=\"IP\",proxy=\"\"} 0\n"
        R"(pelmora_host_slow{target="\\\\pc\"1",kind="LAN",proxy=""} 0)"
        "\n"
        R"(pelmora_host_slow{target="http://web/",kind="HTTP",proxy="pr\\xF6xy:3128"} 0)"
        "\n"
        "# HELP pelmora_host_loss_ratio The share of the last cycle's probes that got no "
        "answer.\n"
        "# TYPE pelmora_host_loss_ratio gauge\n"
        "# HELP pelmora_last_check_timestamp_seconds When the last check cycle ended.\n"
        "# TYPE pelmora_last_check_timestamp_seconds gauge\n"
        "pelmora_last_check_timestamp_seconds 1781100000\n");

    const std::string json = CycleReportJson(report);
    EXPECT_TRUE(IsValidUtf8(json));
    // The JSON keeps entry 4 although the metrics dropped it as a duplicate; the last entry is
    // matched without its number.
    for (const std::string entry : {
             R"({"entry": 0, "target": "caf\\xE9.local", )",
             R"({"entry": 1, "target": "caf\\xE8.local", )",
             R"({"entry": 2, "target": "caf\\x5CxE9.local", )",
             "{\"entry\": 3, \"target\": \"caf\xc3\xa9.local\", ",
             R"({"entry": 4, "target": "caf\\xE9.local", )",
             R"({"entry": 5, "target": "\\\\pc\"1", )",
             R"("target": "http://web/", "kind": "HTTP", "proxy": "pr\\xF6xy:3128", )",
         }) {
        EXPECT_NE(json.find(entry), std::string::npos) << entry << "\n" << json;
    }
}

} // namespace
} // namespace pelmora
