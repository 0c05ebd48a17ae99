#include "core/config/file_coding.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/base/char_class.h"
#include "core/base/legacy_text.h"
#include "core/base/utf8.h"

namespace pelmora {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Calls `each` with every line of the text and its line end (LF, CR LF, a
// CR alone, or none at the end). The line ends are ASCII, and no byte of a
// multibyte character in a Windows code page is CR or LF, so the bytes and
// their text split alike.
template <typename Each> void ForEachLine(std::string_view text, Each each)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lineBreak = text.find_first_of("\r\n", start);
        if (lineBreak == std::string_view::npos) {
            each(text.substr(start), std::string_view());
            return;
        }
        const std::size_t endSize = text.substr(lineBreak, 2) == "\r\n" ? 2 : 1;
        each(text.substr(start, lineBreak - start), text.substr(lineBreak, endSize));
        start = lineBreak + endSize;
    }
}

// What follows a line's first "=", without the blanks around it: a value
// the program may write again under another key (hosts are renumbered).
std::string_view ValueOf(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    return Trim(line.substr(equals + 1), IsLineSpace);
}

} // namespace

FileCoding FileCoding::Read(std::string_view bytes, std::string& text)
{
    FileCoding coding;
    if (bytes.starts_with(kByteOrderMark) || IsValidUtf8(bytes)) {
        text = std::string(bytes);
        return coding;
    }
    coding.legacy_ = true;
    text.clear();
    text.reserve(bytes.size());
    ForEachLine(bytes, [&](std::string_view line, std::string_view end) {
        // A line added in UTF-8 to an older copy's file (by an editor, or
        // by a save that found no place for it in the code page) is read as
        // such; "=" and the blanks are ASCII, so the value lies at the same
        // place in the bytes and in the text.
        std::string lineText = IsValidUtf8(line) ? std::string(line) : Utf8FromLegacy(line);
        text += lineText;
        text += end;
        const std::string_view value = ValueOf(line);
        if (!value.empty()) {
            coding.valueBytes_[std::string(ValueOf(lineText))].emplace_back(value);
        }
        coding.lineBytes_[std::move(lineText)].emplace_back(line);
    });
    return coding;
}

const std::string* FileCoding::NextBytes(const Variants& variants, Used& used,
                                         const std::string& text)
{
    const auto found = variants.find(text);
    if (found == variants.end()) {
        return nullptr;
    }
    std::size_t& given = used[text];
    const std::string& bytes = found->second[std::min(given, found->second.size() - 1)];
    ++given;
    return &bytes;
}

std::optional<std::string> FileCoding::EncodeLine(std::string_view line, Used& lines,
                                                  Used& values) const
{
    if (const std::string* known = NextBytes(lineBytes_, lines, std::string(line))) {
        return *known;
    }
    // A known value keeps its bytes; the key around it is new text.
    const std::string_view value = ValueOf(line);
    const std::string* known =
        value.empty() ? nullptr : NextBytes(valueBytes_, values, std::string(value));
    if (known == nullptr) {
        return NewLine(line);
    }
    const auto at = static_cast<std::size_t>(value.data() - line.data());
    const std::optional<std::string> before = LegacyFromUtf8(line.substr(0, at));
    const std::optional<std::string> after = LegacyFromUtf8(line.substr(at + value.size()));
    if (!before || !after) {
        return std::nullopt;
    }
    return *before + *known + *after;
}

std::optional<std::string> FileCoding::NewLine(std::string_view line)
{
    std::optional<std::string> bytes = LegacyFromUtf8(line);
    // Code-page bytes that are well-formed UTF-8 too ("\xC3\xA9" for "Ã©")
    // would read back as UTF-8: such a line is written in UTF-8, which reads
    // back as it is.
    if (bytes && *bytes != line && IsValidUtf8(*bytes)) {
        return std::string(line);
    }
    return bytes;
}

std::string FileCoding::Write(std::string text) const
{
    if (!legacy_) {
        return text;
    }
    std::string bytes;
    bytes.reserve(text.size());
    bool fits = true;
    Used lines;
    Used values;
    ForEachLine(text, [&](std::string_view line, std::string_view end) {
        const std::optional<std::string> encoded =
            fits ? EncodeLine(line, lines, values) : std::nullopt;
        fits = encoded.has_value();
        if (fits) {
            bytes += *encoded;
            bytes += end;
        }
    });
    return fits ? bytes : text;
}

} // namespace pelmora
