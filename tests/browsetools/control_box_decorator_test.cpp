/*
 * Tests a decorator that puts a box widget behind each matching control of a window, and keeps
 * those boxes in step with their controls. A sample window is decorated with soft-look rules and a
 * line-width rule for groups, once with and once without a button image. The test reads the
 * decorator's count, its box, example and caption lookups, the box properties and the stacking
 * order of the window's children. The second test resizes the window, hides and shows an entry,
 * then releases the decorator, after which no box may remain.
 */
#include "browsetools/control_box_decorator.h"
#include "browsetools/mass_update_look.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace gig::test {

namespace {

using system::ControlBoxDecorator;
using system::DecorBox;
using system::DecorKind;
using system::DecorProperty;

// Caps each wait for layout and box placement at thirty seconds.
constexpr int kWaitMs = 30000;

// Two entries and a list that draw their own frame, an entry that does not, a button, and a
// titled group.
struct SampleWindow {
    QWidget window;
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *second = new QLineEdit(&window);
    QLineEdit *flat = new QLineEdit(&window);
    QTableWidget *list = new QTableWidget(3, 2, &window);
    QPushButton *button = new QPushButton(QStringLiteral("Ok"), &window);
    QGroupBox *group = new QGroupBox(QStringLiteral("Options"), &window);

    SampleWindow()
    {
        // Without its own frame this entry is expected to get no box at all.
        flat->setFrame(false);
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *control : {static_cast<QWidget *>(first), static_cast<QWidget *>(second),
                                 static_cast<QWidget *>(flat), static_cast<QWidget *>(list),
                                 static_cast<QWidget *>(group), static_cast<QWidget *>(button)})
            layout->addWidget(control);
        layout->setSpacing(20);
        window.resize(300, 400);
        window.show();
    }
    // Only these controls are checked for placement and stacking. The frameless entry gets no box,
    // and the group is checked through its caption instead.
    std::vector<QWidget *> decorated() const { return {first, second, list, button}; }
};

// Returns the rectangle a control's box should occupy, which differs between entries and buttons
// or lists.
QRect expectedPlace(const QWidget *control)
{
    if (qobject_cast<const QPushButton *>(control) || qobject_cast<const QTableWidget *>(control))
        return control->geometry();
    // Entry boxes reach one pixel further on each side, with the same height. For example, an
    // entry at x 9 and width 282 expects a box at x 8 and width 284.
    return control->geometry().adjusted(-1, 0, 1, 0);
}

// Stops at the first control whose box is missing, misplaced or visible when the control is not.
// This makes it usable as a wait condition while boxes catch up with layout.
bool behindEveryControl(const ControlBoxDecorator &decorator, const std::vector<QWidget *> &controls)
{
    for (const QWidget *control : controls) {
        const DecorBox *box = decorator.boxOf(control);
        if (!box || box->geometry() != expectedPlace(control) || box->isHidden() != control->isHidden())
            return false;
    }
    return true;
}

} // namespace

TEST(ControlBoxDecoratorTest, ControlsOfOneKindShareAnExampleAndButtonsSitOnPanelsOrImages)
{
    // The empty image runs the case where buttons sit on panels, and the resource path runs the
    // case where they sit on images.
    for (const QString &image : {QString(), QStringLiteral(":/button.png")}) {
        SCOPED_TRACE(image.toStdString());
        SampleWindow sample;
        ControlBoxDecorator decorator;
        system::addSoftLookRules(decorator, {DecorKind::List, DecorKind::Entry}, image);
        decorator.addBoxRule(DecorKind::Group, DecorKind::Box, DecorProperty::LineWidth, QStringLiteral("1"));
        decorator.decorateWindow(&sample.window);

        // Both entries share one example, so the four counted kinds give a count of four.
        EXPECT_EQ(decorator.created(), 4); // entries, list, button, group
        ASSERT_NE(decorator.boxOf(sample.first), nullptr);
        EXPECT_EQ(decorator.exampleOf(sample.first), decorator.exampleOf(sample.second));
        EXPECT_NE(decorator.exampleOf(sample.first), decorator.exampleOf(sample.list));
        EXPECT_NE(decorator.boxOf(sample.first), decorator.boxOf(sample.second));
        EXPECT_EQ(decorator.boxOf(sample.flat), nullptr);
        const DecorBox *entryBox = decorator.boxOf(sample.first);
        EXPECT_EQ(entryBox->boxProperty(DecorProperty::LineColour), QStringLiteral("12632256"));
        EXPECT_EQ(entryBox->boxProperty(DecorProperty::FillColour), QStringLiteral("16777215"));
        EXPECT_EQ(entryBox->boxProperty(DecorProperty::Round), QStringLiteral("1"));

        const DecorBox *buttonBox = decorator.boxOf(sample.button);
        ASSERT_NE(buttonBox, nullptr);
        EXPECT_EQ(buttonBox->kind(), image.isEmpty() ? int(DecorKind::Panel) : int(DecorKind::Image));
        if (!image.isEmpty()) {
            EXPECT_EQ(buttonBox->boxProperty(DecorProperty::Image), image);
        }
        // Decorating also makes the button flat.
        EXPECT_TRUE(sample.button->isFlat());

        // Each box lies under its control; the group's caption is repeated in bold above it.
        const QObjectList &stack = sample.window.children();
        for (QWidget *control : sample.decorated())
            EXPECT_LT(stack.indexOf(decorator.boxOf(control)), stack.indexOf(control));
        const QLabel *caption = decorator.promptOf(sample.group);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QStringLiteral("Options"));
        EXPECT_TRUE(caption->font().bold());
        // The caption's bottom row plus one is the first row below it, so this places the caption
        // two pixels above the group's top edge.
        EXPECT_EQ(caption->geometry().bottom() + 1, sample.group->geometry().top() - 2);
    }
}

TEST(ControlBoxDecoratorTest, BoxesFollowTheirControlsThroughResizeHideAndRelease)
{
    SampleWindow sample;
    ControlBoxDecorator decorator;
    system::addSoftLookRules(decorator, {DecorKind::List, DecorKind::Entry}, QString());
    decorator.decorateWindow(&sample.window);
    // Placement depends on the window being shown and laid out, so the check is polled rather than
    // made once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return behindEveryControl(decorator, sample.decorated()); }, kWaitMs));

    const QRect before = sample.list->geometry();
    sample.window.resize(500, 700);
    // Waiting for the list to move first confirms the relayout has happened before the boxes are
    // checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sample.list->geometry() != before; }, kWaitMs));
    EXPECT_TRUE(behindEveryControl(decorator, sample.decorated()));

    sample.second->hide();
    // Hiding is expected to reach the box at once, while showing again is waited for.
    EXPECT_TRUE(decorator.boxOf(sample.second)->isHidden());
    sample.second->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return behindEveryControl(decorator, sample.decorated()); }, kWaitMs));

    decorator.release();
    // After release no box may remain anywhere in the window, and the lookup must forget the
    // controls.
    EXPECT_EQ(sample.window.findChildren<DecorBox *>().size(), 0);
    EXPECT_EQ(decorator.boxOf(sample.first), nullptr);
}

} // namespace gig::test
