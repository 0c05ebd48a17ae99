#include "gui/shell/releasing_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace pelmora {
namespace {

bool HasWindow(const QMenu& menu)
{
    return menu.windowHandle() != nullptr;
}

TEST(ReleasingMenu, ItsWindowGoesWhenHiddenAndComesBackWithItsItems)
{
    ReleasingMenu menu(nullptr);
    menu.addAction(QStringLiteral("Start"));
    menu.addAction(QStringLiteral("Quit"));
    for (int showing = 0; showing < 2; ++showing) {
        menu.popup(QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu)) << showing;
        EXPECT_TRUE(HasWindow(menu)) << showing;
        menu.hide();
        QCoreApplication::processEvents();
        EXPECT_FALSE(HasWindow(menu)) << showing;
        EXPECT_EQ(menu.actions().size(), 2) << showing;
    }
}

// A submenu the pointer leaves and comes back to hides and shows again
// before the event loop turns: it keeps its window.
TEST(ReleasingMenu, AMenuShownAgainAtOnceKeepsItsWindow)
{
    ReleasingMenu menu(nullptr);
    menu.addAction(QStringLiteral("Start"));
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.hide();
    menu.popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(HasWindow(menu));
}

} // namespace
} // namespace pelmora
