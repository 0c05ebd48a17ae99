/*
 * Connects PostedHandOver to Qt: steps run as queued calls on context_'s thread, and ServeUntil
 * runs that thread's events until its condition holds.
 */
#include "gui/shell/qt_hand_over.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <utility>

#include "gui/config/error_box.h"

namespace pelmora {

QtHandOver::QtHandOver(QObject* context, ShowError showError)
    : PostedHandOver(std::move(showError)), context_(context)
{
}

void QtHandOver::ShowErrorInBox(const std::string& message)
{
    ShowErrorBox(nullptr, message);
}

bool QtHandOver::PostStep()
{
    return QMetaObject::invokeMethod(
        context_, [this] { RunStep(); }, Qt::QueuedConnection);
}

void QtHandOver::ServeUntil(const std::function<bool()>& finished)
{
    while (!finished()) {
        // WaitForMoreEvents blocks until some event comes, such as one posted by Notify.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void QtHandOver::Notify()
{
    // An empty queued call whose only job is to wake a loop blocked in ServeUntil, so that it
    // checks its condition again.
    QMetaObject::invokeMethod(
        context_, [] {}, Qt::QueuedConnection);
}

} // namespace pelmora
