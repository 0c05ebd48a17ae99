#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// What a desktop or Windows notification shows of an end-of-cycle report:
// its first line as the title, the lines below it as the text, each line
// and the whole without surrounding blanks.
struct NotificationText {
    std::string summary;
    std::string body;

    bool operator==(const NotificationText&) const = default;
};

NotificationText NotificationTextOf(std::string_view report);

} // namespace pelmora
