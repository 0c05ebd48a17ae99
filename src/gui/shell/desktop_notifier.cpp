#include "gui/shell/desktop_notifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "core/config/posix/autostart_entry.h"
#include "core/shell/notification_text.h"

namespace pelmora {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

} // namespace

NotificationMarkup NotificationMarkupOf(const QString& report)
{
    const NotificationText text = pelmora::NotificationTextOf(report.toStdString());
    return {QString::fromStdString(text.summary),
            QString::fromStdString(text.body).toHtmlEscaped()};
}

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {}

void DesktopNotifier::Show(const QString& report, int timeoutMs)
{
    const NotificationMarkup text = NotificationMarkupOf(report);
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                       QLatin1String(kService), QStringLiteral("Notify"));
    // The program's menu entry and icon, by which notification servers group
    // the reports and show them as the program's.
    const QString appId = QString::fromUtf8(DesktopAppId());
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), appId);
    // A pop-up display time of 0 keeps the balloon until it is clicked; the
    // notification stays until dismissed then.
    call << QCoreApplication::applicationName() << lastId_ << appId << text.summary << text.body
         << QStringList() << hints << (timeoutMs > 0 ? timeoutMs : 0);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* done) {
                const QDBusPendingReply<std::uint32_t> reply = *done;
                if (reply.isValid()) {
                    lastId_ = reply.value();
                }
                done->deleteLater();
            });
}

} // namespace pelmora
