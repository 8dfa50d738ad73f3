/*
 * Tests WindowPosition::save and restore against a settings section holding Maximize, XPos, YPos,
 * Width and Height. restore must apply the stored place only when Maximize reads exactly Yes or
 * No, and answers whether it did. Saving and then restoring must give back the geometry of both
 * top-level and MDI child windows. A maximised window's normal place must be the one written. Each
 * case opens Gigdates.INI afresh, and the table test removes its section first so that no earlier
 * case leaves values behind.
 */
#include "platform/settings/settings_manager.h"
#include "platform/ui/window_position.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <gtest/gtest.h>

using namespace gig::platform;

namespace {

const QString kSection = QStringLiteral("Browsegigdates");

// Writes the five entries restore reads. maximize is written as given, so that odd spellings can
// be tried.
void writePlace(SettingsManager &ini, const char *maximize, const QRect &place)
{
    ini.put(kSection, QStringLiteral("Maximize"), QString::fromLatin1(maximize));
    ini.putInt(kSection, QStringLiteral("XPos"), place.x());
    ini.putInt(kSection, QStringLiteral("YPos"), place.y());
    ini.putInt(kSection, QStringLiteral("Width"), place.width());
    ini.putInt(kSection, QStringLiteral("Height"), place.height());
}

} // namespace

TEST(WindowPosition, RestoresOnlyWhenMaximizeReadsYesOrNo)
{
    const QRect designed(10, 20, 300, 200);
    const QRect stored(40, 50, 420, 310);
    const struct {
        const char *maximize; // nullptr: no section at all
        bool restored;
        bool maximized;
    } cases[] = {
        {nullptr, false, false}, {"", false, false}, {"yes", false, false},
        {"Maybe", false, false}, {"No", true, false}, {"Yes", true, true},
    };
    for (const auto &c : cases) {
        SettingsManager ini(QStringLiteral("Gigdates.INI"), AppSettingsMaxBytes);
        ini.removeSection(kSection);
        if (c.maximize)
            writePlace(ini, c.maximize, stored);
        QWidget window;
        window.setGeometry(designed);
        window.show();

        const char *what = c.maximize ? c.maximize : "(none)";
        EXPECT_EQ(WindowPosition::restore(ini, kSection, &window), c.restored) << what;
        EXPECT_EQ(window.isMaximized(), c.maximized) << what;
        // A maximised window's geometry fills the screen, so its normal geometry is the one
        // compared with the stored place.
        const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
        EXPECT_EQ(normal, c.restored ? stored : designed) << what;
    }
}

TEST(WindowPosition, SavedPlaceComesBackForTopLevelAndChildWindows)
{
    SettingsManager ini(QStringLiteral("Gigdates.INI"), AppSettingsMaxBytes);
    QWidget window;
    window.setGeometry(60, 70, 330, 240);
    window.show();
    WindowPosition::save(ini, kSection, &window);
    EXPECT_EQ(ini.get(kSection, QStringLiteral("Maximize")), QStringLiteral("No"));
    // A shown, unmaximised window is saved with both Maximize and Minimize read back as No.
    EXPECT_EQ(ini.get(kSection, QStringLiteral("Minimize")), QStringLiteral("No"));

    QWidget again;
    again.show();
    ASSERT_TRUE(WindowPosition::restore(ini, kSection, &again));
    EXPECT_EQ(again.geometry(), QRect(60, 70, 330, 240));

    QMdiArea frame;
    frame.resize(800, 600);
    frame.show();
    QMdiSubWindow *child = frame.addSubWindow(new QWidget);
    child->setGeometry(25, 35, 250, 150);
    child->show();
    // The child's place is taken inside the MDI area and restored onto a different subwindow as
    // the same rect.
    WindowPosition::save(ini, QStringLiteral("Child"), child);
    QMdiSubWindow *other = frame.addSubWindow(new QWidget);
    other->show();
    ASSERT_TRUE(WindowPosition::restore(ini, QStringLiteral("Child"), other));
    EXPECT_EQ(other->geometry(), QRect(25, 35, 250, 150));
}

TEST(WindowPosition, MaximisedWindowKeepsItsNormalPlace)
{
    SettingsManager ini(QStringLiteral("Gigdates.INI"), AppSettingsMaxBytes);
    QWidget window;
    window.setGeometry(60, 70, 330, 240);
    window.show();
    window.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(window.isMaximized());
    WindowPosition::save(ini, kSection, &window);

    EXPECT_EQ(ini.get(kSection, QStringLiteral("Maximize")), QStringLiteral("Yes"));
    // Width 330 and XPos 60 are the sizes set before maximising, so save writes the normal place
    // even while Maximize reads Yes.
    EXPECT_EQ(ini.getInt(kSection, QStringLiteral("Width"), 0), 330);
    EXPECT_EQ(ini.getInt(kSection, QStringLiteral("XPos"), 0), 60);
}
