/*
 * Drives ParseCheckOptions with argument lists and checks either the options it fills or the exact
 * error text it returns; an empty error means the list was accepted. The numeric tuning options
 * (--parallel, --attempts, --echo-count, --slow-*) are not read back from the options directly.
 * Each test passes the parsed options through ApplyOverrides onto a Settings and inspects the
 * fields there. Cases cover the separate and '=' spellings, the defaults of an empty list, the
 * options that exclude each other, each numeric bound and UTF-8 file names.
 */
#include "core/app/check_options.h"

#include <gtest/gtest.h>

#include "core/base/path_text.h"
#include "core/config/settings.h"

namespace pelmora {
namespace {

TEST(CheckOptions, ReadsEveryOptionInBothSpellings)
{
    // Separate values, '=' values and the short -v are mixed, so one parse reads every option in
    // one of its spellings; --interval=0 must yield a set zero, not an unset interval.
    const auto parsed =
        ParseCheckOptions({"--config", "a.ini", "--language=Deutsch", "--cycles", "3",
                           "--interval=0", "-v", "--list", "--parallel", "8", "--attempts=3",
                           "--echo-count", "4", "--slow-round-trip=250", "--slow-loss", "30"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.config, "a.ini");
    EXPECT_EQ(parsed.options.language, "Deutsch");
    EXPECT_EQ(parsed.options.cycles, 3);
    EXPECT_EQ(parsed.options.intervalMs, 0);
    EXPECT_TRUE(parsed.options.verbose);
    EXPECT_TRUE(parsed.options.list);
    // A fresh Settings receives the overrides, so each field below shows the parsed value rather
    // than whatever the options struct holds.
    Settings settings;
    ApplyOverrides(parsed.options, settings);
    EXPECT_EQ(settings.parallelChecks, 8U);
    EXPECT_EQ(settings.attempts, 3);
    EXPECT_EQ(settings.echoCount, 4);
    EXPECT_EQ(settings.slowRoundTrip, 250);
    EXPECT_EQ(settings.slowLoss, 30);

    const auto defaults = ParseCheckOptions({});
    EXPECT_EQ(defaults.error, "");
    EXPECT_EQ(defaults.options.cycles, 1);
    // intervalMs and language are optionals: EXPECT_FALSE checks that they stay unset, which
    // differs from the explicit 0 read in the first parse.
    EXPECT_FALSE(defaults.options.intervalMs);
    EXPECT_FALSE(defaults.options.language);
    EXPECT_TRUE(defaults.options.overrides.empty());
    EXPECT_EQ(defaults.options.format, CheckFormat::Text);
    EXPECT_EQ(defaults.options.output, "");
    EXPECT_FALSE(defaults.options.forever);
}

TEST(CheckOptions, ForeverRunsWithoutACountAndRefusesOne)
{
    // --forever needs no --cycles and still takes --interval, here 60000 milliseconds.
    const auto parsed = ParseCheckOptions(
        {"--format=openmetrics", "--output", "p.prom", "--forever", "--interval", "60000"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.forever);
    EXPECT_EQ(parsed.options.intervalMs, 60000);
    // The conflict is reported whichever of the two options comes first; front() names the order
    // that failed.
    for (const auto& args : {std::vector<std::string>{"--forever", "--cycles", "3"},
                             std::vector<std::string>{"--cycles=1", "--forever"}}) {
        EXPECT_EQ(ParseCheckOptions(args).error, "--cycles and --forever exclude each other")
            << args.front();
    }
    // A flag given an '=' value is refused rather than having the value ignored.
    EXPECT_EQ(ParseCheckOptions({"--forever=yes"}).error, "option --forever takes no value");
}

TEST(CheckOptions, FormatNamesTheOutputAndOutputItsFile)
{
    // The last case gives --output before --format, so the output check must wait for a format
    // that comes later in the list.
    const struct {
        std::vector<std::string> args;
        CheckFormat format;
        const char* output;
    } cases[] = {
        {{"--format", "text"}, CheckFormat::Text, ""},
        {{"--format=json"}, CheckFormat::Json, ""},
        {{"--format", "openmetrics", "--output", "/var/lib/x/p.prom"},
         CheckFormat::OpenMetrics,
         "/var/lib/x/p.prom"},
        {{"--output=p.json", "--format=json"}, CheckFormat::Json, "p.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const auto parsed = ParseCheckOptions(c.args);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.format, c.format);
        EXPECT_EQ(parsed.options.output, c.output);
    }
}

// The arguments come in UTF-8 (on Windows from the wide command line): a
// name outside ASCII must name that file, not its bytes read in a code page.
TEST(CheckOptions, FileNamesAreUtf8Texts)
{
    const std::string config = "J\xC3\xBCrgen/Pelmora.ini";
    const std::string output = "\xE6\x97\xA5\xE6\x9C\xAC.json";
    const auto parsed =
        ParseCheckOptions({"--config", config, "--format=json", "--output=" + output});
    ASSERT_EQ(parsed.error, "");
    // The expected paths go through PathFromUtf8 as well, so the comparison holds whatever the
    // platform's path type is.
    EXPECT_EQ(parsed.options.config, PathFromUtf8(config));
    EXPECT_EQ(parsed.options.output, PathFromUtf8(output));
}

TEST(CheckOptions, AttemptsTakesOnlyAWholeNumberFromOneToTen)
{
    // Leading zeros are accepted ('02' gives 2). A sign, a fraction, an empty value or a non-digit
    // value is refused, and the error quotes the value as given.
    const struct {
        const char* value;
        std::optional<int> parsed; // empty: refused
    } cases[] = {
        {"1", 1},   {"10", 10},  {"02", 2}, {"0", {}}, {"11", {}},
        {"-1", {}}, {"2.5", {}}, {"", {}},  {"x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto result = ParseCheckOptions({"--attempts", c.value});
        if (c.parsed) {
            EXPECT_EQ(result.error, "");
            Settings settings;
            ApplyOverrides(result.options, settings);
            EXPECT_EQ(settings.attempts, c.parsed);
        } else {
            EXPECT_EQ(result.error, std::string("option --attempts needs a whole number from 1 "
                                                "to 10, not '") +
                                        c.value + "'");
        }
    }
    // With nothing after it, the option reports a missing value instead of a bad one.
    EXPECT_EQ(ParseCheckOptions({"--attempts"}).error, "option --attempts needs a value");
}

// The limits take 0 (off) where the echo count does not, and each stops at
// its own bound.
TEST(CheckOptions, TheEchoAndSlowOptionsTakeTheirKeysBounds)
{
    const struct {
        const char* option;
        const char* value;
        // A pointer to the Settings member lets one table check three different fields.
        std::int32_t Settings::*field;
        std::optional<std::int32_t> parsed; // empty: refused
        const char* range;
    } cases[] = {
        {"--echo-count", "1", &Settings::echoCount, 1, "1 to 10"},
        {"--echo-count", "10", &Settings::echoCount, 10, "1 to 10"},
        {"--echo-count", "0", &Settings::echoCount, {}, "1 to 10"},
        {"--echo-count", "11", &Settings::echoCount, {}, "1 to 10"},
        {"--slow-round-trip", "0", &Settings::slowRoundTrip, 0, "0 to 60000"},
        {"--slow-round-trip", "60000", &Settings::slowRoundTrip, 60000, "0 to 60000"},
        {"--slow-round-trip", "60001", &Settings::slowRoundTrip, {}, "0 to 60000"},
        {"--slow-round-trip", "-1", &Settings::slowRoundTrip, {}, "0 to 60000"},
        {"--slow-loss", "0", &Settings::slowLoss, 0, "0 to 100"},
        {"--slow-loss", "100", &Settings::slowLoss, 100, "0 to 100"},
        {"--slow-loss", "101", &Settings::slowLoss, {}, "0 to 100"},
        {"--slow-loss", "5%", &Settings::slowLoss, {}, "0 to 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        const auto result = ParseCheckOptions({c.option, c.value});
        if (c.parsed) {
            EXPECT_EQ(result.error, "");
            Settings settings;
            // The field starts at 7, which no case expects, so an accepted value such as 0 is seen
            // to be written rather than left as it was.
            settings.*c.field = 7;
            ApplyOverrides(result.options, settings);
            EXPECT_EQ(settings.*c.field, c.parsed);
        } else {
            EXPECT_EQ(result.error, std::string("option ") + c.option +
                                        " needs a whole number from " + c.range + ", not '" +
                                        c.value + "'");
        }
    }
}

TEST(CheckOptions, ParallelTakesOnlyAWholeNumberFromOneTo100000)
{
    // '007' gives 7, while a sign, a space, an exponent, a hex prefix or a currency sign is
    // refused. 99999999999999999999 exceeds even the 64-bit maximum of 18446744073709551615, so it
    // must be refused rather than wrapped into range.
    const struct {
        const char* value;
        std::optional<std::size_t> parsed; // empty: refused
    } cases[] = {
        {"1", 1},     {"1000", 1000}, {"100000", 100000}, {"007", 7},
        {"0", {}},    {"100001", {}}, {"-5", {}},         {"+5", {}},
        {"5.0", {}},  {"1e3", {}},    {" 5", {}},         {"$10", {}},
        {"0x10", {}}, {"", {}},       {"abc", {}},        {"99999999999999999999", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Each value is tried in both spellings, with the same expected result.
        for (const auto& args : {std::vector<std::string>{"--parallel", c.value},
                                 std::vector<std::string>{std::string("--parallel=") + c.value}}) {
            const auto result = ParseCheckOptions(args);
            if (c.parsed) {
                EXPECT_EQ(result.error, "");
                Settings settings;
                ApplyOverrides(result.options, settings);
                EXPECT_EQ(settings.parallelChecks, c.parsed);
            } else {
                EXPECT_EQ(result.error, std::string("option --parallel needs a whole number from "
                                                    "1 to 100000, not '") +
                                            c.value + "'");
            }
        }
    }
    EXPECT_EQ(ParseCheckOptions({"--parallel"}).error, "option --parallel needs a value");
}

TEST(CheckOptions, RejectsWhatItCannotUse)
{
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // --cycles and --interval have only a lower bound, so their messages name no upper one.
    // --format values are case-sensitive ('JSON' is refused), and an empty '--format=' counts as a
    // bad value, not a missing one. The last case shows that --output is checked against the final
    // --format, after every argument is read.
    for (const Case& c :
         {Case{{"--cycles", "0"}, "option --cycles needs a whole number from 1, not '0'"},
          Case{{"--interval", "-1"}, "option --interval needs a whole number from 0, not '-1'"},
          Case{{"--interval", "1e3"}, "option --interval needs a whole number from 0, not '1e3'"},
          Case{{"--language"}, "option --language needs a value"},
          Case{{"--list=yes"}, "option --list takes no value"},
          Case{{"extra"}, "unknown option 'extra'"},
          Case{{"-q", "-v"}, "--quiet and --verbose exclude each other"},
          Case{{"--format", "JSON"}, "option --format needs text, json or openmetrics, not 'JSON'"},
          Case{{"--format="}, "option --format needs text, json or openmetrics, not ''"},
          Case{{"--format"}, "option --format needs a value"},
          Case{{"--output="}, "option --output needs a file name"},
          Case{{"--output", "m.prom"}, "--output needs --format json or openmetrics"},
          Case{{"--format=json", "--output", "m", "--format", "text"},
               "--output needs --format json or openmetrics"}}) {
        EXPECT_EQ(ParseCheckOptions(c.args).error, c.error) << c.args.front();
    }
}

} // namespace
} // namespace pelmora
