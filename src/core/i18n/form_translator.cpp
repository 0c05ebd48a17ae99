/*
 * Sets a window's properties from its section of a language file. ApplyFormSection hands each key
 * to ApplyTranslation, which parses the key, looks the component up through the TranslatableForm,
 * then sets either a whole property or one string of a string list. A whole value goes through
 * WholeValue, a visitor over the FormProperty variant. It reads the value in the property's kind
 * and checks its range before the setter runs, so a rejected value calls no setter.
 */
#include "core/i18n/form_translator.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/utf8.h"
#include "core/config/ini_document.h"
#include "core/i18n/comma_text.h"
#include "core/i18n/form_section.h"
#include "core/i18n/locale_float.h"
#include "core/i18n/translation_key.h"

namespace pelmora {
namespace {

// The first name that matches wins; its property is moved out of the list that Properties returned
// for this call.
std::optional<FormProperty>
FindProperty(TranslatableForm& form, TranslatableForm::Component component, std::string_view name)
{
    for (NamedProperty& published : form.Properties(component)) {
        if (EqualsIgnoringCase(published.name, name)) {
            return std::move(published.property);
        }
    }
    return std::nullopt;
}

// The code point of the first character; none for an empty or malformed
// start.
std::optional<char32_t> FirstCharacter(std::string_view text)
{
    const std::size_t length = Utf8CharacterLength(text, 0);
    if (length == 0) {
        return std::nullopt;
    }
    // Payload bits of the lead byte, by sequence length: "é" is C3 A9, length 2, so C3 & 0x1F = 3,
    // then (3 << 6) | (A9 & 0x3F) = 0xE9.
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(text[0]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3FU);
    }
    return code;
}

// Applies a value to a whole property by the kind of value it takes; false
// when the value cannot be read in that kind or lies outside its range.
class WholeValue {
public:
    WholeValue(TranslatableForm& form, std::string_view value) : form_(form), value_(value) {}

    bool operator()(const TextProperty& property) const
    {
        property.set(std::string(value_));
        return true;
    }

    bool operator()(const IntegerProperty& property) const
    {
        const auto number = ParseProfileInteger(value_);
        // The range is inclusive: with min 0 and max 10, "10" is set, while "11" or a number that
        // cannot be read returns false.
        if (!number || *number < property.min || *number > property.max) {
            return false;
        }
        property.set(*number);
        return true;
    }

    bool operator()(const EnumProperty& property) const
    {
        // Names of the values are not taken, only their ordinals.
        const auto ordinal = ParseProfileInteger(value_);
        // A count of 0 rejects every ordinal; for a yes/no property "2" fails.
        if (!ordinal || *ordinal < 0 || *ordinal >= property.count) {
            return false;
        }
        property.set(*ordinal);
        return true;
    }

    bool operator()(const CharacterProperty& property) const
    {
        // Only the first character counts: "Abc" sets 'A'.
        const auto character = FirstCharacter(value_);
        if (!character) {
            return false;
        }
        property.set(*character);
        return true;
    }

    bool operator()(const FloatProperty& property) const
    {
        // Read with the window's own decimal separator or "."; the range is inclusive, as for
        // integers.
        const auto number = ParseLocaleFloat(value_, form_.DecimalSeparator());
        if (!number || *number < property.min || *number > property.max) {
            return false;
        }
        property.set(*number);
        return true;
    }

    bool operator()(const StringListProperty& property) const
    {
        // The value replaces the whole list; this kind never fails.
        property.set(SplitCommaText(value_));
        return true;
    }

private:
    TranslatableForm& form_;
    std::string_view value_;
};

bool ApplyWhole(TranslatableForm& form, TranslatableForm::Component target,
                std::string_view propertyName, std::string_view value)
{
    const auto property = FindProperty(form, target, propertyName);
    return property && std::visit(WholeValue(form, value), *property);
}

bool ApplyListString(TranslatableForm& form, TranslatableForm::Component component,
                     std::string_view propertyName, std::int32_t index, std::string_view value)
{
    const auto property = FindProperty(form, component, propertyName);
    // Only a string list qualifies. It is read whole, one string is replaced and the list is
    // written back whole, so the other strings keep their text.
    const auto* list = property ? std::get_if<StringListProperty>(&*property) : nullptr;
    if (list == nullptr) {
        return false;
    }
    std::vector<std::string> items = list->get();
    // An index at or past the end fails, so the list never grows.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        return false;
    }
    items[static_cast<std::size_t>(index)] = value;
    list->set(items);
    return true;
}

} // namespace

bool ApplyTranslation(TranslatableForm& form, std::string_view key, std::string_view value)
{
    const auto parsed = ParseTranslationKey(key);
    if (!parsed) {
        return false;
    }
    TranslatableForm::Component component = form.FindComponent(parsed->component);
    if (parsed->form == KeyForm::Name) {
        if (component == nullptr) {
            // No component has that name, so the key is taken as the window's own property of that
            // name.
            return ApplyWhole(form, nullptr, parsed->component, value);
        }
        const std::string_view implied = form.ImpliedProperty(component);
        // A kind without an implied property, such as a list box, takes no bare-name key.
        return !implied.empty() && ApplyWhole(form, component, implied, value);
    }
    if (component == nullptr) {
        return false;
    }
    switch (parsed->form) {
    case KeyForm::Property: return ApplyWhole(form, component, parsed->property, value);
    case KeyForm::Item:
        // The INI reader trims a value; a leading "." lets an item keep the
        // blank after it.
        if (value.starts_with('.')) {
            // For example "List(0)=. Total" arrives here as ". Total" and sets " Total".
            value.remove_prefix(1);
        }
        return ApplyListString(form, component, parsed->property, parsed->index, value);
    case KeyForm::ListString:
        return ApplyListString(form, component, parsed->property, parsed->index, value);
    case KeyForm::Name: break;
    }
    return false;
}

void ApplyFormSection(TranslatableForm& form, std::string_view windowName,
                      const IniDocument& language)
{
    const std::string_view section = FormSectionName(windowName);
    // The result of each key is dropped, so a key that fails stops none of the keys after it; a
    // key with no value is applied as empty text.
    for (const std::string& key : language.KeyNames(section)) {
        // The first key of a name gives the value, as for any profile read.
        ApplyTranslation(form, key, language.Value(section, key).value_or(std::string()));
    }
}

} // namespace pelmora
