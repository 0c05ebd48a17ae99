// Runs on a private session bus (CTest starts it under dbus-run-session) on
// which the test itself offers the notification service.
#include "gui/shell/desktop_notifier.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <vector>

#include "gui/shell/main_form.h"
#include "support/scripted_prober.h"

namespace pelmora {
namespace {

// org.freedesktop.Notifications as far as Notify goes: records each call and
// answers with the next notification id.
class FakeNotifications final : public QDBusVirtualObject {
public:
    // One recorded Notify call, with fields in the order the test reads them, not in the order of
    // the D-Bus arguments.
    struct Call {
        QString appName;
        unsigned replacesId;
        QString appIcon;
        QVariantMap hints;
        QString summary;
        QString body;
        int timeout;
    };

    // Claims only Notify; returning false for any other member leaves that message unhandled.
    // Notify's arguments are, in order: app name, replaced id, icon, summary, body, actions, hints
    // and timeout, and the actions are not recorded.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("Notify")) {
            return false;
        }
        const QList<QVariant> args = message.arguments();
        // value(i) gives an invalid QVariant past the end, so a short call records defaults rather
        // than failing. The hints dictionary arrives as a QDBusArgument, so qdbus_cast is needed
        // to unpack it.
        calls.push_back({args.value(0).toString(), args.value(1).toUInt(), args.value(2).toString(),
                         qdbus_cast<QVariantMap>(args.value(6)), args.value(3).toString(),
                         args.value(4).toString(), args.value(7).toInt()});
        // Replies with the current id and then advances it, so the first call gets 41 and the
        // second 42.
        connection.send(message.createReply(QVariant::fromValue(nextId++)));
        return true;
    }
    QString introspect(const QString& /*path*/) const override { return {}; }

    std::vector<Call> calls;
    // Starting at 41 keeps an id taken from a reply apart from the 0 a first call sends.
    unsigned nextId = 41;
};

class DesktopNotifierTest : public ::testing::Test {
protected:
    // The object path and the service name must both be registered before the notifier sends
    // anything; an ASSERT in SetUp stops the test when either fails.
    void SetUp() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        ASSERT_TRUE(bus.isConnected()) << "no session bus; run under dbus-run-session";
        ASSERT_TRUE(
            bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &service_));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }
    // Releases the name and the path so the next test's SetUp can register them again.
    void TearDown() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

    // Calls arrive asynchronously, so this spins the event loop for up to 5 s until at least count
    // calls are recorded.
    bool WaitForCalls(std::size_t count)
    {
        return QTest::qWaitFor([&] { return service_.calls.size() >= count; }, 5000);
    }

    FakeNotifications service_;
};

TEST_F(DesktopNotifierTest, SendsTheReportAndReplacesItsLastNotification)
{
    QCoreApplication::setApplicationName(QStringLiteral("Pelmora"));
    DesktopNotifier notifier;
    notifier.Show(
        QStringLiteral("LoseHosts\n  http://a/?x=1&y=<2>\n  10.0.0.1\n\nAppearHosts\n  b"), 5000);
    ASSERT_TRUE(WaitForCalls(1));
    const FakeNotifications::Call& first = service_.calls[0];
    EXPECT_EQ(first.appName, QStringLiteral("Pelmora"));
    // With no notification shown before, the replaced id is 0.
    EXPECT_EQ(first.replacesId, 0U);
    // Grouped and shown as the program's by its menu entry and icon.
    EXPECT_EQ(first.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("io.github.tamsel.Pelmora"));
    EXPECT_EQ(first.appIcon, QStringLiteral("io.github.tamsel.Pelmora"));
    EXPECT_EQ(first.summary, QStringLiteral("LoseHosts"));
    EXPECT_EQ(first.body,
              QStringLiteral("http://a/?x=1&amp;y=&lt;2&gt;\n10.0.0.1\n\nAppearHosts\nb"));
    EXPECT_EQ(first.timeout, 5000);

    // A display time of 0 keeps the balloon until clicked; so too the
    // notification. The next report replaces the one still showing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.LastId() == 41U; }, 5000));
    // Sent only after LastId holds 41, so it has to carry that id as the one it replaces.
    notifier.Show(QStringLiteral("AppearHosts\n  c"), 0);
    ASSERT_TRUE(WaitForCalls(2));
    EXPECT_EQ(service_.calls[1].replacesId, 41U);
    EXPECT_EQ(service_.calls[1].timeout, 0);
    EXPECT_EQ(service_.calls[1].body, QStringLiteral("c"));
}

TEST_F(DesktopNotifierTest, WithoutATrayTheReportBecomesANotificationUnlessTheBalloonIsChosen)
{
    // Each report style paired with whether the balloon and the desktop notification are expected,
    // with no tray present.
    const struct {
        ReportStyle style;
        bool balloon;
        bool notification;
    } cases[] = {
        {ReportStyle::Automatic, false, true},
        {ReportStyle::Balloon, true, false},
        {ReportStyle::Notification, false, true},
        {ReportStyle::Both, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        service_.calls.clear();
        test::ScriptedProber prober(test::NobodyAnswers);
        TfrmMain form(prober);
        Settings settings;
        settings.reportStyle = c.style;
        form.ApplySettings(settings);
        // ShowReport takes CRLF lines; the trailing blank line does not reach the body, which is
        // just "a".
        form.Tray().ShowReport("LoseHosts\r\n  a\r\n\r\n");
        if (c.notification) {
            ASSERT_TRUE(WaitForCalls(1));
            EXPECT_EQ(service_.calls[0].summary, QStringLiteral("LoseHosts"));
            EXPECT_EQ(service_.calls[0].body, QStringLiteral("a"));
        } else {
            // Absence cannot be waited for directly; 100 ms gives a call sent in error time to
            // arrive.
            QTest::qWait(100);
            EXPECT_TRUE(service_.calls.empty());
        }
        // The form is itself the balloon, so its visibility tells whether the balloon was shown.
        EXPECT_EQ(form.isVisible(), c.balloon);
    }
}

} // namespace
} // namespace pelmora
