/*
 * Drives the song list's mass-update window end to end through its widgets. Each test seeds three
 * songs into the song list table, starts BrowseSongList on a fixture thread, waits for its window
 * and opens "Mass update" from its button. Helpers find grid rows by their label column, type into
 * the edit field that floats over the current row, open the expression builder from that edit's
 * drop action and press Apply to reach the confirm box. openMassUpdate sets m_window, m_grid and
 * m_edit, and the tests reassign them after reopening the window because a reopened window has new
 * widgets.
 */
#include "browse_tools_fixture.h"

#include "maintenance/browsesonglist.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace gig::test {
namespace {

// Columns of the browse list that the fixture's column() reads; in title order they hold Alpha,
// Beta and Gamma.
enum SongColumn { TitleColumn = 1, GenreColumn = 3, NotesColumn = 10 };
// Columns of the mass-update grid: the typed expression, an icon whose UserRole data holds the
// compile mark, the field's value before and after on the shown record, the condition, and the
// field label that row() matches.
enum GridColumn { ExpressionColumn = 2, IconColumn = 3, BeforeColumn = 4, AfterColumn = 5, ConditionColumn = 6, LabelColumn = 7 };

// The song list with three songs, and its mass-update windows driven through their widgets.
class MassUpdateWindowTest : public BrowseToolsTest {
protected:
    // Clears the record buffer first so fields set by the previous insert do not carry into this
    // song. The ASSERT returns only from this helper, so a failed open does not stop the caller.
    static void addSong(const char *title, const char *genre, const char *print)
    {
        platform::FileManager &file = system::access(system::Table::Songlist);
        ASSERT_EQ(file.open(), platform::Level::Ok);
        file.buffer().clear();
        file.buffer().set(u"Son:Title", QString::fromLatin1(title));
        file.buffer().set(u"Son:Genre", QString::fromLatin1(genre));
        file.buffer().set(u"Son:Print", QString::fromLatin1(print));
        EXPECT_EQ(file.insert(), platform::Level::Ok);
        file.close();
    }

    // Opens the song list over three songs, the first titled `first`, and its "Mass update" window.
    void openMassUpdate(const char *first = "Alpha")
    {
        addSong(first, "Pop", "Yes");
        addSong("Beta", "Pop", "No");
        addSong("Gamma", "Jazz", "Yes");
        expectMessagesFromWindows();
        // The browse runs on a fixture thread while this thread drives its widgets, which is why
        // every test ends by checking closeBrowse.
        threads().start([] { system::BrowseSongList(); }, QStringLiteral("BrowseSongList"), 25000);
        // The assignment inside the condition keeps the window that ended the wait.
        yieldUntil([&] { return (m_browse = shownWindow(QStringLiteral("The Songlist File"))) != nullptr; });
        ASSERT_TRUE(m_browse);
        // Waits for all three songs so the grid's Before and After values come from a loaded
        // record; the first song in title order is the one the grid shows.
        yieldUntil([&] { return list()->model()->rowCount() == 3; });
        QTest::mouseClick(child<QPushButton>(m_browse, "?MASSUPDATE"), Qt::LeftButton);
        m_window = awaitWindow(QStringLiteral("Mass update"));
        ASSERT_TRUE(m_window);
        m_grid = child<QTreeWidget>(m_window, "?LIST");
        m_edit = child<QLineEdit>(m_window, "?EDITFIELD");
        ASSERT_TRUE(m_grid && m_edit);
    }

    // Linear search by label; it returns null when no row matches. icon() and direct ->text calls
    // on a missing label would dereference null, so tests that expect a row to be gone compare
    // against nullptr instead.
    QTreeWidgetItem *row(const char *label) const
    {
        for (int i = 0; i < m_grid->topLevelItemCount(); ++i) {
            if (m_grid->topLevelItem(i)->text(LabelColumn) == QLatin1String(label))
                return m_grid->topLevelItem(i);
        }
        return nullptr;
    }
    // The tests read 1 as an expression that compiled and 2 as one that did not.
    int icon(const char *label) const { return row(label)->data(IconColumn, Qt::UserRole).toInt(); }

