/*
 * Checks StatusTable, which turns the recorded checks of a target list into display rows with
 * texts, then filters and sorts them and reports what changed. The fixture builds the table with a
 * lookup that counts its calls and falls back to the key, fixed time formats, and a zone two hours
 * ahead of UTC. The tests record checks in a shared HostHistories and call Update with the current
 * targets and a time, then read Rows and Shown or call SortBy, SetFilter and Retranslate.
 */
#include "core/status/status_table.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "fixed_zone.h"

namespace pelmora {
namespace {

using namespace std::chrono;

// Noon on the user's clock, which runs two hours ahead of UTC.
const system_clock::time_point kNow = test::Utc(2024y / May / 1, 10h);

class StatusTableTest : public ::testing::Test {
protected:
    // The lookup counts each key it is asked for in lookUps_ and returns the key itself when
    // language_ has no entry for it.
    StatusTexts Texts()
    {
        return StatusTexts{
            [this](std::string_view key) {
                ++lookUps_[std::string(key)];
                const auto found = language_.find(std::string(key));
                return found == language_.end() ? std::string(key) : found->second;
            },
            LocaleTimeTexts{"%H:%M:%S", "%I:%M:%S %p", "AM", "PM"},
            [](system_clock::time_point time) { return test::FixedZoneTime(time, 2h); }};
    }

    void Record(const std::string& target, system_clock::time_point time, CheckState state,
                std::optional<microseconds> roundTrip, std::string cause = {},
                std::string argument = {})
    {
        CheckRecord record;
        record.time = time;
        record.state = state;
        record.roundTrip = roundTrip;
        // Only Down checks lose their echo here, and the loss and uptime texts depend on that.
        record.echoesLost = state == CheckState::Down ? 1 : 0;
        record.causeKey = std::move(cause);
        record.causeArgument = std::move(argument);
        histories_.Record(HostKey{target, ""}, record);
    }

    StatusChanges Update(system_clock::time_point now = kNow)
    {
        // Passes the current targets_ on each call, so a change to targets_ changes the rows on
        // the next call.
        return table_.Update(Keys(), histories_, now);
    }

    std::vector<HostKey> Keys() const
    {
        std::vector<HostKey> keys;
        keys.reserve(targets_.size());
        for (const std::string& target : targets_) {
            keys.push_back(HostKey{target, ""});
        }
        return keys;
    }

