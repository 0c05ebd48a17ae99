/*
 * Turns pelmora-check's arguments into CheckOptions, reporting the first problem as an error text
 * instead of throwing, and applies the numeric overrides to loaded Settings. ParseCheckOptions
 * walks the arguments once. An option that takes a value reads it either after '=' in the same
 * argument (long options only) or from the next argument. Options tied to settings keys are found
 * through SettingKeys and checked against each key's bounds. Combinations that exclude each other
 * are rejected only after the walk. ApplyOverrides must run after the settings are loaded, so that
 * the command line wins over the file.
 */
#include "core/app/check_options.h"

#include <charconv>
#include <string_view>

#include "core/base/path_text.h"
#include "core/config/setting_keys.h"

namespace pelmora {
namespace {

// Accepts only a whole decimal string with nothing around it. from_chars stops at the first
// non-digit, so "12ms" leaves end short and fails. "", "+3" and values past int's range fail
// through ec, and "-3" parses but is refused as negative.
std::optional<int> NonNegative(const std::string& text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// The settings key that a check option overrides, or none.
const SettingKey* OverriddenKey(std::string_view option)
{
    // Rows without a check option are skipped, so an empty argument never matches one of them.
    for (const SettingKey& row : SettingKeys()) {
        if (!row.checkOption.empty() && row.checkOption == option) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

CheckOptionsResult ParseCheckOptions(const std::vector<std::string>& arguments)
{
    CheckOptionsResult result;
    CheckOptions& options = result.options;
    // Records an explicit --cycles: options.cycles otherwise keeps its default, and only a given
    // count conflicts with --forever.
    bool cyclesGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Only a long option splits at '=': "--cycles=3" gives the name "--cycles" and the value
        // "3", while "-q=1" stays one name and is reported as unknown.
        const std::size_t equals = name.find('=');
        if (name.starts_with("--") && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        // Called only for options that take a value. Without an inline value it consumes the next
        // argument by advancing i, whatever that argument is, so "--cycles 3" uses two entries. At
        // the end of the list it sets the error and returns nothing.
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 < arguments.size()) {
                return arguments[++i];
            }
            result.error = "option " + name + " needs a value";
            return std::nullopt;
        };
        // Looked up before takesValue, so an option found in the settings table counts as taking a
        // value.
        const SettingKey* overridden = OverriddenKey(name);
        const bool takesValue = name == "--config" || name == "--language" || name == "--cycles" ||
                                name == "--interval" || name == "--format" || name == "--output" ||
                                overridden != nullptr;
        // Rejects a flag given with '=', such as "--quiet=yes". An unknown long option written
        // with '=' also stops here and is reported as taking no value, not as unknown.
        if (!takesValue && inlineValue) {
            result.error = "option " + name + " takes no value";
            return result;
        }
        // Flags may repeat; each one only sets its field again.
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--quiet" || name == "-q") {
            options.quiet = true;
        } else if (name == "--verbose" || name == "-v") {
            options.verbose = true;
        } else if (name == "--list") {
            options.list = true;
        } else if (name == "--forever") {
            options.forever = true;
        } else if (takesValue) {
            const auto text = value();
            // The error was already set inside value, so returning ends the parse with it.
            if (!text) {
                return result;
            }
            if (name == "--config") {
                options.config = PathFromUtf8(*text);
            } else if (name == "--language") {
                options.language = *text;
            } else if (name == "--format") {
                // Format names are matched exactly, with case.
                if (*text == "text") {
                    options.format = CheckFormat::Text;
                } else if (*text == "json") {
                    options.format = CheckFormat::Json;
                } else if (*text == "openmetrics") {
                    options.format = CheckFormat::OpenMetrics;
                } else {
                    result.error =
                        "option --format needs text, json or openmetrics, not '" + *text + "'";
                    return result;
                }
            } else if (name == "--output") {
                // An empty name, as from "--output=", is refused here. An empty options.output
                // means printing to standard output, and the format check after the loop relies on
                // that.
                if (text->empty()) {
                    result.error = "option --output needs a file name";
                    return result;
                }
                options.output = PathFromUtf8(*text);
            } else if (overridden != nullptr) {
                const auto number = NonNegative(*text);
                // A key without bounds is checked against a default-constructed SettingBounds, and
                // the error message shows that range.
                const SettingBounds bounds = overridden->bounds.value_or(SettingBounds{});
                // A value out of range is refused with the key's range in the message: for a range
                // of 1 to 10, "11" gives "needs a whole number from 1 to 10, not '11'".
                if (!number || !bounds.Contains(*number)) {
                    result.error = "option " + name + " needs a whole number from " +
                                   std::to_string(bounds.min) + " to " +
                                   std::to_string(bounds.max) + ", not '" + *text + "'";
                    return result;
                }
                // Overrides are kept in command-line order, so a repeated option is applied twice
                // and its last value stays.
                options.overrides.push_back({overridden, *number});
            } else {
                const auto number = NonNegative(*text);
                // Only --cycles and --interval reach this branch: zero cycles is refused, while an
                // interval of 0 is allowed.
                if (!number || (name == "--cycles" && *number == 0)) {
                    result.error = "option " + name + " needs a whole number" +
                                   (name == "--cycles" ? " from 1" : " from 0") + ", not '" +
                                   *text + "'";
                    return result;
                }
                if (name == "--cycles") {
                    options.cycles = *number;
                    cyclesGiven = true;
                } else {
                    options.intervalMs = *number;
                }
            }
        } else {
            // The message names the whole argument as given.
            result.error = "unknown option '" + arguments[i] + "'";
            return result;
        }
    }
    // Conflicts are checked once every argument has been read, so their order on the command line
    // does not matter; only the first conflict found is reported.
    if (options.quiet && options.verbose) {
        result.error = "--quiet and --verbose exclude each other";
    } else if (options.forever && cyclesGiven) {
        result.error = "--cycles and --forever exclude each other";
    } else if (!options.output.empty() && options.format == CheckFormat::Text) {
        // The log lines tell changes as they happen; a file replaced per
        // cycle is for a reader that wants the whole state.
        result.error = "--output needs --format json or openmetrics";
    }
    return result;
}

// Each value is set through SetNumber in the order given; all of them were range-checked during
// parsing.
void ApplyOverrides(const CheckOptions& options, Settings& settings)
{
    for (const SettingOverride& change : options.overrides) {
        SetNumber(*change.key, settings, change.value);
    }
}

std::string CheckUsage()
{
    // The ranges and defaults written here are plain text, not read from SettingKeys, so a change
    // to a key's bounds needs a matching change here.
    return R"(Usage: pelmora-check [OPTIONS]

Checks the hosts of Pelmora's settings file the way the tray program does and
prints what changed: every event log line as it happens, and every end-of-cycle
report followed by an empty line.

Options:
  --config FILE     read this settings file instead of the tray program's
                    (man pelmora-check tells which file that is)
  --language NAME   use Languages/NAME.lng of the program instead of the
                    settings file's language
  --cycles N        run N check cycles (default 1)
  --forever         run check cycles until stopped by a signal (SIGTERM,
                    Ctrl+C), as the pelmora-check service does
  --interval MS     wait MS milliseconds between cycles (default: the
                    settings file's CheckPeriod; 0 runs them back to back)
  --parallel N      check up to N hosts at the same time, 1 to 100000
                    (default: the settings file's ParallelChecks, else 1000;
                    1 checks one host after another)
  --attempts N      count a host as down after N failed checks in a row,
                    1 to 10; a host that was up is checked again at once
                    (default: the settings file's Attempts, else 1)
  --echo-count N    send N echo requests in one check of an IP or LAN host,
                    1 to 10; its loss is the share left unanswered
                    (default: the settings file's EchoCount, else 1)
  --slow-round-trip MS
                    count an answering host as slow when its round trip
                    passes MS milliseconds, 0 to 60000; 0 never does
                    (default: the settings file's SlowRoundTrip, else 0)
  --slow-loss PERCENT
                    count an answering host as slow when its loss passes
                    PERCENT, 0 to 100; 0 never does
                    (default: the settings file's SlowLoss, else 0)
  --format FORMAT   text (default): the log lines and reports;
                    json: one JSON object per cycle on a line of its own;
                    openmetrics: the Prometheus text format per cycle
                    (pelmora_host_up, pelmora_host_rtt_seconds,
                    pelmora_last_check_timestamp_seconds)
  --output FILE     with json or openmetrics: after each cycle, replace FILE
                    atomically with that cycle instead of printing it (for
                    node_exporter's textfile collector); when FILE cannot be
                    written, say why and exit 2
  --list            print the host list as it is read (kind, target, what is
                    probed, proxy) and exit
  -v, --verbose     also print on standard error how many hosts are checked
                    at the same time, and one line per probe with the
                    outcome and the probe's error text
  -q, --quiet       print nothing; only the exit status tells
  -h, --help        print this text and exit

Exit status: 0 when every host was up after the last cycle, 1 when any was
down, 2 for bad options or a settings file that cannot be read.
ICMP checks need root, the capability cap_net_raw, or a group allowed by
net.ipv4.ping_group_range. Ctrl+C stops at once.
)";
}

} // namespace pelmora
