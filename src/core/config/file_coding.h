#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmora {

// How a settings or language file's bytes become the core's text and back.
// A file of well-formed UTF-8 (or one that starts with its byte order mark)
// is UTF-8. Any other was written in the system's 8-bit code page by an
// older copy: its text is read in that code page, but for lines that are
// well-formed UTF-8 (added since by an editor), and writing gives every
// line whose text is still one the file held, and every value that is still
// one of its values, the very bytes they were read from: what the user did
// not change stays byte for byte, also under a key of another number. A new or
// changed line goes into the code page too (in UTF-8 when its bytes there
// would read as UTF-8), unless one of its characters has no place there:
// then the whole file is written in UTF-8, which loses nothing and reads
// back the same.
class FileCoding {
public:
    // The bytes' text, and the coding that writes it back.
    static FileCoding Read(std::string_view bytes, std::string& text);

    std::string Write(std::string text) const;

private:
    // A text and the bytes of each place it was read from, in file order
    // (a line in UTF-8 and one in the code page may read alike).
    using Variants = std::unordered_map<std::string, std::vector<std::string>>;
    // How many places of each text one write has given out so far.
    using Used = std::unordered_map<std::string, std::size_t>;

    // The line's bytes in the code page, or none when it does not fit.
    std::optional<std::string> EncodeLine(std::string_view line, Used& lines, Used& values) const;
    // The same for a line the file did not hold.
    static std::optional<std::string> NewLine(std::string_view line);
    // The bytes of the next place of `text`, the last one again once all
    // were given; none when the file did not hold it.
    static const std::string* NextBytes(const Variants& variants, Used& used,
                                        const std::string& text);

    bool legacy_ = false;
    // Each line's text, without its line end, and the bytes it was read from.
    Variants lineBytes_;
    // The same for each key line's value, without the blanks around it.
    Variants valueBytes_;
};

} // namespace pelmora