    // Makes the row current and types its expression; Down checks it and moves on.
    void typeExpression(const char *label, const QString &expression)
    {
        // Making the row current moves the edit field onto it. The wait below also checks that the
        // edit's top matches the row's rect in viewport coordinates, so keys cannot reach an
        // editor still placed on the previous row.
        m_grid->setCurrentItem(row(label));
        yieldUntil([&] {
            return m_edit->isVisible()
                   && m_grid->viewport()->mapFromGlobal(m_edit->mapToGlobal(QPoint())).y()
                          == m_grid->visualItemRect(row(label)).top();
        });
        m_edit->clear();
        QTest::keyClicks(m_edit, expression);
        QTest::keyClick(m_edit, Qt::Key_Down);
        // Down commits the text and moves on; this waits for the grid to show it. With an empty
        // expression it waits for an empty cell, which is how a row is cleared.
        yieldUntil([&] { return row(label)->text(ExpressionColumn) == expression; });
    }

    // The builder opens through a QAction on the edit field, so the row must be current and the
    // edit visible first. The result is null if no window with that title appears, and callers
    // assert on it.
    QWidget *openBuilder(const char *label, const QString &title)
    {
        m_grid->setCurrentItem(row(label));
        yieldUntil([&] { return m_edit->isVisible(); });
        m_edit->findChild<QAction *>(QStringLiteral("?EDITFIELD:DROP"))->trigger();
        return awaitWindow(title);
    }

    QMessageBox *pressApply()
    {
        QTest::mouseClick(child<QPushButton>(m_window, "?APPLY"), Qt::LeftButton);
        // qobject_cast gives null if the window with this title is not a QMessageBox, so callers
        // assert before using it.
        return qobject_cast<QMessageBox *>(awaitWindow(QStringLiteral("Confirm mass update")));
    }

