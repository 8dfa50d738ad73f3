/*
 * Drives the acts browse window end to end. RunningBrowse starts an ActsBrowse on a logical thread
 * with its own Tables and form callback, then waits until the window is open with an order chosen.
 * The test body on the main thread then sends real key and mouse events, calling settle after each
 * so the browse thread takes its turn. BrowseTest adds numbered acts to the file first. The checks
 * read the list's queue, the current row, the model's data, the messages shown and the addresses
 * caught by UrlCatcher.
 */
#include "window_test_support.h"

#include "platform/ui/browse_list.h"
#include "platform/ui/list_model.h"
#include "platform/ui/mdi_host.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

namespace gig::platform::test {

// Takes the addresses that would go to the system's default handler.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they were handed over.
    QList<QUrl> urls;
public Q_SLOTS:
    // setUrlHandler names this slot as "open", so it must remain a slot with this name.
    void open(const QUrl &url) { urls << url; }
};

namespace {

// A browse of the acts running on a logical thread of its own, driven from the test's thread.
class RunningBrowse {
public:
    // `form` runs as the browse's form; by default the real form.
    explicit RunningBrowse(int request = NoRequest, std::function<void(Tables &)> form = actsForm,
                           const HelpAddress &help = {})
    {
        // The Tables and the ActsBrowse live on the browse thread's stack; this object keeps only
        // pointers to them, valid while the thread runs.
        threads().start(
            [this, request, form, help] {
                Tables tables;
                m_tables = &tables;
                // Set on the browse thread before the browse is built, so the browse runs with
                // this request.
                pendingRequest() = std::uint8_t(request);
                ActsBrowse browse(tables, [&tables, form] { form(tables); }, help);
                m_browse = &browse;
                answer = browse.run();
                // Read after run returns, from the buffer the browse left behind.
                chosen = tables.acts.buffer().value(u"Act:Name").toString();
                // Cleared before the locals die, so running() turns false and window() returns
                // null.
                m_browse = nullptr;
            },
            QStringLiteral("browse"), 50000);
        // Stays false unless the window is shown with an order chosen before yieldUntil gives up.
        opened = yieldUntil([this] { return m_browse && m_browse->isWindowOpened() && m_browse->browse().currentOrder() > 0; });
        settle();
    }

    // These dereference m_browse and hold only while running() is true.
    BrowseManager &manager() { return m_browse->browse(); }
    BrowseList *list() { return manager().list(); }
    Tables &tables() { return *m_tables; }
    QWidget *window() { return m_browse ? m_browse->window() : nullptr; }
    template <typename T>
    T *control(int number) { return m_browse->control<T>(number); }
    bool running() const { return m_browse != nullptr; }

