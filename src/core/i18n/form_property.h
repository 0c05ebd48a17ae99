#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pelmora {

// The properties a language file can set on a window and its components,
// by the kind of value each takes. Each is bound to its component: the
// setter changes what the window shows exactly as the program's own code
// would, so whatever the control does on such a change happens. Texts are
// UTF-8.
struct TextProperty {
    std::function<void(const std::string&)> set;
};
struct IntegerProperty {
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::function<void(std::int32_t)> set;
};
// Yes/no (0 = no, 1 = yes) and other enumerations, by ordinal 0 .. count-1.
struct EnumProperty {
    std::int32_t count = 0;
    std::function<void(std::int32_t)> set;
};
struct CharacterProperty {
    std::function<void(char32_t)> set;
};
struct FloatProperty {
    double min = 0;
    double max = 0;
    std::function<void(double)> set;
};
struct StringListProperty {
    std::function<std::vector<std::string>()> get;
    std::function<void(const std::vector<std::string>&)> set;
};
using FormProperty = std::variant<TextProperty, IntegerProperty, EnumProperty, CharacterProperty,
                                  FloatProperty, StringListProperty>;

// A property as its component publishes it; language files match the name
// without regard to case.
struct NamedProperty {
    std::string_view name;
    FormProperty property;
};

} // namespace pelmora