    QWidget *m_window = nullptr;
    QTreeWidget *m_grid = nullptr;
    QLineEdit *m_edit = nullptr;
};

TEST_F(MassUpdateWindowTest, ARunUnderAConditionChangesOnlyItsRowsAndCancelChangesNothing)
{
    run([&] {
        openMassUpdate();
        // A screen reader names each list after its tab.
        expectNamedLists(m_window, {{QStringLiteral("?LIST"), QStringLiteral("Mass update")},
                                    {QStringLiteral("?LISTSAVED"), QStringLiteral("Stored expressions")}});
        // The two ID fields get no rows, so a run can never write them.
        EXPECT_EQ(row("SON:ID"), nullptr);
        EXPECT_EQ(row("SON:SONGLISTID"), nullptr);
        typeExpression("SON:GENRE", QStringLiteral("'Rock'"));
        // The literal compiles (mark 1), and the After column shows its value on Alpha's record
        // without the quotes.
        EXPECT_EQ(icon("SON:GENRE"), 1);
        EXPECT_EQ(row("SON:GENRE")->text(AfterColumn), QStringLiteral("Rock"));
        EXPECT_EQ(m_grid->currentItem(), m_grid->itemBelow(row("SON:GENRE"))) << "Down moves the edit on";
        // The unclosed call does not compile and gets mark 2.
        typeExpression("SON:ARTIST", QStringLiteral("UPPER("));
        EXPECT_EQ(icon("SON:ARTIST"), 2) << "an expression that does not compile is marked and never run";
        // Clears the broken expression so it is not part of the later Apply.
        typeExpression("SON:ARTIST", QString());

        // The condition comes through the builder.
        QWidget *builder = openBuilder("SON:GENRE", QStringLiteral("Assign expression to Genre/SON:GENRE"));
        ASSERT_TRUE(builder);
        expectNamedLists(builder, {{QStringLiteral("?FIELDS"), QStringLiteral("Fields")},
                                   {QStringLiteral("?OPERATORS"), QStringLiteral("Operators")},
                                   {QStringLiteral("?FUNCTIONS"), QStringLiteral("Functions and variables")}});
        auto *condition = child<QLineEdit>(builder, "?CONDITION");
        QTest::keyClicks(condition, QStringLiteral("SON:PRINT = 'Yes'"));
        // The builder marks the condition through the "valid" property of its icon label, which is
        // set asynchronously, so the check polls.
        EXPECT_SOON_EQ(child<QLabel>(builder, "?EVALUATECOND")->property("valid").toBool(), true);
        QTest::mouseClick(child<QPushButton>(builder, "?OK"), Qt::LeftButton);
        EXPECT_SOON_EQ(row("SON:GENRE")->text(ConditionColumn), QStringLiteral("SON:PRINT = 'Yes'"));
        // Adding a condition keeps the expression's compile mark.
        EXPECT_EQ(icon("SON:GENRE"), 1);

        // Cancel is the default answer, and changes nothing.
        QMessageBox *confirm = pressApply();
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->defaultButton(), confirm->button(QMessageBox::Cancel));
        EXPECT_EQ(confirm->text(), QStringLiteral("Are you sure"));
        QTest::mouseClick(confirm->button(QMessageBox::Cancel), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([&] { return shownWindow(QStringLiteral("Confirm mass update")) == nullptr; }));
        settle();
        EXPECT_TRUE(m_window->isVisible());
        // After Cancel the window stays open and no genre has changed.
        EXPECT_EQ(column(GenreColumn), QStringList({"Pop", "Pop", "Jazz"}));

        confirm = pressApply();
        ASSERT_TRUE(confirm);
        QTest::mouseClick(confirm->button(QMessageBox::Yes), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([&] { return shownWindow(QStringLiteral("Mass update")) == nullptr; }));
        // Refilled, and still in title order.
        EXPECT_SOON_EQ(column(GenreColumn), QStringList({"Rock", "Pop", "Rock"}));
        EXPECT_EQ(column(TitleColumn), QStringList({"Alpha", "Beta", "Gamma"}));

        // The grid keeps its expressions while the browse is open.
        QTest::mouseClick(child<QPushButton>(m_browse, "?MASSUPDATE"), Qt::LeftButton);
        m_window = awaitWindow(QStringLiteral("Mass update"));
        ASSERT_TRUE(m_window);
        m_grid = child<QTreeWidget>(m_window, "?LIST");
        // The reopened window is new, but the row still holds the expression typed before the run.
        EXPECT_EQ(row("SON:GENRE")->text(ExpressionColumn), QStringLiteral("'Rock'"));
        QTest::mouseClick(child<QPushButton>(m_window, "?EXIT"), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([&] { return shownWindow(QStringLiteral("Mass update")) == nullptr; }));
        EXPECT_TRUE(closeBrowse());
    });
}

// The record's values show whole on their rows, line breaks and controls as in the song list.
TEST_F(MassUpdateWindowTest, AValuesLineBreaksAndControlsShowOnItsRow)
{
    run([&] {
        // The title holds a newline, a tab and a BEL control character.
        openMassUpdate("Al\npha\tB\ae");
        for (const int column : {BeforeColumn, AfterColumn})
            EXPECT_EQ(row("SON:TITLE")->text(column), QStringLiteral("Al pha B\u2407e")) << column;
        QTest::mouseClick(child<QPushButton>(m_window, "?EXIT"), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([&] { return shownWindow(QStringLiteral("Mass update")) == nullptr; }));
        EXPECT_TRUE(closeBrowse());
    });
}

