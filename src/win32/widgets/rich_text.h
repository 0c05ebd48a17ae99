#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win32/widgets/control.h"

namespace pelmora {

// A read-only rich edit control showing paragraphs of styled runs of text,
// where a run may be a link: a click on it runs the link handler with the
// run's link number.
class RichText final : public Control {
public:
    enum class Style { Plain, Heading, Fixed, Link };
    struct Run {
        std::wstring text;
        Style style = Style::Plain;
        int link = 0; // for a Link run
    };
    struct Paragraph {
        std::vector<Run> runs;
        bool bullet = false;
    };

    RichText(HWND parent, std::string name, int id);

    // Replaces the whole text and scrolls to its start.
    void Show(const std::vector<Paragraph>& paragraphs);
    void OnLink(std::function<void(int link)> followed) { followed_ = std::move(followed); }
    // Where the first run leading to `link` starts, in the control's client
    // coordinates; none when no run leads there.
    std::optional<POINT> LinkPlace(int link) const;

    LRESULT Notified(const NMHDR& header) override;

private:
    struct LinkRange {
        LONG start;
        LONG end;
        int link;
    };

    void Format(LONG start, LONG end, Style style) const;
    void Indent(LONG start, LONG end) const;
    const LinkRange* LinkAt(LONG position) const;

    std::vector<LinkRange> links_;
    std::function<void(int link)> followed_;
};

} // namespace pelmora
