/*
 * Checks that the About window, started on a logical thread of its own, closes and ends that
 * thread on each of seven user actions. A mouse move alone does not close it. Each case runs in a
 * fresh main-thread run with initialised settings, an MDI host, and a second visible window to
 * switch to. At the end the window has stored Maximize=No under its own settings section.
 */
#include "app/about_screen.h"

#include "platform/settings/settings_manager.h"
#include "platform/threads/logical_thread.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/mdi_host.h"
#include "yield_until.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using gig::platform::ThreadManager;
namespace platform = gig::platform;

namespace {

ThreadManager &threads()
{
    return ThreadManager::instance();
}

using gig::test::settle;
using gig::test::yieldUntil;

// Matches by visible title, so it returns nullptr both before the window opens and after it
// closes.
QWidget *openAbout()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == QStringLiteral("About"))
            return w;
    }
    return nullptr;
}

} // namespace

TEST(AboutScreen, ClosesOnAnyClickInItOrWhenItLosesTheFocus)
{
    const struct {
        const char *what;
        std::function<void(QWidget &, QWidget &other)> act;
    } cases[] = {
        {"left click on the credit line",
         [](QWidget &w, QWidget &) { QTest::mouseClick(w.findChild<QLabel *>("?STRING1"), Qt::LeftButton); }},
        {"left click on OK",
         [](QWidget &w, QWidget &) { QTest::mouseClick(w.findChild<QPushButton *>("?OKBUTTON"), Qt::LeftButton); }},
        {"right click", [](QWidget &w, QWidget &) { QTest::mouseClick(&w, Qt::RightButton); }},
        {"double click", [](QWidget &w, QWidget &) { QTest::mouseDClick(&w, Qt::LeftButton); }},
        {"OK from the keyboard",
         [](QWidget &w, QWidget &) { QTest::keyClick(w.findChild<QPushButton *>("?OKBUTTON"), Qt::Key_Space); }},
        {"another window activated",
         [](QWidget &w, QWidget &other) {
             // The About window is made active first, so activating the other window is a real
             // loss of focus.
             QApplication::setActiveWindow(&w);
             QApplication::setActiveWindow(&other);
         }},
        {"closed", [](QWidget &w, QWidget &) { w.close(); }},
    };
    for (const auto &c : cases) {
        threads().runMainThread([&] {
            platform::appSettings().init(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes);
            QMdiArea frameArea; // the frame's child windows are browses, not the About window
            platform::setMdiHost(&frameArea);
            QWidget other;
            other.show();
            // The thread's number is kept so the test can wait for that thread to be gone.
            const int number = threads().start(gig::system::AboutScreen, QStringLiteral("AboutScreen"), 25000);
            ASSERT_TRUE(yieldUntil([] { return openAbout() != nullptr; })) << c.what;
            QWidget *about = openAbout();
            QTest::mouseMove(about); // a move is no click
            settle();
            // The About window must still be the same one after the move, so the action that
            // follows is what closes it.
            ASSERT_EQ(openAbout(), about) << c.what;
            c.act(*about, other);
            EXPECT_TRUE(yieldUntil([&] { return !threads().thread(number); })) << c.what;
            EXPECT_FALSE(openAbout()) << c.what;
            // Cleared before frameArea, which is local to this lambda, is destroyed at the end of
            // the case.
            platform::setMdiHost(nullptr);
        });
    }
    // Checked once after every case has closed the window.
    EXPECT_EQ(platform::appSettings().get(QStringLiteral("AboutScreen"), QStringLiteral("Maximize")),
              QStringLiteral("No"));
}
