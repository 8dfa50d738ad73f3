/*
 * Tests the window style, which colours a window's controls by their kind and gives the window or
 * frame a tiled background image. Every control is made by a helper that paints it magenta with
 * auto-fill on. Any colour or transparency change seen after applyToWindow was therefore made by
 * the style. The style loads its settings on its first apply rather than when it is built, and a
 * second apply must leave every result as it was.
 */
#include "common/window_style_class.h"

#include "platform/ui/window_events.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <gtest/gtest.h>

using gig::system::WindowStyleClass;

namespace {

// Expected Base colours for entry and list controls; kUntouched marks a control the style left
// alone.
const QColor kEntry(240, 255, 255);
const QColor kList(240, 240, 255);
const QColor kUntouched(Qt::magenta);

// Makes a named child with auto-fill on and both Base and Window set to kUntouched, so the checks
// can tell which controls the style changed.
template <typename W>
W *control(QWidget *parent, const char *name)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, kUntouched);
    palette.setColor(QPalette::Window, kUntouched);
    widget->setPalette(palette);
    return widget;
}

} // namespace

TEST(WindowStyle, SetsItselfUpAtItsFirstUse)
{
    WindowStyleClass style;
    // Nothing is loaded at construction; the first applyToWindow does the setup.
    EXPECT_FALSE(style.initialized());
    QWidget window;
    style.applyToWindow(QStringLiteral("AboutScreen"), &window);

    EXPECT_TRUE(style.initialized());
    // The colours are stored with red in the low byte: 0xFFFFF0 is red 240, green 255, blue 255,
    // which is kEntry, and 0xFFF0F0 is kList.
    EXPECT_EQ(style.entryControlsColor(), 0xFFFFF0);
    EXPECT_EQ(style.listControlsColor(), 0xFFF0F0);
    EXPECT_EQ(style.appFrameBackImage(), QStringLiteral("~RBmainback.gif"));
    EXPECT_EQ(style.otherWinBackImage(), QStringLiteral("~RBwinback.gif"));

    // Every icon file must yield a usable icon handle, not only the first and last ones checked by
    // name.
    ASSERT_EQ(style.icons().size(), 37);
    EXPECT_EQ(style.icons().first().name, QStringLiteral("AlignBoth"));
    EXPECT_EQ(style.icons().first().file, QStringLiteral("~b_AlignBoth.ICO"));
    EXPECT_EQ(style.icons().last().name, QStringLiteral("Select"));
    for (const auto &icon : style.icons())
        EXPECT_FALSE(gig::platform::ds_GetHIcon(icon.file).isNull()) << icon.file.toStdString();
    EXPECT_FALSE(style.queryName(QStringLiteral("anything")));
}

TEST(WindowStyle, GivesEachControlKindItsLook)
{
    QWidget window;
    control<QLineEdit>(&window, "entry");
    control<QSpinBox>(&window, "spin");
    control<QPlainTextEdit>(&window, "text");
    control<QComboBox>(&window, "drop list");
    control<QComboBox>(&window, "drop combo")->setEditable(true);
    control<QListView>(&window, "list");
    control<QTreeView>(&window, "tree");
    control<QLabel>(&window, "string");
    // setBuddy makes this label a prompt for the first line edit; it still becomes transparent
    // like a plain label.
    control<QLabel>(&window, "prompt")->setBuddy(window.findChild<QLineEdit *>());
    control<QCheckBox>(&window, "check");
    control<QRadioButton>(&window, "radio");
    auto *group = control<QGroupBox>(&window, "group");
    control<QPushButton>(&window, "button");
    control<QTabWidget>(&window, "sheet");
    control<QRadioButton>(group, "radio in group");

    // base is the expected Base colour; transparent means auto-fill is off and the Window colour
    // has zero alpha.
    const struct {
        const char *name;
        QColor base;
        bool transparent;
    } expected[] = {
        {"entry", kEntry, false},     {"spin", kEntry, false},       {"text", kEntry, false},
        {"drop list", kEntry, false}, {"drop combo", kEntry, false}, {"list", kList, false},
        {"tree", kList, false},       {"string", kUntouched, true},  {"prompt", kUntouched, true},
        {"check", kUntouched, true},  {"radio", kUntouched, true},   {"group", kUntouched, true},
        {"button", kUntouched, false}, {"sheet", kUntouched, false}, {"radio in group", kUntouched, true},
    };

    WindowStyleClass style;
    for (int pass = 1; pass <= 2; ++pass) { // a second pass changes nothing
        style.applyToWindow(QStringLiteral("UpdateSonglist"), &window);
        for (const auto &e : expected) {
            auto *widget = window.findChild<QWidget *>(QString::fromLatin1(e.name));
            ASSERT_TRUE(widget) << e.name;
            EXPECT_EQ(widget->palette().color(QPalette::Base), e.base) << e.name << " pass " << pass;
            EXPECT_EQ(!widget->autoFillBackground(), e.transparent) << e.name << " pass " << pass;
            EXPECT_EQ(widget->palette().color(QPalette::Window).alpha() == 0, e.transparent) << e.name;
        }
        EXPECT_TRUE(window.autoFillBackground());
        // The window itself is filled with a brush whose tile is 64 by 64 pixels.
        EXPECT_EQ(window.palette().brush(QPalette::Window).texture().size(), QSize(64, 64));
    }
}

TEST(WindowStyle, FrameGetsItsOwnWallpaperAndLeavesItsChildWindowsAlone)
{
    QMainWindow frame;
    auto *area = new QMdiArea;
    frame.setCentralWidget(area);
    auto *child = new QWidget;
    control<QLineEdit>(child, "child entry");
    area->addSubWindow(child);

    WindowStyleClass style;
    style.applyToWindow(QStringLiteral("Main"), &frame);

    // A main window gets a 96 by 96 tile on its MDI area instead, and the style does not reach the
    // controls inside its sub-windows.
    EXPECT_EQ(area->background().texture().size(), QSize(96, 96));
    EXPECT_EQ(child->findChild<QLineEdit *>()->palette().color(QPalette::Base), kUntouched);
}
