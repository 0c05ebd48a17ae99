#pragma once

#include <QObject>

#include <functional>
#include <string>

#include "core/shell/posted_hand_over.h"

namespace pelmora {

// Hands the check worker's steps to the Qt event loop of the thread that
// owns `context`: a queued call, which every event loop on that thread
// serves, modal dialogs' loops included. A failed step's message goes to
// `showError` (by default an error box); nothing is thrown through Qt's
// event loop, which is not made for it.
class QtHandOver final : public PostedHandOver {
public:
    explicit QtHandOver(QObject* context, ShowError showError = ShowErrorInBox);

    void ServeUntil(const std::function<bool()>& finished) override;
    void Notify() override;

protected:
    bool PostStep() override;

private:
    static void ShowErrorInBox(const std::string& message);

    QObject* context_;
};

} // namespace pelmora
