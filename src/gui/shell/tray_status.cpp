/*
 * Keeps an OverallStatus in step with the host list's changes and puts its picture and tooltip on
 * the tray icon. Each mirror call updates the status and then calls Show, which changes the icon
 * only where it differs from what is shown. A dynamic-property change on the icon gives the status
 * its new hint.
 */
#include "gui/shell/tray_status.h"

#include <QEvent>
#include <QSystemTrayIcon>
#include <QVariant>

#include "gui/config/local_text.h"
#include "gui/i18n/property_registry.h"
#include "gui/shell/image_list.h"

namespace pelmora {

TrayStatus::TrayStatus(QSystemTrayIcon* icon) : QObject(icon), icon_(icon)
{
    icon_->installEventFilter(this);
    // Shows at once, so the icon has its picture and tooltip before any change arrives.
    Show();
}

void TrayStatus::Reset()
{
    status_.Reset();
    Show();
}

void TrayStatus::Appended(HostState state, bool slow)
{
    status_.Appended(state, slow);
    Show();
}

void TrayStatus::Changed(std::size_t index, HostState state, bool slow)
{
    status_.Changed(index, state, slow);
    Show();
}

void TrayStatus::SetRunning(bool running)
{
    status_.SetRunning(running);
    Show();
}

bool TrayStatus::eventFilter(QObject* watched, QEvent* event)
{
    // A language applied to the icon sets its hint; the counts go back on.
    if (watched == icon_ && event->type() == QEvent::DynamicPropertyChange) {
        status_.SetHint(ToLocal8Bit(icon_->property(kTrayHintProperty).toString()));
        Show();
    }
    // Always returns the base result, so the icon still gets the event.
    return QObject::eventFilter(watched, event);
}

void TrayStatus::Show()
{
    const TrayState state = status_.State();
    // shown_ starts empty, so the first Show always sets the picture.
    if (shown_ != state) {
        icon_->setIcon(TrayIconPicture(state));
        shown_ = state;
    }
    const QString tip = FromLocal8Bit(status_.Tooltip());
    if (icon_->toolTip() != tip) {
        icon_->setToolTip(tip);
    }
}

} // namespace pelmora
