/*
 * Holds the table of setting keys, each row giving a section, key, kind, the Settings or PopUpFont
 * member it fills, its defaults, and optional bounds and command-line option. A compile-time check
 * proves that each row's kind suits the type of its member. FindSettingKey looks rows up ignoring
 * case. ReadKey takes a row's value from an IniDocument and falls back to the default when a
 * number is out of bounds. SetNumber stores a number into the row's member, and StoredText turns
 * the member back into file text.
 */
#include "core/config/setting_keys.h"

#include <array>
#include <stdexcept>
#include <type_traits>

#include "core/config/ini_document.h"

namespace pelmora {
namespace {

// ReportStyle runs from Automatic (0) to Both (3), so these bounds cover each enumerator and
// nothing past them.
constexpr SettingBounds kReportStyles{0, static_cast<std::int32_t>(ReportStyle::Both)};
constexpr SettingBounds kParallelChecks{1, 100000};
constexpr SettingBounds kAttempts{1, 10};
constexpr SettingBounds kEchoCount{1, 10};
// Every probe gives up long before a minute, so a larger limit would never be
// passed.
constexpr SettingBounds kSlowRoundTrip{0, 60000};
constexpr SettingBounds kSlowLoss{0, 100};

// The helpers fill the row in member order: section, key, kind, field, numeric default, text
// default, bounds and option. Each kind leaves the slots it does not use empty.
constexpr SettingKey HostLinesKey(std::string_view section, std::string_view prefix,
                                  SettingField field)
{
    return {section, prefix, SettingKind::HostLines, field, 0, {}, std::nullopt, {}};
}

constexpr SettingKey BooleanKey(std::string_view section, std::string_view key, SettingField field)
{
    return {section, key, SettingKind::Boolean, field, 0, {}, std::nullopt, {}};
}

constexpr SettingKey IntegerKey(std::string_view section, std::string_view key, SettingField field,
                                std::int32_t fallback,
                                std::optional<SettingBounds> bounds = std::nullopt,
                                std::string_view checkOption = {})
{
    return {section, key, SettingKind::Integer, field, fallback, {}, bounds, checkOption};
}

constexpr SettingKey TextKey(std::string_view section, std::string_view key, SettingField field,
                             std::string_view fallback)
{
    return {section, key, SettingKind::Text, field, 0, fallback, std::nullopt, {}};
}

// If a section and key pair appeared twice, FindSettingKey would only ever return the first of
// those rows.
constexpr std::array kKeys{
    HostLinesKey("HostList", "Item", &Settings::hosts),
    BooleanKey("View", "FontStyleBold", &PopUpFont::bold),
    BooleanKey("View", "FontStyleItalic", &PopUpFont::italic),
    IntegerKey("View", "FontSize", &PopUpFont::size, 10),
    IntegerKey("View", "FontColor", &PopUpFont::color, 0),
    TextKey("View", "FontName", &PopUpFont::name, "MS Sans Serif"),
    IntegerKey("View", "ReportStyle", &Settings::reportStyle,
               static_cast<std::int32_t>(ReportStyle::Automatic), kReportStyles),
    // The intervals are taken as they are: 0 leaves a timer silent.
    IntegerKey("CheckParams", "CheckPeriod", &Settings::checkPeriod, 60000),
    IntegerKey("CheckParams", "PopUpInterval", &Settings::popUpInterval, 5000),
    // 0 would check nothing and a huge number would only exhaust descriptors.
    IntegerKey("CheckParams", "ParallelChecks", &Settings::parallelChecks,
               static_cast<std::int32_t>(kDefaultParallelChecks), kParallelChecks, "--parallel"),
    IntegerKey("CheckParams", "Attempts", &Settings::attempts, 1, kAttempts, "--attempts"),
    IntegerKey("CheckParams", "EchoCount", &Settings::echoCount, 1, kEchoCount, "--echo-count"),
    IntegerKey("CheckParams", "SlowRoundTrip", &Settings::slowRoundTrip, 0, kSlowRoundTrip,
               "--slow-round-trip"),
    IntegerKey("CheckParams", "SlowLoss", &Settings::slowLoss, 0, kSlowLoss, "--slow-loss"),
    TextKey("General", "Language", &Settings::language, "English"),
};

// Each kind keeps its values in fields of one shape; a count or an enum
// needs bounds from 0 up, so that every number read fits it.
constexpr bool FitsItsField(const SettingKey& row)
{
    const SettingField& f = row.field;
    // An option is refused outside the bounds that it names.
    if (!row.checkOption.empty() && !row.bounds) {
        return false;
    }
    switch (row.kind) {
    case SettingKind::HostLines:
        return std::holds_alternative<std::vector<HostLine> Settings::*>(f);
    case SettingKind::Boolean: return std::holds_alternative<bool PopUpFont::*>(f);
    case SettingKind::Text:
        return std::holds_alternative<std::string PopUpFont::*>(f) ||
               std::holds_alternative<std::string Settings::*>(f);
    case SettingKind::Integer:
        // For example, the size_t ParallelChecks row passes because of its bounds {1, 100000}.
        // With no bounds, or with a minimum of -1, the build would stop.
        return std::holds_alternative<std::int32_t PopUpFont::*>(f) ||
               std::holds_alternative<std::int32_t Settings::*>(f) ||
               (row.bounds && row.bounds->min >= 0 &&
                (std::holds_alternative<std::size_t Settings::*>(f) ||
                 std::holds_alternative<ReportStyle Settings::*>(f)));
    }
    // Reached only when the kind holds a value outside the listed enumerators.
    return false;
}

constexpr bool EveryRowFitsItsField()
{
    for (const SettingKey& row : kKeys) {
        if (!FitsItsField(row)) {
            return false;
        }
    }
    return true;
}
// Evaluated at compile time, so a row whose kind and member disagree stops the build.
static_assert(EveryRowFitsItsField());

} // namespace

std::span<const SettingKey> SettingKeys()
{
    return kKeys;
}

const SettingKey& FindSettingKey(std::string_view section, std::string_view key)
{
    for (const SettingKey& row : kKeys) {
        // Both parts compare ignoring case, so "view"/"fontsize" finds the FontSize row.
        if (EqualsIgnoringCase(row.section, section) && EqualsIgnoringCase(row.key, key)) {
            return row;
        }
    }
    // An unknown pair is not answered with a default: it throws, naming "section/key".
    throw std::out_of_range("no setting " + std::string(section) + "/" + std::string(key));
}

std::string StoredText(const SettingKey& row, const Settings& settings)
{
    // The member's type picks the branch at compile time. Text is returned as it is, a bool as "1"
    // or "0", and ReportStyle as its underlying number (Both gives "3"). Other numbers go through
    // to_string, so a size of 12 gives "12".
    return std::visit(
        [&row, &settings](auto member) -> std::string {
            const auto& value = FieldOf(settings, member);
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                return value;
            } else if constexpr (std::is_same_v<Value, bool>) {
                return value ? "1" : "0";
            } else if constexpr (std::is_same_v<Value, ReportStyle>) {
                return std::to_string(static_cast<std::int32_t>(value));
            } else if constexpr (std::is_arithmetic_v<Value>) {
                return std::to_string(value);
            } else {
                // The host list's vector member lands here, because it holds no single value.
                throw std::logic_error(std::string(row.key) + " is no single value");
            }
        },
        row.field);
}