TEST_F(MassUpdateWindowTest, TheBuilderAssemblesAnExpressionAndCancelRestoresIt)
{
    run([&] {
        openMassUpdate();
        typeExpression("SON:NOTES", QStringLiteral("'kept'"));
        const QString title = QStringLiteral("Assign expression to Notes/SON:NOTES");
        QWidget *builder = openBuilder("SON:NOTES", title);
        ASSERT_TRUE(builder);
        auto *expression = child<QLineEdit>(builder, "?EXPRESSION");
        auto *fields = child<QTreeWidget>(builder, "?FIELDS");
        auto *operators = child<QTreeWidget>(builder, "?OPERATORS");
        // A double-click on a list item inserts its text into the expression at the cursor. The
        // ASSERT returns only from this lambda, so a missing item does not stop the test.
        const auto insert = [&](QTreeWidget *list, const QString &text) {
            const QList<QTreeWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << text.toStdString();
            list->setCurrentItem(found.first());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                               list->visualItemRect(found.first()).center());
        };
        expression->clear();
        insert(fields, QStringLiteral("Title"));
        insert(operators, QStringLiteral("&"));
        expression->insert(QStringLiteral("'!'"));
        // Worked through: the Title field inserts " CLIP( SON:TITLE ) ", the & operator adds " &
        // ", and the typed literal follows, which gives two spaces before the &.
        EXPECT_EQ(expression->text(), QStringLiteral(" CLIP( SON:TITLE )  & '!'"));
        EXPECT_SOON_EQ(child<QLabel>(builder, "?EVALUATE")->property("valid").toBool(), true);
        // Choosing an operator shows its description in the tip label.
        EXPECT_EQ(child<QLabel>(builder, "?TIPREGION")->text(), QStringLiteral("Concatinate string"));
        // A condition is one only when it gives 0 or 1: a text is none.
        auto *condition = child<QLineEdit>(builder, "?CONDITION");
        auto *conditionIcon = child<QLabel>(builder, "?EVALUATECOND");
        // A bare text field gives neither 0 nor 1, so it is marked invalid as a condition.
        condition->setText(QStringLiteral("SON:ARTIST"));
        EXPECT_SOON_EQ(conditionIcon->property("valid").toBool(), false);
        condition->setText(QStringLiteral("SON:PRINT = 'Yes'"));
        EXPECT_SOON_EQ(conditionIcon->property("valid").toBool(), true);
        // Clears the condition so that Cancel is the only thing being tested.
        condition->clear();
        QTest::mouseClick(child<QPushButton>(builder, "?CANCEL"), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([&] { return shownWindow(title) == nullptr; }));
        settle();
        // Cancel left the row's expression as it was typed, undoing the builder's edits.
        EXPECT_EQ(row("SON:NOTES")->text(ExpressionColumn), QStringLiteral("'kept'"));

        builder = openBuilder("SON:NOTES", title);
        ASSERT_TRUE(builder);
        expression = child<QLineEdit>(builder, "?EXPRESSION");
        fields = child<QTreeWidget>(builder, "?FIELDS");
        expression->clear();
        insert(fields, QStringLiteral("Title"));
        QTest::mouseClick(child<QPushButton>(builder, "?OK"), Qt::LeftButton);
        // OK writes the builder's expression to the row unchanged, spaces included.
        EXPECT_SOON_EQ(row("SON:NOTES")->text(ExpressionColumn), QStringLiteral(" CLIP( SON:TITLE ) "));
        EXPECT_EQ(icon("SON:NOTES"), 1);
        QTest::mouseClick(child<QPushButton>(m_window, "?EXIT"), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([&] { return shownWindow(QStringLiteral("Mass update")) == nullptr; }));
        EXPECT_TRUE(closeBrowse());
    });
}

