#pragma once

#include <string>
#include <vector>

#include "core/help/help_file.h"

namespace pelmora {

// Topic 1 is the table of contents: the Help menu item opens it, and the
// viewer's Contents button leads to it.
inline constexpr int kContentsTopic = 1;

// Where the help viewer is: the help file it shows, the topic it shows, and
// the topics visited before it, for Back.
class HelpNavigator {
public:
    // Moves to topic `number` of `file`, which must hold it. A viewer that
    // was closed (`fresh`) starts without history; an open one keeps the
    // topic it showed until now for Back.
    void Open(HelpFile file, int number, bool fresh);

    // Follows a link or Contents; false, and nothing changes, when the file
    // has no such topic or it is the one shown.
    bool GoTo(int number);

    // Back to the last topic visited that the file still has (it may have
    // changed since); the history is used up when none is left.
    void Back();

    // The topic shown; null before the first Open.
    const HelpTopic* Current() const { return file_.Find(current_); }
    int CurrentNumber() const { return current_; }
    bool CanGoBack() const { return !history_.empty(); }
    // Contents leads somewhere: the file has the topic and it is not shown.
    bool CanShowContents() const;

    // The viewer window's title for the topic shown.
    std::string WindowTitle() const;

private:
    HelpFile file_;
    int current_ = 0;
    std::vector<int> history_;
};

} // namespace pelmora
