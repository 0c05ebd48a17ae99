/*
 * Tests CauseTable, which gives one id to each distinct key and argument pair, counts how many
 * users hold each id, hands freed ids out again, and renders a cause through a message lookup.
 * kNoCause stands for no cause and is never given to a real one.
 */
#include "core/status/cause_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace pelmora {
namespace {

TEST(CauseTable, OneIdPerCauseForAsLongAsItIsUsed)
{
    CauseTable causes;
    // An empty key yields kNoCause whatever the argument.
    EXPECT_EQ(causes.Add("", "192.0.2.1"), kNoCause) << "no key, no cause";
    const CauseId router1 = causes.Add("CauseUnreachable", "192.0.2.1");
    const CauseId router2 = causes.Add("CauseUnreachable", "192.0.2.2");
    EXPECT_NE(router1, kNoCause);
    EXPECT_NE(router1, router2);
    EXPECT_EQ(causes.Add("CauseUnreachable", "192.0.2.1"), router1);
    EXPECT_EQ(causes.At(router1), (Cause{"CauseUnreachable", "192.0.2.1"}));

    // router1 was added twice, so it has two users: the first Release keeps it, the second frees
    // it, leaving only router2.
    causes.Release(router1);
    EXPECT_EQ(causes.At(router1).argument, "192.0.2.1") << "one user is left";
    causes.Release(router1);
    EXPECT_EQ(causes.Size(), 1U);
    const CauseId proxy = causes.Add("CauseProxy", "503");
    EXPECT_EQ(proxy, router1) << "the id came back";
    EXPECT_EQ(causes.At(proxy), (Cause{"CauseProxy", "503"}));
    EXPECT_EQ(causes.At(router2).argument, "192.0.2.2");
}

TEST(CauseTable, AFullTableGivesNoCauseRatherThanAnotherOnesId)
{
    CauseTable causes;
    std::set<CauseId> ids;
    // Fills every id there is: all differ and none is kNoCause, so the next Add gets kNoCause, and
    // releasing one id makes it available again.
    for (int i = 0; i < std::numeric_limits<CauseId>::max(); ++i) {
        ids.insert(causes.Add("CauseUnreachable", std::to_string(i)));
    }
    EXPECT_EQ(ids.size(), std::numeric_limits<CauseId>::max());
    EXPECT_FALSE(ids.contains(kNoCause));
    EXPECT_EQ(causes.Add("CauseTtl", "x"), kNoCause);
    causes.Release(*ids.begin());
    EXPECT_EQ(causes.Add("CauseTtl", "x"), *ids.begin());
}

TEST(CauseTable, TextIsTheLanguagesWithTheArgumentForEachPercentOne)
{
    const auto messageText = [](std::string_view key) {
        return key == "CauseUnreachable" ? std::string("%1: unreachable (%1)") : std::string(key);
    };
    EXPECT_EQ(CauseTable::Text({"CauseUnreachable", "192.0.2.1"}, messageText),
              "192.0.2.1: unreachable (192.0.2.1)");
    // The substituted argument is not scanned again, so a "%1" in it stays literal.
    EXPECT_EQ(CauseTable::Text({"CauseUnreachable", "%1"}, messageText), "%1: unreachable (%1)")
        << "an argument is not read as a template again";
    EXPECT_EQ(CauseTable::Text({"CauseRefused", ""}, messageText), "CauseRefused");
    EXPECT_EQ(CauseTable::Text({}, messageText), "");
}

} // namespace
} // namespace pelmora
