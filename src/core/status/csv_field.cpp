/*
 * Makes one CSV field: a "'" before a leading formula character, then RFC 4180 quoting only when
 * the text needs it. For example, a"b becomes "a""b".
 */
#include "core/status/csv_field.h"

namespace pelmora {

std::string CsvField(std::string_view text)
{
    std::string field;
    if (!text.empty() &&
        std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        field += '\'';
    }
    field += text;
    // The check runs on the prefixed field, so the added quote is inside any quoting.
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

} // namespace pelmora
