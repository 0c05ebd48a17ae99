/*
 * Tests HistoryCsv, which turns the recorded checks of listed keys into CSV text, and
 * WriteHistoryCsv, which writes that text to a file. The first test records checks into
 * HostHistories and compares the whole output, with times shown at a fixed +02:00; the second
 * checks that a file is replaced whole and what a failed write reports.
 */
#include "core/status/history_csv.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/base/path_text.h"
#include "fixed_zone.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

using namespace std::chrono;

TEST(HistoryCsv, OneLinePerSampleEntryByEntryInListOrder)
{
    const system_clock::time_point start = test::Utc(2024y / May / 1, 10h);
    HostHistories histories;
    // A check without a round trip counts one lost echo, as a Down check would.
    const auto record = [&histories](const HostKey& key, system_clock::time_point time,
                                     CheckState state, std::optional<microseconds> roundTrip,
                                     std::string cause = {}, std::string argument = {}) {
        CheckRecord check;
        check.time = time;
        check.state = state;
        check.roundTrip = roundTrip;
        check.echoesLost = roundTrip ? 0 : 1;
        check.causeKey = std::move(cause);
        check.causeArgument = std::move(argument);
        histories.Record(key, check);
    };
    const HostKey direct{"http://a.example/", ""};
    const HostKey proxied{"http://a.example/", "proxy.lan:3128"};
    record(direct, start, CheckState::Up, 12'345us);
    record(direct, start + 1min, CheckState::Slow, 250ms);
    record(direct, start + 2min, CheckState::Down, std::nullopt, "CauseUnreachable", "192.0.2.254");
    record(proxied, start, CheckState::Down, std::nullopt, "CauseProxy", "503");
    record({"\\\\R\xE4ume", ""}, start, CheckState::Up, 7us);
    // A target starting with "=" shows in the output with an apostrophe before it.
    record({"=cmd|' /C calc'!A0", ""}, start, CheckState::Down, std::nullopt, "CauseProxy", "503");

    const std::map<std::string, std::string, std::less<>> language{
        {"CauseUnreachable", "unreachable, reported by %1"},
        {"CauseProxy", "the proxy answered %1"}};
    // The output follows this order; the key never checked gives no line, and direct, listed
    // twice, gives its lines only once.
    const std::vector<HostKey> keys{{"=cmd|' /C calc'!A0", ""}, direct, {"never", ""}, proxied,
                                    {"\\\\R\xE4ume", ""},       direct};
    // The expected text shows round trips in milliseconds with three decimals (12,345 us is
    // 12.345, 7 us is 0.007), a cause with a comma quoted, and lines ending in CR LF.
    const std::string csv = HistoryCsv(
        keys, histories, [&](std::string_view key) { return language.find(key)->second; },
        [](system_clock::time_point time) { return test::FixedZoneTime(time, 2h); });
    EXPECT_EQ(csv, "time,target,proxy,state,round trip,cause\r\n"
                   "2024-05-01T12:00:00+02:00,'=cmd|' /C calc'!A0,,down,,the proxy answered 503\r\n"
                   "2024-05-01T12:00:00+02:00,http://a.example/,,up,12.345,\r\n"
                   "2024-05-01T12:01:00+02:00,http://a.example/,,slow,250.000,\r\n"
                   "2024-05-01T12:02:00+02:00,http://a.example/,,down,,"
                   "\"unreachable, reported by 192.0.2.254\"\r\n"
                   "2024-05-01T12:00:00+02:00,http://a.example/,proxy.lan:3128,down,,"
                   "the proxy answered 503\r\n"
                   "2024-05-01T12:00:00+02:00,\\\\R\\xE4ume,,up,0.007,\r\n");
}

TEST(WriteHistoryCsv, ReplacesTheFileWholeOrSaysWhereItCouldNot)
{
    const test::TempDir dir;
    const auto file = dir / "history.csv";
    test::WriteFile(file, "older and longer content");
    // Shorter content replaces longer content with no tail of the old text left.
    WriteHistoryCsv(file, "time,target,state,round trip,cause\r\n");
    EXPECT_EQ(test::ReadFile(file), "time,target,state,round trip,cause\r\n");

    // The parent folder does not exist, so the write must fail with a message that starts with the
    // absolute path and goes on to give a reason.
    const auto unreachable = dir / "missing" / "history.csv";
    try {
        WriteHistoryCsv(unreachable, "x");
        ADD_FAILURE() << "no error";
    } catch (const HistoryExportError& error) {
        const std::string expected =
            "Unable to write to " + Utf8OfPath(std::filesystem::absolute(unreachable)) + ": ";
        EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
        EXPECT_GT(std::string(error.what()).size(), expected.size()) << "and why";
    }
    // Only history.csv is in the folder: neither write left another file beside it.
    EXPECT_EQ(test::FilesIn(dir.Path()), 1U);
}

} // namespace
} // namespace pelmora
