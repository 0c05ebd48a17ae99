/*
 * Tracks which topic of one help file is shown, with a back history of earlier topic numbers.
 */
#include "core/help/help_navigator.h"

#include <utility>

namespace pelmora {

void HelpNavigator::Open(HelpFile file, int number, bool fresh)
{
    file_ = std::move(file);
    // A fresh open drops the history. Otherwise the previous topic is pushed, unless the same
    // number is reopened.
    if (fresh) {
        history_.clear();
    } else if (number != current_) {
        history_.push_back(current_);
    }
    current_ = number;
}

bool HelpNavigator::GoTo(int number)
{
    if (number == current_ || file_.Find(number) == nullptr) {
        return false;
    }
    history_.push_back(current_);
    current_ = number;
    return true;
}

void HelpNavigator::Back()
{
    // The history can hold numbers from a file opened earlier, so absent topics are skipped. For
    // example, with history 3, 7 and topic 7 absent, 7 is popped and 3 is shown. An empty history
    // leaves the current topic.
    while (!history_.empty()) {
        const int number = history_.back();
        history_.pop_back();
        if (file_.Find(number) != nullptr) {
            current_ = number;
            return;
        }
    }
}

bool HelpNavigator::CanShowContents() const
{
    return current_ != kContentsTopic && file_.Find(kContentsTopic) != nullptr;
}

std::string HelpNavigator::WindowTitle() const
{
    const HelpTopic* topic = Current();
    return (topic != nullptr ? topic->title + " - " : std::string()) + "Tamsel Vexmon Help";
}

} // namespace pelmora