    QString current()
    {
        // A row of -1 means no current record and gives an empty name.
        const int row = manager().currentRow();
        return row < 0 ? QString() : manager().record(row).value(u"Act:Name").toString();
    }
    QStringList names()
    {
        QStringList result;
        // The queue holds just the rows in sight, so this lists the current page.
        for (int row = 0; row < int(manager().queue().size()); ++row)
            result << manager().record(row).value(u"Act:Name").toString();
        return result;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(list(), key, modifiers);
        settle();
    }
    // A real double click: the first press makes the row current.
    void doubleClick(int row)
    {
        // Centre of the row's first cell, in the viewport's coordinates where the mouse events go.
        const QPoint at = list()->visualRect(list()->model()->index(row, 0)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    void type(const QString &text)
    {
        QTest::keyClicks(list(), text);
        settle();
    }
    void click(int control)
    {
        QTest::mouseClick(m_browse->control(control), Qt::LeftButton);
        settle();
    }
    void tab(int index)
    {
        control<QTabWidget>(Browse::Sheet)->setCurrentIndex(index);
        settle();
    }
    // Waits for the browse thread to finish, so answer and chosen are set once this returns true.
    bool close()
    {
        click(Browse::Close);
        return yieldUntil([this] { return !running(); });
    }

    bool opened = false;
    int answer = -1;
    QString chosen; // the record in the thread's buffer when the browse returned

private:
    Tables *m_tables = nullptr;
    ActsBrowse *m_browse = nullptr;
};

// The zero-padded number keeps the name order equal to the number order, so "Act 07" comes before
// "Act 10".
QString actName(int i)
{
    return QStringLiteral("Act %1").arg(i, 2, 10, QChar(u'0'));
}

class BrowseTest : public WindowTest {
protected:
    // Acts "Act 00" to "Act nn" on days 100, 101, ...
    void addNumberedActs(int count)
    {
        FileManager file(acts());
        ASSERT_EQ(file.open(), Level::Ok);
        for (int i = 0; i < count; ++i)
            addAct(file, actName(i), 100 + i, i == 3 ? "150" : "10", QStringLiteral("c%1").arg(i));
        file.close();
    }
};

TEST_F(BrowseTest, ShowsOnePageAtATimeAndMovesByRowPageAndEnd)
{
    addNumberedActs(60);
    threads().runMainThread([&] {
        RunningBrowse browse;
        ASSERT_TRUE(browse.opened);
        // The page is as many rows as fit; the bounds keep 60 acts well beyond one page.
        const int page = browse.list()->visibleRows();
        ASSERT_GT(page, 3);
        ASSERT_LT(page, 30);
        EXPECT_EQ(int(browse.manager().queue().size()), page); // a page, never the whole table
        EXPECT_EQ(browse.current(), actName(0));

        for (int i = 1; i < page; ++i)
            browse.key(Qt::Key_Down);
        EXPECT_EQ(browse.current(), actName(page - 1));
        browse.key(Qt::Key_Down); // past the last row in sight: the page moves by one
        EXPECT_EQ(browse.current(), actName(page));
        EXPECT_EQ(browse.names().front(), actName(1));
        browse.key(Qt::Key_PageDown);
        // From row "page", PageDown moves a whole page, to 2 * page.
        EXPECT_EQ(browse.current(), actName(2 * page));
        browse.key(Qt::Key_PageUp);
        EXPECT_EQ(browse.current(), actName(page));
        browse.key(Qt::Key_End);
        EXPECT_EQ(browse.current(), actName(59));
        // The thumb stands at 100 on the last record.
        EXPECT_EQ(browse.list()->thumb(), 100);
        browse.key(Qt::Key_Down); // at the end nothing moves
        EXPECT_EQ(browse.current(), actName(59));
        browse.key(Qt::Key_PageDown);
        EXPECT_EQ(browse.current(), actName(59));
        browse.key(Qt::Key_Home);
        EXPECT_EQ(browse.current(), actName(0));
        EXPECT_EQ(browse.names().size(), page);
        browse.key(Qt::Key_Up);
        EXPECT_EQ(browse.current(), actName(0));
        EXPECT_TRUE(browse.close());
    });
}

TEST_F(BrowseTest, TabsSelectTheirOrdersAndLocatorsFollowTheKeysCaseRule)
{
    {
        FileManager file(acts());
        ASSERT_EQ(file.open(), Level::Ok);
        // Mixed case and shuffled days and codes give each tab a different order.
        const struct {
            const char *name;
            qint64 day;
            const char *code;
        } rows[] = {{"apple", 105, "b1"}, {"Banana", 101, "B2"}, {"berry", 104, "a1"},
                    {"Cherry", 103, "C1"}, {"date", 102, "c2"}};
        for (const auto &r : rows)
            addAct(file, QString::fromLatin1(r.name), r.day, "1", QString::fromLatin1(r.code));
        file.close();
    }
    threads().runMainThread([&] {
        RunningBrowse browse;
        ASSERT_TRUE(browse.opened);
        // Tab 1 has the order added last (names, case-blind).
        EXPECT_EQ(browse.names(), QStringList({"apple", "Banana", "berry", "Cherry", "date"}));

        const struct {
            int tab;
            const char *typed; // "\b" is Backspace
            const char *current;
        } cases[] = {
            {0, "b", "Banana"},  // incremental, case-blind
            {0, "e", "berry"},   // "be"
            {0, "\b", "Banana"}, // back to "b"
            {0, "\b", "apple"},  // nothing typed: the first row
            {0, "CH", "Cherry"},
            {2, "b", "apple"},  // step locator on the case-sensitive code key: "b1"
            {2, "B", "Banana"}, // "B2"
            {2, "c", "date"},   // "c2", after "C1", "a1" and "b1"
        };
        for (const auto &c : cases) {
            if (browse.control<QTabWidget>(Browse::Sheet)->currentIndex() != c.tab)
                browse.tab(c.tab);
            if (QString::fromLatin1(c.typed) == QStringLiteral("\b"))
                browse.key(Qt::Key_Backspace);
            else
                browse.type(QString::fromLatin1(c.typed));
            EXPECT_EQ(browse.current(), QString::fromLatin1(c.current)) << c.tab << " " << c.typed;
        }

        // The day tab sorts by date; the current record stays current across tabs.
        browse.tab(1);
        // Days 101 to 105 give Banana, date, Cherry, berry, apple; date stays current from the
        // last case on tab 2.
        EXPECT_EQ(browse.names(), QStringList({"Banana", "date", "Cherry", "berry", "apple"}));
        EXPECT_EQ(browse.current(), QStringLiteral("date"));
        EXPECT_TRUE(browse.close());
    });
}

TEST_F(BrowseTest, ThumbDragsToTheStepsValueAndFollowsTheCurrentRow)
{
    addNumberedActs(60);
    threads().runMainThread([&] {
        RunningBrowse browse;
        ASSERT_TRUE(browse.opened);
        browse.tab(1); // days 100..159, a numeric step
        browse.key(Qt::Key_Home);
        QScrollBar *thumb = browse.list()->verticalScrollBar();
        thumb->setSliderPosition(50);
        // setSliderPosition alone emits no release, so the test emits it as the end of a drag
        // would.
        Q_EMIT thumb->sliderReleased();
        settle();
        EXPECT_EQ(browse.current(), actName(30)); // 100 + 59 * 0.5 = 129.5: the first day after
        // Act 30 is day 130, and (130 - 100) / 59 * 100 = 50.8 rounds to 51.
        EXPECT_EQ(browse.list()->thumb(), 51);

        browse.tab(0); // names: a string step over letters
        browse.key(Qt::Key_Home);
        EXPECT_EQ(browse.list()->thumb(), 0);
        browse.key(Qt::Key_End);
        EXPECT_EQ(browse.list()->thumb(), 100);
        EXPECT_TRUE(browse.close());
    });
}

TEST_F(BrowseTest, CloseAnswersCompletedFromTheMenuAndCancelledWhenSelecting)
{
    addNumberedActs(3);
    const struct {
        int request;
        int answer;
        bool selectShown;
    } cases[] = {{NoRequest, RequestCompleted, false}, {SelectRecord, RequestCancelled, true}};
    for (const auto &c : cases) {
        threads().runMainThread([&] {
            RunningBrowse browse(c.request);
            ASSERT_TRUE(browse.opened);
            EXPECT_EQ(browse.control<QWidget>(Browse::Select)->isVisible(), c.selectShown);
            EXPECT_TRUE(browse.close());
            EXPECT_EQ(browse.answer, c.answer) << c.request;
        });
    }
}

TEST_F(BrowseTest, SelectModeAnswersTheChosenRecordInTheBuffer)
{
    addNumberedActs(5);
    threads().runMainThread([&] {
        RunningBrowse browse(SelectRecord);
        ASSERT_TRUE(browse.opened);
        browse.doubleClick(2);
        // A double click in select mode chooses the row and ends the browse.
        ASSERT_TRUE(yieldUntil([&] { return !browse.running(); }));
        EXPECT_EQ(browse.answer, RequestCompleted);
        EXPECT_EQ(browse.chosen, actName(2));
    });
}

TEST_F(BrowseTest, ViewModeNeverCallsTheForm)
{
    addNumberedActs(3);
    threads().runMainThread([&] {
        int formCalls = 0;
        // The counting form shows whether view mode ever calls it.
        RunningBrowse browse(ViewRecord, [&](Tables &) { ++formCalls; });
        ASSERT_TRUE(browse.opened);
        for (const int control : {Browse::Insert, Browse::Change, Browse::Delete})
            EXPECT_FALSE(browse.control<QWidget>(control)->isEnabled()) << control;
        browse.click(Browse::View);
        browse.key(Qt::Key_Insert);
        browse.key(Qt::Key_Delete);
        EXPECT_EQ(formCalls, 0);
        EXPECT_TRUE(browse.close());
    });
}

TEST_F(BrowseTest, ActionsCallTheFormWithTheirRequestAndTheListFollowsACompletedForm)
{
    addNumberedActs(3);
    threads().runMainThread([&] {
        std::vector<int> requests;
        std::vector<QString> seen;
        // Only the first form call asks to move to the next record; std::exchange leaves
        // NoNavigation for later calls.
        int navigateOnce = NextRecord;
        RunningBrowse browse(NoRequest, [&](Tables &tables) {
            requests.push_back(pendingRequest());
            seen.push_back(tables.acts.buffer().value(u"Act:Name").toString());
            pendingNavigation() = std::exchange(navigateOnce, NoNavigation);
            lastResponse() = RequestCancelled;
        });
        ASSERT_TRUE(browse.opened);
        browse.key(Qt::Key_Down);
        browse.click(Browse::Change);      // leaves a move to the next record: called again there
        browse.key(Qt::Key_Insert);        // keys
        browse.key(Qt::Key_Delete);
        browse.key(Qt::Key_Return, Qt::ControlModifier);
        browse.doubleClick(0);
        // Change runs twice (itself, then on the next record), then Insert, Delete, Ctrl+Return,
        // and the double click.
        EXPECT_EQ(requests, (std::vector<int>{ChangeRecord, ChangeRecord, InsertRecord, DeleteRecord,
                                              ChangeRecord, ChangeRecord}));
        // Down made Act 01 current before Change; the next-record move made Act 02 current.
        EXPECT_EQ(seen[0], actName(1));
        EXPECT_EQ(seen[1], actName(2));
        EXPECT_EQ(seen.back(), actName(0));
        EXPECT_TRUE(browse.close());
    });
}

TEST_F(BrowseTest, InsertedChangedAndDeletedRowsShowAtOnce)
{
    addNumberedActs(4);
    threads().runMainThread([&] {
        RunningBrowse browse;
        ASSERT_TRUE(browse.opened);

        browse.click(Browse::Insert);
        QWidget *form = nullptr;
        // The assignment in the predicate keeps the window it found.
        ASSERT_TRUE(yieldUntil([&] { return (form = shownWindow(QStringLiteral("Record Will Be Added"))); }));
        // "Act 01b" sorts between Act 01 and Act 02, where the list must show it.
        QTest::keyClicks(child<QLineEdit>(form, "?ACT:NAME"), QStringLiteral("Act 01b"));
        QTest::mouseClick(child<QPushButton>(form, "?OK"), Qt::LeftButton);
        ASSERT_TRUE(yieldUntil([&] { return !shownWindow(QStringLiteral("Record Will Be Added")); }));
        settle();
        EXPECT_EQ(browse.current(), QStringLiteral("Act 01b"));
        EXPECT_EQ(browse.names(), QStringList({actName(0), actName(1), "Act 01b", actName(2), actName(3)}));

        // The confirmation is declined, so the row stays and five names remain.
        m_messages->answerNext(MessageAnswer::No);
        browse.click(Browse::Delete);
        EXPECT_EQ(titles(), QStringList({"Confirm Delete"}));
        EXPECT_EQ(browse.names().size(), 5);
        m_messages->answerNext(MessageAnswer::Yes);
        browse.click(Browse::Delete);
        EXPECT_EQ(browse.names(), QStringList({actName(0), actName(1), actName(2), actName(3)}));
        EXPECT_EQ(browse.current(), actName(2)); // the row after the deleted one
        EXPECT_TRUE(browse.close());
    });
}

// A value holding a line break, a tab or another control shows whole on its row, as it prints,
// instead of its first line cut short or its controls unseen.
TEST_F(BrowseTest, AValuesLineBreaksAndControlsShowOnItsRow)
{
    {
        FileManager file(acts());
        ASSERT_EQ(file.open(), Level::Ok);
        addAct(file, QStringLiteral("A Line\nBreak"), 100, "10", QStringLiteral("c0"));
        addAct(file, QStringLiteral("B CR\rTab\tSep\u2028End"), 101, "10", QStringLiteral("c1"));
        addAct(file, QStringLiteral("C Bell\aNul") + QChar(0) + QStringLiteral("Del\x7f"), 102, "10", QStringLiteral("c2"));
        file.close();
    }
    threads().runMainThread([&] {
        RunningBrowse browse;
        ASSERT_TRUE(browse.opened);
        QStringList shown;
        for (int row = 0; row < 3; ++row)
            shown << browse.list()->model()->index(row, 0).data().toString();
        // Line breaks, carriage returns, tabs and the line separator show as spaces; bell, NUL and
        // DEL show as the Unicode control pictures U+2407, U+2400 and U+2421.
        EXPECT_EQ(shown, (QStringList{QStringLiteral("A Line Break"), QStringLiteral("B CR Tab Sep End"),
                                      QStringLiteral("C Bell\u2407Nul\u2400Del\u2421")}));
        EXPECT_TRUE(browse.close());
    });
}

TEST_F(BrowseTest, RowColoursAndThePopupMenuOfTheActions)
{
    addNumberedActs(5);
    threads().runMainThread([&] {
        RunningBrowse browse;
        ASSERT_TRUE(browse.opened);
        const QAbstractItemModel *model = browse.list()->model();
        const auto colour = [&](int row, int role) { return model->data(model->index(row, 0), role); };
        // Row 3 holds the act with fee 150: red on the row, white behind it when selected.
        EXPECT_EQ(colour(3, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0)); // fee 150
        EXPECT_EQ(colour(3, detail::ListModel::SelectedBackgroundRole).value<QColor>(), QColor(255, 255, 255));
        EXPECT_FALSE(colour(2, Qt::ForegroundRole).isValid()); // the list's default
        EXPECT_EQ(model->data(model->index(3, 2), Qt::DisplayRole).toString(), QStringLiteral("$150.00"));
        EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Day"));
        // The widths survive the refills, and so does a width the user gave a column.
        browse.list()->horizontalHeader()->resizeSection(1, browse.list()->horizontalHeader()->sectionSize(1) * 2);
        const std::vector<int> widths = browse.list()->columnWidths();
        browse.key(Qt::Key_End);
        browse.key(Qt::Key_Home);
        EXPECT_EQ(browse.list()->columnWidths(), widths);
        // A column dragged narrower than its values stops where they still show whole.
        browse.list()->horizontalHeader()->resizeSection(2, 5);
        EXPECT_GE(browse.list()->horizontalHeader()->sectionSize(2),
                  browse.list()->fontMetrics().horizontalAdvance(QStringLiteral("$9,999,999")));

        // A context menu event sent straight to the viewport at (5, 5) opens the popup.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), browse.list()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(browse.list()->viewport(), &menuEvent);
        settle();
        auto *menu = browse.list()->findChild<QMenu *>();
        ASSERT_TRUE(menu && menu->isVisible());
        QStringList items;
        for (const QAction *action : menu->actions())
            items << action->text();
        EXPECT_EQ(items, QStringList({"&Insert", "&Change", "&Delete", "&View"}));
        expectOnAccessibilityTree(menu, QStringLiteral("Records"));
        // The fourth item is View, which opens the View Record form.
        menu->actions().at(3)->trigger();
        ASSERT_TRUE(yieldUntil([] { return shownWindow(QStringLiteral("View Record")) != nullptr; }));
        QTest::mouseClick(child<QPushButton>(shownWindow(QStringLiteral("View Record")), "?CANCEL"), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([] { return shownWindow(QStringLiteral("View Record")) == nullptr; }));
        EXPECT_TRUE(browse.close());
    });
}

TEST_F(BrowseTest, OpensInsideTheFramesAreaWhileItsFormsStayWindowsOfTheirOwn)
{
    addNumberedActs(2);
    threads().runMainThread([&] {
        // Made with new because it is deleted below while a browse is still open in it; setMdiHost
        // makes browses open inside it.
        auto *area = new QMdiArea;
        area->resize(800, 600);
        area->show();
        setMdiHost(area);
        {
            RunningBrowse browse;
            ASSERT_TRUE(browse.opened);
            ASSERT_EQ(area->subWindowList().size(), 1);
            EXPECT_EQ(area->subWindowList().front()->widget(), browse.window());
            EXPECT_EQ(area->subWindowList().front()->windowTitle(), QStringLiteral("Acts"));
            browse.click(Browse::Change);
            QWidget *form = shownWindow(QStringLiteral("Record Will Be Changed"));
            ASSERT_TRUE(form);
            EXPECT_TRUE(form->isWindow());
            QTest::mouseClick(child<QPushButton>(form, "?CANCEL"), Qt::LeftButton);
            EXPECT_TRUE(yieldUntil([] { return !shownWindow(QStringLiteral("Record Will Be Changed")); }));
            area->subWindowList().front()->close(); // the child window's close box
            ASSERT_TRUE(yieldUntil([&] { return !browse.running(); }));
            // Closing the subwindow answers the browse as cancelled.
            EXPECT_EQ(browse.answer, RequestCancelled);
        }
        settle();
        EXPECT_TRUE(area->subWindowList().isEmpty());
        RunningBrowse left; // still open when the frame goes
        ASSERT_TRUE(left.opened);
        delete area;
        // Deleting the area leaves no MDI host.
        EXPECT_EQ(mdiHost(), nullptr);
    });
}

// Help opens its address with the system's handler. One it cannot open (a local file that is
// not there) is not handed on: the user is told the address and the setting that gives it.
TEST_F(BrowseTest, HelpOpensTheHelpAddressOrSaysWhereItIsSet)
{
    addNumberedActs(1);
    // Makes the second local address exist; the third names a folder that is not there.
    QDir().mkpath(QStringLiteral("help"));
    const QString setting = QStringLiteral("[Help] BaseAddress in Gigdates.INI");
    const struct {
        QString address;
        bool opens;
    } cases[] = {
        {QStringLiteral("https://help.example/documents/gigdatehelp/browse.htm"), true},
        {QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("help/"))).toString(), true},
        {QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("nowhere/documents/gigdatehelp/"))).toString(),
         false},
    };
    UrlCatcher catcher;
    for (const char *scheme : {"https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    threads().runMainThread([&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.address.toStdString());
            catcher.urls.clear();
            // The count before the run, so only messages from this browse are counted.
            const qsizetype told = m_messages->shown().size();
            RunningBrowse browse(NoRequest, actsForm, {c.address, setting});
            ASSERT_TRUE(browse.opened);
            EXPECT_EQ(browse.control<QWidget>(Browse::Help)->cursor().shape(), Qt::PointingHandCursor);
            browse.click(Browse::Help);
            settle();
            if (c.opens) {
                EXPECT_EQ(catcher.urls, QList<QUrl>({QUrl(c.address)}));
                EXPECT_EQ(m_messages->shown().size(), told);
            } else {
                EXPECT_TRUE(catcher.urls.isEmpty());
                ASSERT_EQ(m_messages->shown().size(), told + 1);
                EXPECT_EQ(m_messages->shown().last().title, QStringLiteral("Help Not Opened"));
                EXPECT_TRUE(m_messages->shown().last().text.contains(c.address));
                EXPECT_TRUE(m_messages->shown().last().text.contains(setting));
            }
            EXPECT_TRUE(browse.close());
        }
    });
    // Removes the routing before catcher goes out of scope.
    for (const char *scheme : {"https", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace
} // namespace gig::platform::test

#include "browse_window_test.moc"
