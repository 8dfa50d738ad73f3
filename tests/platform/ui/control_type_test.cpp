/*
 * Checks four small mappings of the UI layer: which ControlType a widget is given, which widgets
 * forEachControl visits under a window and in what order, how an integer colour reference becomes
 * a QColor, and how a picture name turns into a path. The table-driven tests build a fresh widget
 * or value per case, so no case depends on another.
 */
#include "platform/ui/colour_ref.h"
#include "platform/ui/control_type.h"
#include "platform/ui/linked_resource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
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
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace gig::platform;

TEST(ControlType, TellsEachKindFromTheWidgetClass)
{
    // Declared before the cases and captured by reference, so the buddy outlives every label made
    // from it; a label with a buddy counts as a Prompt, one without as a String.
    QLineEdit buddy;
    const struct {
        const char *what;
        std::function<QWidget *()> make;
        ControlType type;
    } cases[] = {
        {"label", [] { return new QLabel; }, ControlType::String},
        {"label with buddy", [&] { auto *l = new QLabel; l->setBuddy(&buddy); return l; }, ControlType::Prompt},
        {"line edit", [] { return new QLineEdit; }, ControlType::Entry},
        {"push button", [] { return new QPushButton; }, ControlType::Button},
        {"tool button", [] { return new QToolButton; }, ControlType::Button},
        {"check box", [] { return new QCheckBox; }, ControlType::Check},
        {"radio button", [] { return new QRadioButton; }, ControlType::Radio},
        {"group box", [] { return new QGroupBox; }, ControlType::Group},
        {"list view", [] { return new QListView; }, ControlType::List},
        {"tree view", [] { return new QTreeView; }, ControlType::List},
        {"combo box", [] { return new QComboBox; }, ControlType::DropList},
        {"editable combo box", [] { auto *c = new QComboBox; c->setEditable(true); return c; }, ControlType::DropCombo},
        {"spin box", [] { return new QSpinBox; }, ControlType::Spin},
        {"date edit", [] { return new QDateEdit; }, ControlType::Spin},
        {"text edit", [] { return new QTextEdit; }, ControlType::Text},
        {"plain text edit", [] { return new QPlainTextEdit; }, ControlType::Text},
        {"tab widget", [] { return new QTabWidget; }, ControlType::Sheet},
        {"plain widget", [] { return new QWidget; }, ControlType::Other},
    };
    for (const auto &c : cases) {
        // Each made widget has no parent, so the unique_ptr alone deletes it after its check.
        std::unique_ptr<QWidget> widget(c.make());
        EXPECT_EQ(controlType(widget.get()), c.type) << c.what;
    }
}

TEST(ControlType, WalksTheWindowsOwnControlsInOrder)
{
    QMainWindow window;
    auto *body = new QWidget;
    window.setCentralWidget(body);
    window.statusBar()->addWidget(new QLabel(QStringLiteral("status")));

    const auto named = [](QWidget *w, const char *name) { w->setObjectName(QString::fromLatin1(name)); return w; };
    named(new QLineEdit(body), "entry");
    auto *group = static_cast<QGroupBox *>(named(new QGroupBox(body), "group"));
    named(new QRadioButton(group), "radio");
    named(new QComboBox(body), "combo");
    auto *sheet = static_cast<QTabWidget *>(named(new QTabWidget(body), "sheet"));
    auto *page = new QWidget;
    named(new QCheckBox(page), "check");
    sheet->addTab(page, QStringLiteral("tab"));
    auto *mdi = new QMdiArea(body);
    auto *child = new QWidget;
    named(new QLineEdit(child), "mdi child entry");
    mdi->addSubWindow(child);
    auto *dialog = new QDialog(body);
    named(new QLineEdit(dialog), "dialog entry");

    QStringList seen;
    // Every visited widget's name is collected, so a visited unnamed widget would add an empty
    // entry to the list.
    forEachControl(&window, [&](QWidget *w, ControlType) { seen << w->objectName(); });
    // The expected string shows which widgets are visited and their order: the central widget, the
    // status-bar label, the MDI area with its subwindow and the dialog with its entry are all left
    // out, and the group's radio and the tab page's check box come right after their containers.
    EXPECT_EQ(seen.join(QLatin1Char(',')).toStdString(), "entry,group,radio,combo,sheet,check");
}

TEST(ColourRef, RedIsTheLowestByte)
{
    const struct {
        qint32 ref;
        QColor colour;
    } cases[] = {
        {255, QColor(255, 0, 0)},
        {16711680, QColor(0, 0, 255)},
        {0x00FFFFF0, QColor(240, 255, 255)},
        {0x00FFF0F0, QColor(240, 240, 255)},
        {0, QColor(0, 0, 0)},
    };
    // Red sits in the low byte, then green, then blue: 0x00FFFFF0 gives red 0xF0 = 240 and green
    // and blue 255, and 16711680 = 0xFF0000 gives pure blue.
    for (const auto &c : cases)
        EXPECT_EQ(colourFromRef(c.ref), c.colour) << c.ref;
    // A negative reference gives an invalid colour, not black.
    EXPECT_FALSE(colourFromRef(-1).isValid());
}

TEST(LinkedResource, TildeNamesALinkedInPicture)
{
    // A leading tilde is replaced by the resource prefix ":/"; a name without it comes back
    // unchanged.
    EXPECT_EQ(linkedResourcePath(QStringLiteral("~RBwinback.gif")), QStringLiteral(":/RBwinback.gif"));
    EXPECT_EQ(linkedResourcePath(QStringLiteral("pictures/a.gif")), QStringLiteral("pictures/a.gif"));
}
