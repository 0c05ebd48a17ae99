#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace pelmora {

class IniDocument;

// The name of the current language; empty until LoadLanguageName first runs.
const std::string& CurrentLanguage();
void SetCurrentLanguage(std::string name);

// Languages/<name>.lng in the program's data folder (DataDir).
std::filesystem::path LanguageFilePath(std::string_view languageName);
std::filesystem::path LanguagesFolder();

// The text of a message key in the current language, as the language file
// holds it at the call (an edited file counts at once, but for a rewrite of
// the same size with its old write time put back, on Windows: that one
// within 5 s); the key itself when the file has no text for it, the empty
// text when the file gives an empty value.
std::string MessageText(std::string_view key);

// The current language file's document, as MessageText reads it: the forms
// translate from it too, so opening a window reads the file only when it
// changed or a few seconds went by.
std::shared_ptr<const IniDocument> CurrentLanguageDocument();

// Sets the current language from "Language" of section "General" in the
// settings file (SettingsFilePath; "English" by default). The tray program
// calls LoadLanguageNameAndRetranslate (form_translation.h), which also
// translates its windows.
void LoadLanguageName();

} // namespace pelmora