TEST_F(MassUpdateWindowTest, StoredSetsKeepCommasAndSemicolonsAndDeleteAndRowsComeBackWithCtrlZ)
{
    run([&] {
        openMassUpdate();
        // The commas and semicolon sit inside a string literal and among the arguments, so a
        // stored set must keep them when it is saved and loaded.
        const QString mixed = QStringLiteral("SUB('a,b;c', 1, 3)");
        typeExpression("SON:NOTES", mixed);
        EXPECT_EQ(icon("SON:NOTES"), 1);
        child<QTabWidget>(m_window, "?SHEET1")->setCurrentIndex(1);
        auto *name = child<QLineEdit>(m_window, "?NEWNAME");
        auto *saved = child<QTreeWidget>(m_window, "?LISTSAVED");
        name->setText(QStringLiteral("Mixed"));
        QTest::mouseClick(child<QPushButton>(m_window, "?SAVE"), Qt::LeftButton);
        EXPECT_SOON_EQ(saved->topLevelItemCount(), 1);
        EXPECT_EQ(saved->topLevelItem(0)->text(0), QStringLiteral("Mixed"));
        // The second column of a stored set holds its date, which is checked only for being
        // non-empty.
        EXPECT_FALSE(saved->topLevelItem(0)->text(1).isEmpty()) << "dated";

        child<QTabWidget>(m_window, "?SHEET1")->setCurrentIndex(0);
        QTest::mouseClick(child<QPushButton>(m_window, "?RESET"), Qt::LeftButton);
        // Reset clears every expression, so the Load below must restore it from the stored set.
        EXPECT_SOON_EQ(row("SON:NOTES")->text(ExpressionColumn), QString());
        child<QTabWidget>(m_window, "?SHEET1")->setCurrentIndex(1);
        saved->setCurrentItem(saved->topLevelItem(0));
        QTest::mouseClick(child<QPushButton>(m_window, "?LOAD"), Qt::LeftButton);
        EXPECT_SOON_EQ(row("SON:NOTES")->text(ExpressionColumn), mixed);
        EXPECT_EQ(icon("SON:NOTES"), 1);

        // Delete on the stored list removes the selected set.
        QTest::keyClick(saved, Qt::Key_Delete);
        EXPECT_SOON_EQ(saved->topLevelItemCount(), 0);

        // Delete takes a field out of the grid; Ctrl+Z, pressed where the focus is then, brings
        // it back in its place.
        child<QTabWidget>(m_window, "?SHEET1")->setCurrentIndex(0);
        // Records the row count and the position of the row so the undo can be checked against
        // them.
        const int count = m_grid->topLevelItemCount();
        const int at = m_grid->indexOfTopLevelItem(row("SON:NOTES"));
        m_grid->setCurrentItem(row("SON:NOTES"));
        settle();
        const QRect fieldCell = m_grid->visualItemRect(row("SON:NOTES"));
        // Clicks at x=5 on the row's line so that the grid itself takes focus; the next line waits
        // for that before Delete is sent.
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier, {5, fieldCell.center().y()});
        ASSERT_TRUE(yieldUntil([&] { return QApplication::focusWidget() == m_grid; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        EXPECT_SOON_EQ(m_grid->topLevelItemCount(), count - 1);
        EXPECT_EQ(row("SON:NOTES"), nullptr);
        settle();
        // Ctrl+Z goes to whichever widget has focus after the delete.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_SOON_EQ(m_grid->topLevelItemCount(), count);
        // The row returns at its old index, with its expression intact.
        EXPECT_EQ(m_grid->indexOfTopLevelItem(row("SON:NOTES")), at);
        EXPECT_EQ(row("SON:NOTES")->text(ExpressionColumn), mixed);

        QTest::mouseClick(child<QPushButton>(m_window, "?EXIT"), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([&] { return shownWindow(QStringLiteral("Mass update")) == nullptr; }));
        EXPECT_TRUE(closeBrowse());
    });
}

// A condition that gives neither 0 nor 1 on a record leaves that record alone, and the user is
// told how many records were passed over, also when the run changed none.
TEST_F(MassUpdateWindowTest, RecordsAConditionCannotDecideAreCountedInTheSummary)
{
    run([&] {
        openMassUpdate();
        typeExpression("SON:GENRE", QStringLiteral("'Rock'"));
        QWidget *builder = openBuilder("SON:GENRE", QStringLiteral("Assign expression to Genre/SON:GENRE"));
        ASSERT_TRUE(builder);
        // 0 on Alpha, the song the grid shows; 2 on Beta.
        QTest::keyClicks(child<QLineEdit>(builder, "?CONDITION"), QStringLiteral("(SON:PRINT = 'No') * 2"));
        QTest::mouseClick(child<QPushButton>(builder, "?OK"), Qt::LeftButton);
        EXPECT_SOON_EQ(row("SON:GENRE")->text(ConditionColumn), QStringLiteral("(SON:PRINT = 'No') * 2"));
        ASSERT_EQ(icon("SON:GENRE"), 1);
        QMessageBox *confirm = pressApply();
        ASSERT_TRUE(confirm);
        QTest::mouseClick(confirm->button(QMessageBox::Yes), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([&] { return shownWindow(QStringLiteral("Mass update")) == nullptr; }));
        // Exactly one message must appear: the summary.
        ASSERT_TRUE(yieldUntil([&] { return m_messages->shown().size() == 1; })) << "no summary";
        EXPECT_EQ(m_messages->shown().last().text,
                  QStringLiteral("Records read: 3; changed and kept: 0; skipped: 0; passed over: 1."));
        // No genre changed, because no record's condition gave 1.
        EXPECT_EQ(column(GenreColumn), QStringList({"Pop", "Pop", "Jazz"}));
        EXPECT_TRUE(closeBrowse());
    });
}

// A refused record asks Skip, Skip all or Stop (the default): Skip all writes the rest, Stop
// undoes the batch it stopped in, and the user is told what the run came to.
TEST_F(MassUpdateWindowTest, ARefusedRecordIsSkippedOrStopsTheRunWithWhatWasKept)
{
    run([&] {
        openMassUpdate();
        // Beta (not printed) divides by zero.
        typeExpression("SON:NOTES", QStringLiteral("1 / (SON:PRINT = 'Yes')"));
        ASSERT_EQ(icon("SON:NOTES"), 1);
        // The first pass answers Skip all, and the second answers Stop on a freshly reopened
        // window.
        for (const char *answer : {"?SKIPALL", "?STOP"}) {
            SCOPED_TRACE(answer);
            QMessageBox *confirm = pressApply();
            ASSERT_TRUE(confirm);
            QTest::mouseClick(confirm->button(QMessageBox::Yes), Qt::LeftButton);
            QWidget *refused = awaitWindow(QStringLiteral("Abort"));
            ASSERT_TRUE(refused);
            // Stop is the default button of the refusal box, and Skip must also be offered.
            EXPECT_EQ(qobject_cast<QMessageBox *>(refused)->defaultButton(), child<QPushButton>(refused, "?STOP"));
            ASSERT_TRUE(child<QPushButton>(refused, "?SKIP"));
            QTest::mouseClick(child<QPushButton>(refused, answer), Qt::LeftButton);
            EXPECT_TRUE(yieldUntil([&] { return shownWindow(QStringLiteral("Mass update")) == nullptr; }));
            settle();
            if (QByteArray(answer) == "?SKIPALL") {
                // Skip all left Beta's notes empty and wrote 1 to the other two songs, so the
                // summary counts 2 kept and 1 skipped.
                EXPECT_SOON_EQ(column(NotesColumn), QStringList({"1", "", "1"}));
                ASSERT_FALSE(m_messages->shown().isEmpty());
                EXPECT_EQ(m_messages->shown().last().text, QStringLiteral("Records read: 3; changed and kept: 2; skipped: 1; passed over: 0."));
                QTest::mouseClick(child<QPushButton>(m_browse, "?MASSUPDATE"), Qt::LeftButton);
                m_window = awaitWindow(QStringLiteral("Mass update"));
                ASSERT_TRUE(m_window);
                m_grid = child<QTreeWidget>(m_window, "?LIST");
                m_edit = child<QLineEdit>(m_window, "?EDITFIELD");
                // A different expression for the Stop pass means any of its writes would show as 2
                // in the notes column.
                typeExpression("SON:NOTES", QStringLiteral("2 / (SON:PRINT = 'Yes')"));
            }
        }
        // Stopped at Beta: Alpha, written in the same batch of a thousand, is undone with it.
        ASSERT_FALSE(m_messages->shown().isEmpty());
        EXPECT_EQ(m_messages->shown().last().text,
                  QStringLiteral("The update was stopped. Records read: 2; changed and kept: 0; skipped: 0; passed over: 0."));
        // Alpha's 2 was undone together with the stopped batch, so the notes are still the values
        // from the Skip all pass.
        EXPECT_SOON_EQ(column(NotesColumn), QStringList({"1", "", "1"}));
        EXPECT_TRUE(closeBrowse());
    });
}

} // namespace
} // namespace gig::test