void ReadKey(const SettingKey& row, const IniDocument& ini, Settings& settings)
{
    if (row.kind == SettingKind::Text) {
        std::visit(
            [&](auto member) {
                auto& value = FieldOf(settings, member);
                // The if constexpr lets one lambda compile for every alternative of the field
                // variant, while only a string member is assigned.
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>) {
                    value = ini.ReadString(row.section, row.key, row.defaultText);
                }
            },
            row.field);
        return;
    }
    // Every other row is read as an integer, defaulting when the key is missing. A value outside
    // the bounds is replaced by the default rather than clamped, so ReportStyle 7 becomes
    // Automatic and ParallelChecks 0 becomes kDefaultParallelChecks. Rows without bounds accept
    // any int32.
    const std::int32_t number = ini.ReadInteger(row.section, row.key, row.defaultNumber);
    SetNumber(row, settings,
              !row.bounds || row.bounds->Contains(number) ? number : row.defaultNumber);
}

void SetNumber(const SettingKey& row, Settings& settings, std::int32_t number)
{
    std::visit(
        [&](auto member) {
            auto& value = FieldOf(settings, member);
            using Value = std::remove_cvref_t<decltype(value)>;
            // Any nonzero number sets a bool, so a stored 2 reads as true. Integers and enums are
            // cast with no range check of their own; that check lies with the caller, as in
            // ReadKey.
            if constexpr (std::is_same_v<Value, bool>) {
                value = number != 0;
            } else if constexpr (std::is_arithmetic_v<Value> || std::is_enum_v<Value>) {
                value = static_cast<Value>(number);
            } else {
                throw std::logic_error(std::string(row.key) + " is no number");
            }
        },
        row.field);
}

} // namespace pelmora
