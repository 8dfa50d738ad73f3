/*
 * Tests the window_events helpers: reading a file whole into bytes, finding the folder for
 * proposed documents, loading icons, and keeping a window's rectangle on the desktop or inside an
 * MDI frame. Files are written into the current directory, and ScopedHome points the home folder
 * elsewhere for the folder test. The placement arithmetic is checked directly through
 * detail::pulledInto against a fixed area. ds_VisibleOnDesktop is then checked on a real top-level
 * window and on an MDI child.
 */
#include "platform/ui/window_events.h"
#include "scoped_home.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace gig::platform;

TEST(File2String, ReadsEveryByteOrAnswersNonZero)
{
    // The explicit 20-byte length keeps the embedded NUL and the CR LF. This shows the read is
    // whole and binary, neither stopping at the zero byte nor translating line ends.
    const QByteArray bytes("<html>\0body\r\n</html>", 20);
    QFile file(QStringLiteral("page.htm"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QDir().mkdir(QStringLiteral("folder"));

    QByteArray contents;
    EXPECT_EQ(ds_File2String(QStringLiteral("page.htm"), contents), 0);
    EXPECT_EQ(contents, bytes);

    // A missing file and a folder must both fail. contents is preset so that the test shows
    // failure empties it rather than leaving old data.
    for (const char *name : {"missing.htm", "folder"}) {
        contents = "left over";
        EXPECT_NE(ds_File2String(QString::fromLatin1(name), contents), 0) << name;
        EXPECT_TRUE(contents.isEmpty()) << name;
    }
}

// A new account may have no documents folder: the home folder stands in for it, so that a file
// proposed there can be written.
TEST(GetFolderPath, TheDocumentsFolderOrTheHomeFolderWithoutOne)
{
    const QString home = QDir::current().absoluteFilePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const gig::test::ScopedHome scoped(home);
    EXPECT_EQ(ds_GetFolderPath(), home);
    // Once a Documents folder exists under home it is answered instead, joined with a forward
    // slash.
    ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("Documents")));
    EXPECT_EQ(ds_GetFolderPath(), home + QStringLiteral("/Documents"));
}

TEST(GetHIcon, NullWhenTheIconCannotBeLoaded)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QStringLiteral("mark.png")));
    // The temporary QFile is closed when it is destroyed, so broken.ico exists but is empty and
    // holds no image.
    QFile(QStringLiteral("broken.ico")).open(QIODevice::WriteOnly);

    EXPECT_FALSE(ds_GetHIcon(QStringLiteral("mark.png")).isNull());
    EXPECT_TRUE(ds_GetHIcon(QStringLiteral("broken.ico")).isNull());
    EXPECT_TRUE(ds_GetHIcon(QStringLiteral("missing.png")).isNull());
    EXPECT_TRUE(ds_GetHIcon(QStringLiteral("~b_NoSuchIcon.ICO")).isNull());
}

TEST(VisibleOnDesktop, PullsARectIntoItsArea)
{
    // Worked example: 900,700 sized 300x200 in a 1000x800 area moves to x = 1000 - 300 = 700 and y
    // = 800 - 200 = 600. A 1200x900 rect cannot fit, so it goes to 0,0.
    const QRect area(0, 0, 1000, 800);
    const struct {
        QRect rect;
        QPoint to;
    } cases[] = {
        {{100, 100, 300, 200}, {100, 100}},   // inside: stays
        {{-50, 100, 300, 200}, {0, 100}},     // partly off the left
        {{900, 700, 300, 200}, {700, 600}},   // partly off the right and bottom
        {{5000, -900, 300, 200}, {700, 0}},   // wholly off
        {{-20, 50, 1200, 900}, {0, 0}},       // larger than the area: its top left corner shows
        {{0, 0, 1000, 800}, {0, 0}},          // exactly the area
    };
    for (const auto &c : cases)
        EXPECT_EQ(detail::pulledInto(c.rect, area), c.to) << c.rect.x() << "," << c.rect.y();
}

TEST(VisibleOnDesktop, BringsAWindowBackOntoTheScreenOrItsFrame)
{
    QWidget top;
    top.resize(300, 200);
    top.show();
    // The move comes after show, so the window is really placed far off every screen before it is
    // pulled back. Its frame is then checked against the primary screen's available area.
    top.move(-4000, 5000);
    ds_VisibleOnDesktop(&top);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(top.frameGeometry()));

    QMdiArea area;
    area.resize(600, 400);
    area.show();
    QMdiSubWindow *child = area.addSubWindow(new QWidget);
    child->resize(200, 100);
    child->show();
    // At 550,-30 in a 600-wide area the child overhangs the right and the top. It is expected back
    // with its right edge on the parent's width and its top at 0.
    child->move(550, -30);
    ds_VisibleOnDesktop(child);
    EXPECT_EQ(child->pos(), QPoint(child->parentWidget()->width() - 200, 0));
}