    std::map<std::string, std::string> language_{
        {"CauseUnreachable", "unreachable, reported by %1"}, {"CauseNoAnswer", "no answer"}};
    std::map<std::string, int> lookUps_;
    HostHistories histories_;
    // The lookup reads language_ and lookUps_ through this; table_ is declared after them, so they
    // are built first.
    StatusTable table_{Texts()};
    std::vector<std::string> targets_;
};

TEST_F(StatusTableTest, RowsShowTheValuesAndTextsOfTheirHistories)
{
    // The second target holds a raw \xE4 byte and is never checked.
    targets_ = {"192.0.2.1", "\\\\R\xE4ume", "after-midnight", "yesterday"};
    Record("192.0.2.1", kNow - 2min, CheckState::Down, std::nullopt, "CauseUnreachable",
           "192.0.2.254");
    Record("192.0.2.1", kNow - 1min, CheckState::Up, 210us);
    // 00:30 local, 22:30 UTC the day before: today on the user's clock.
    Record("after-midnight", test::Utc(2024y / April / 30, 22h + 30min), CheckState::Slow,
           12'345us);
    Record("yesterday", test::Utc(2024y / April / 30, 21h + 58min + 10s), CheckState::Down,
           std::nullopt);
    // The first Update has no earlier rows to compare with and reports allRows.
    const StatusChanges changes = Update();
    EXPECT_TRUE(changes.allRows);

    const auto row = [](std::string target, std::string text) {
        StatusRow r;
        r.key.target = std::move(target);
        r.targetText = std::move(text);
        return r;
    };
    StatusRow answered = row("192.0.2.1", "192.0.2.1");
    answered.state = CheckState::Up;
    answered.roundTrip = 210us;
    answered.roundTripText = "0.21 ms";
    answered.lossPerMille = 500;
    answered.lossText = "50.0%";
    answered.uptimePerMille = 500;
    answered.uptimeText = "50.0%";
    // Since is when the current state began, here the Up check one minute ago, which reads
    // 11:59:00 on the clock two hours ahead of UTC.
    answered.since = kNow - 1min;
    answered.sinceText = "11:59:00";
    // The cause of the earlier Down check is still shown while the host is up, with %1 filled in
    // from the check's argument.
    answered.causeText = "unreachable, reported by 192.0.2.254";

    StatusRow slow = row("after-midnight", "after-midnight");
    slow.state = CheckState::Slow;
    slow.roundTrip = 12'345us;
    // Below 10 ms two decimals are shown, as in 0.21 ms or 3.00 ms, while 12,345 us reads 12.3 ms.
    slow.roundTripText = "12.3 ms";
    slow.lossPerMille = 0;
    slow.lossText = "0.0%";
    slow.uptimePerMille = 1000;
    slow.uptimeText = "100.0%";
    slow.since = test::Utc(2024y / April / 30, 22h + 30min);
    // 00:30 local falls on the same day as noon local, so only the time is shown.
    slow.sinceText = "00:30:00";

    StatusRow down = row("yesterday", "yesterday");
    down.state = CheckState::Down;
    down.lossPerMille = 1000;
    down.lossText = "100.0%";
    down.uptimePerMille = 0;
    down.uptimeText = "0.0%";
    down.since = test::Utc(2024y / April / 30, 21h + 58min + 10s);
    // 23:58:10 local falls on the day before, so the date is added.
    down.sinceText = "2024-04-30 23:58:10";

    // Not checked yet: a target and nothing else.
    EXPECT_EQ(table_.Rows(),
              (std::vector{answered, row("\\\\R\xE4ume", "\\\\R\\xE4ume"), slow, down}));
}

TEST_F(StatusTableTest, PercentsRoundTowardsTheWorseSide)
{
    struct Case {
        int up;
        int down;
        int partlyLost; // up, with one echo of ten lost
        const char* loss;
        const char* uptime;
    };
    // Loss rounds up and uptime rounds down to a tenth of a percent. One Down in 2000 checks is
    // 0.05% loss, shown as 0.1%, and 99.95% uptime, shown as 99.9%. A check that loses one of its
    // ten echoes still counts as up, so one lost echo in 30,000 shows 0.1% loss and 100.0% uptime.
    const std::array cases{
        Case{1, 0, 0, "0.0%", "100.0%"},   Case{999, 1, 0, "0.1%", "99.9%"},
        Case{1999, 1, 0, "0.1%", "99.9%"}, Case{2999, 0, 1, "0.1%", "100.0%"},
        Case{0, 3, 0, "100.0%", "0.0%"},   Case{1, 2, 0, "66.7%", "33.3%"},
    };
    for (const Case& c : cases) {
        // Each case uses a new target name, because histories_ keeps the records of earlier cases.
        const std::string target = std::to_string(c.up) + "/" + std::to_string(c.down);
        targets_ = {target};
        auto time = kNow - 1h;
        CheckRecord record;
        // Each check sends ten echoes, so loss is counted in echoes: 1 Up and 2 Down checks lose
        // 20 of 30, shown as 66.7%.
        record.echoesSent = 10;
        const auto add = [&](CheckState state, int lost, int count) {
            for (int i = 0; i < count; ++i) {
                record.time = time += 1s;
                record.state = state;
                record.echoesLost = lost;
                histories_.Record(HostKey{target, ""}, record);
            }
        };
        add(CheckState::Up, 0, c.up);
        add(CheckState::Down, 10, c.down);
        add(CheckState::Up, 1, c.partlyLost);
        Update();
        SCOPED_TRACE(target);
        EXPECT_EQ(table_.Rows()[0].lossText, c.loss);
        EXPECT_EQ(table_.Rows()[0].uptimeText, c.uptime);
    }
}

TEST_F(StatusTableTest, FilterFindsTheShownTargetInAnyCaseAndNeverHalfACharacter)
{
    targets_ = {"Router.LAN", "http://\xC3\x84rger.example/",
                "\\\\\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A", "\\\\R\xE4ume", "192.0.2.1"};
    Update();
    struct Case {
        const char* filter;
        std::vector<std::size_t> shown;
    };
    // Matching is done against the shown targetText, so the escaped byte of the fourth target
    // matches \xe4, and the X in it matches in either case.
    const std::array cases{
        Case{"", {0, 1, 2, 3, 4}},
        Case{"router", {0}},
        Case{" lan\t", {0}},                           // blanks at either end do not count
        Case{"\xC3\xA4RGER", {1}},                     // ÄRGER
        Case{"\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA", {2}}, // моск
        Case{"\\xe4", {3}},                            // as the byte is shown
        Case{"\x84", {}},                              // the second half of "Ä"
        Case{"\xC3\xA4", {1}},                         // "ä" is no "\xE4" byte
        Case{"2.1", {4}},
        Case{"X", {1, 3}},
    };
    for (const Case& c : cases) {
        table_.SetFilter(c.filter);
        EXPECT_EQ(table_.Shown(), c.shown) << c.filter;
    }
}

TEST_F(StatusTableTest, SortsByEveryColumnBothWaysWithTiesInListOrderAndNoValueLast)
{
    // Rows 0 to 4 are in list order; d.lan is never checked, and a.example is the only row that is
    // down or has a cause.
    targets_ = {"c.example", "a.example", "B.lan", "d.lan", "e.example"};
    const auto t0 = kNow - 10min;
    Record("c.example", t0, CheckState::Up, 5ms);
    Record("a.example", t0 + 1min, CheckState::Down, std::nullopt, "CauseNoAnswer");
    Record("B.lan", t0 + 2min, CheckState::Up, 1ms);
    Record("e.example", t0, CheckState::Up, 5ms);
    Update();
    struct Case {
        StatusColumn column;
        std::vector<std::size_t> ascending;
        std::vector<std::size_t> descending;
    };
    // Ties keep list order in both directions: c and e share 5 ms and the same since, so 0 stays
    // before 4 either way. Rows without a value go last in both orders, d.lan always and a.example
    // for round trip. Target sorting ignores case, which puts B.lan between a and c. Only
    // a.example has a cause, so it comes first both ways.
    const std::array cases{
        Case{StatusColumn::Target, {1, 2, 0, 3, 4}, {4, 3, 0, 2, 1}},
        Case{StatusColumn::State, {0, 2, 4, 1, 3}, {1, 0, 2, 4, 3}},
        Case{StatusColumn::RoundTrip, {2, 0, 4, 1, 3}, {0, 4, 2, 1, 3}},
        Case{StatusColumn::Loss, {0, 2, 4, 1, 3}, {1, 0, 2, 4, 3}},
        Case{StatusColumn::Uptime, {1, 0, 2, 4, 3}, {0, 2, 4, 1, 3}},
        Case{StatusColumn::Since, {0, 4, 1, 2, 3}, {2, 1, 0, 4, 3}},
        Case{StatusColumn::Cause, {1, 0, 2, 3, 4}, {1, 0, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.column));
        table_.SortBy(c.column, SortOrder::Ascending);
        EXPECT_EQ(table_.Shown(), c.ascending);
        table_.SortBy(c.column, SortOrder::Descending);
        EXPECT_EQ(table_.Shown(), c.descending);
    }
    table_.SortBy(StatusColumn::Target, SortOrder::Descending);
    // A filter set after sorting keeps the sorted order among the rows it leaves.
    table_.SetFilter(".EXAMPLE");
    EXPECT_EQ(table_.Shown(), (std::vector<std::size_t>{4, 0, 1}));
}

TEST_F(StatusTableTest, AnUpdateNamesOnlyTheRowsWhoseShownValuesChanged)
{
    targets_ = {"a", "b", "c"};
    for (const char* target : {"a", "b", "c"}) {
        Record(target, kNow - 10min, CheckState::Up, 2ms);
    }
    EXPECT_TRUE(Update().allRows);
    // All three round trips are 2 ms, so this order is list order until b changes.
    table_.SortBy(StatusColumn::RoundTrip, SortOrder::Ascending);

    const auto rows = [](const StatusChanges& changes) { return changes.rows; };
    EXPECT_EQ(rows(Update()), std::vector<std::size_t>{}) << "no check since";
    Record("a", kNow - 9min, CheckState::Up, 2ms);
    // A new check that leaves every shown value the same, since included, names no row.
    EXPECT_EQ(rows(Update()), std::vector<std::size_t>{}) << "a check that showed the same";

    Record("b", kNow - 8min, CheckState::Up, 1ms);
    StatusChanges changes = Update();
    EXPECT_EQ(changes.rows, std::vector<std::size_t>{1});
    EXPECT_TRUE(changes.order) << "b now comes first";
    EXPECT_EQ(table_.Shown(), (std::vector<std::size_t>{1, 0, 2}));

    Record("c", kNow - 7min, CheckState::Up, 3ms);
    changes = Update();
    EXPECT_EQ(changes.rows, std::vector<std::size_t>{2});
    EXPECT_FALSE(changes.order) << "c was last already";

    Record("a", kNow - 6min, CheckState::Down, std::nullopt, "CauseNoAnswer");
    Record("c", kNow - 6min, CheckState::Up, 3ms);
    // The state, since, loss and cause of a change, while c's new check repeats its values, so
    // only row 0 is named.
    EXPECT_EQ(rows(Update()), std::vector<std::size_t>{0}) << "state, times, loss and cause";
}

TEST_F(StatusTableTest, AtMidnightYesterdaysSinceGainsItsDate)
{
    targets_ = {"a", "b"};
    Record("a", test::Utc(2024y / May / 1, 21h + 58min), CheckState::Up, 2ms); // 23:58 local
    Record("b", test::Utc(2024y / May / 1, 22h + 1min), CheckState::Up, 2ms); // 00:01 the day after
    // At 23:59 local, b's check lies on the next day, after now, so its since carries a date.
    Update(test::Utc(2024y / May / 1, 21h + 59min));
    EXPECT_EQ(table_.Rows()[0].sinceText, "23:58:00");
    EXPECT_EQ(table_.Rows()[1].sinceText, "2024-05-02 00:01:00") << "the clock stepped back";

    // Crossing local midnight changes both texts without any new check, so both rows are named.
    const StatusChanges changes = Update(test::Utc(2024y / May / 1, 22h + 2min));
    EXPECT_EQ(changes.rows, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(table_.Rows()[0].sinceText, "2024-05-01 23:58:00");
    EXPECT_EQ(table_.Rows()[1].sinceText, "00:01:00");
}

TEST_F(StatusTableTest, AnEditedListGivesNewRowsThatKeepTheirHistories)
{
    targets_ = {"a", "b"};
    Record("a", kNow - 1min, CheckState::Up, 2ms);
    Record("b", kNow - 1min, CheckState::Up, 3ms);
    Update();
    table_.SetFilter("b");

    targets_ = {"b", "c"};
    // Keep drops the history of a, which has left the list, while b keeps its records under the
    // same key.
    histories_.Keep(Keys());
    const StatusChanges changes = Update();
    EXPECT_TRUE(changes.allRows);
    EXPECT_TRUE(changes.rows.empty());
    ASSERT_EQ(table_.Rows().size(), 2U);
    EXPECT_EQ(table_.Rows()[0].roundTripText, "3.00 ms");
    EXPECT_EQ(table_.Rows()[1].state, std::nullopt);
    EXPECT_EQ(table_.Shown(), std::vector<std::size_t>{0}) << "the filter stays";
}

TEST_F(StatusTableTest, RetranslateGivesTheCausesInTheNewLanguage)
{
    targets_ = {"a", "b", "c", "d"};
    Record("a", kNow - 1min, CheckState::Down, std::nullopt, "CauseUnreachable", "192.0.2.9");
    Record("b", kNow - 1min, CheckState::Up, 2ms);
    Record("c", kNow - 1min, CheckState::Down, std::nullopt, "CauseNoAnswer");
    Record("d", kNow - 1min, CheckState::Down, std::nullopt, "CauseUnreachable", "192.0.2.8");
    Update();
    // Only the unreachable message changes; the other text stays as it was.
    language_ = {{"CauseUnreachable", "unerreichbar, gemeldet von %1"},
                 {"CauseNoAnswer", "no answer"}};
    lookUps_.clear();
    const StatusChanges changes = table_.Retranslate();
    // Rows 0 and 3 share one message key but have different arguments.
    EXPECT_EQ(changes.rows, (std::vector<std::size_t>{0, 3})) << "c reads as it did";
    EXPECT_EQ(table_.Rows()[0].causeText, "unerreichbar, gemeldet von 192.0.2.9");
    EXPECT_EQ(table_.Rows()[1].causeText, "");
    EXPECT_EQ(table_.Rows()[3].causeText, "unerreichbar, gemeldet von 192.0.2.8");
    // A message is read from the language file each time: once per key.
    EXPECT_EQ(lookUps_,
              (std::map<std::string, int>{{"CauseUnreachable", 1}, {"CauseNoAnswer", 1}}));
}

} // namespace
} // namespace pelmora
