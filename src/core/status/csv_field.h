#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// A text as one field of a CSV line (RFC 4180): in double quotes, its own
// doubled, when it holds a comma, a double quote, a CR or an LF.
//
// A text that starts with "=", "+", "-", "@", a tab or a CR gets a "'"
// before it. Spreadsheets read such a field as a formula, and the history
// goes to people who open it in one: a target or a translated text such as
// "=HYPERLINK(...)" or "@SUM(...)" would run on their machine. The quote
// makes the spreadsheet show the text as text.
std::string CsvField(std::string_view text);

} // namespace pelmora
