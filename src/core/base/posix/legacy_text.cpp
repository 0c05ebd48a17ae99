#include "core/base/legacy_text.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <utility>

#include "core/base/posix/ansi_code_page.h"

namespace pelmora {
namespace {

// What iconv_open gives when it has no converter between the two.
iconv_t NoConverter()
{
    return reinterpret_cast<iconv_t>(-1); // NOLINT(performance-no-int-to-ptr)
}

struct Converter {
    iconv_t handle;
    Converter(const char* to, const char* from) : handle(::iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter()
    {
        if (handle != NoConverter()) {
            ::iconv_close(handle);
        }
    }
};

// One converter per direction and code page, per thread (a converter has a
// state of its own), made at its first use.
iconv_t ConverterFor(const char* to, const char* from)
{
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Converter>> made;
    std::unique_ptr<Converter>& converter = made[{to, from}];
    if (!converter) {
        converter = std::make_unique<Converter>(to, from);
    }
    if (converter->handle != NoConverter()) {
        ::iconv(converter->handle, nullptr, nullptr, nullptr, nullptr);
    }
    return converter->handle;
}

// Converts as far as it can; returns false at the first sequence the target
// cannot take, with `in` at it.
bool Convert(iconv_t converter, std::string_view& in, std::string& out)
{
    std::array<char, 1024> buffer{};
    // iconv takes no const input, though it never writes to it.
    char* from = const_cast<char*>(in.data()); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    std::size_t fromLeft = in.size();
    while (fromLeft > 0) {
        char* to = buffer.data();
        std::size_t toLeft = buffer.size();
        const std::size_t result = ::iconv(converter, &from, &fromLeft, &to, &toLeft);
        out.append(buffer.data(), static_cast<std::size_t>(to - buffer.data()));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            in = in.substr(in.size() - fromLeft);
            return false;
        }
    }
    in = {};
    return true;
}

// Whether the user's code page gives the byte no character of its own.
bool LeftOut(char byte)
{
    iconv_t converter = ConverterFor("UTF-8", UsersAnsiCodePage());
    std::string_view in(&byte, 1);
    std::string ignored;
    return converter != NoConverter() && !Convert(converter, in, ignored);
}

} // namespace

// The files of older copies are in the code page a Windows system with the
// user's locale uses (UsersAnsiCodePage); without a converter the bytes
// stand as they are.
std::string Utf8FromLegacy(std::string_view bytes)
{
    iconv_t converter = ConverterFor("UTF-8", UsersAnsiCodePage());
    if (converter == NoConverter()) {
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    while (!Convert(converter, bytes, text)) {
        // A byte the code page leaves undefined reads as Windows reads it,
        // a C1 control for 0x80 to 0x9F; anything else as U+FFFD.
        const auto byte = static_cast<unsigned char>(bytes.front());
        if (byte >= 0x80 && byte <= 0x9F) {
            text += '\xC2';
            text += static_cast<char>(byte);
        } else {
            text += "\xEF\xBF\xBD";
        }
        bytes.remove_prefix(1);
        ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    return text;
}

std::optional<std::string> LegacyFromUtf8(std::string_view text)
{
    iconv_t converter = ConverterFor(UsersAnsiCodePage(), "UTF-8");
    if (converter == NoConverter()) {
        return std::string(text);
    }
    std::string bytes;
    bytes.reserve(text.size());
    while (!Convert(converter, text, bytes)) {
        // The C1 control that a byte the code page leaves out reads as goes
        // back to that byte, as on Windows; any other character is refused.
        const auto second = text.size() >= 2 ? static_cast<unsigned char>(text[1]) : 0;
        if (!text.starts_with('\xC2') || second < 0x80 || second > 0x9F ||
            !LeftOut(static_cast<char>(second))) {
            return std::nullopt;
        }
        bytes += static_cast<char>(second);
        text.remove_prefix(2);
        ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    return bytes;
}

} // namespace pelmora
