#pragma once

#include <string_view>

#include "core/i18n/translatable_form.h"

namespace pelmora {

class IniDocument;

// Sets what one key of a window's section names to the value (UTF-8 text as
// the language file gave it), by the key's form:
// - "name": the component's implied property, or the window's own property
//   of that name when the window has no such component;
// - "component.property": that property, its value read in the kind the
//   property takes;
// - "component.property(index)": one string of a string list, as read;
// - "component(index)": one string of the list Items, a leading "." of the
//   value dropped so that an item can begin with the blank the INI reader
//   would otherwise remove.
// False when the key fits no form, names nothing the window has, or the value
// cannot be read in the property's kind or lies outside its range; nothing
// changed then.
bool ApplyTranslation(TranslatableForm& form, std::string_view key, std::string_view value);

// Applies every key of the section of the window named `windowName`
// (FormSectionName) in file order, the first value of a name for each,
// skipping silently what cannot be applied. Only what the file names
// changes: texts of an earlier language stay where it is silent.
void ApplyFormSection(TranslatableForm& form, std::string_view windowName,
                      const IniDocument& language);

} // namespace pelmora
