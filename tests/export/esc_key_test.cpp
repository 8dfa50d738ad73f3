/*
 * Checks that Esc ends a dialog just as its Cancel, Close or Exit button does. Each Case opens a
 * window, applies the same change, and closes it twice: once by the button and once by Esc. The
 * strings its result function builds for the two runs must be equal, and only the button run
 * checks that the window's texts show whole. Procedures hand their answer back through m_answer
 * and m_finished, which startProcedure resets and answer() reads. The mass update and builder
 * cases close the song browse in their result, so no window is left at the end.
 */
#include "export/sendto_email.h"
#include "export/sendto_ftp.h"
#include "export/sendto_list.h"
#include "export/sendto_window.h"
#include "maintenance/browsesonglist.h"
#include "platform/threads/handover.h"
#include "platform/ui/list_queue.h"
#include "reports/report_manager.h"
#include "transfer_fixture.h"

#include <QAction>
#include <QRadioButton>
#include <QTreeWidget>

namespace gig::system::test {
namespace {

const QString kSongs = QStringLiteral("The Songlist File");
const QString kMassUpdate = QStringLiteral("Mass update");
const QString kBuilder = QStringLiteral("Assign expression to Notes/SON:NOTES");
constexpr int kExpressionColumn = 2;

// Dialog windows whose Cancel or Close button Esc stands for: each is closed once by a click on
// the button and once by Esc, after the same change, and must leave the same result. Opened, each
// shows its buttons' and prompts' whole texts in the font at hand.
class EscKeyTest : public TransferTest {
protected:
    // A null change leaves the window as it opened; button is the object name of the push button
    // that the button run clicks.
    struct Case {
        QString title;
        const char *button;
        std::function<void()> open;            // sets going what shows the window
        std::function<void(QWidget *)> change; // what the user does before closing it
        std::function<QString()> result;       // what closing it left, once it has closed
    };

    // Runs a procedure on a thread of its own; answer() waits for it and gives what it answered.
    void startProcedure(std::function<QString()> procedure)
    {
        // Clears the previous run's answer so that nothing from an earlier procedure can stand in
        // for this one's.
        m_answer.clear();
        start([this, procedure] { m_answer = procedure(); }, m_finished);
    }
    // A procedure that has not finished gives a marker rather than a half-set answer, so a hang
    // shows in the compared results.
    QString answer() { return finishes(m_finished) ? m_answer : QStringLiteral("<still running>"); }

    static QString stored(const char16_t *field)
    {
        const auto record = storedSettings();
        // A missing settings record gives its own marker, so it is told apart from a record whose
        // field is empty.
        return record ? record->value(field).toString() : QStringLiteral("<none>");
    }

    static QWidget *songBrowse() { return shownWindow(kSongs); }
    static QTreeWidget *grid() { return child<QTreeWidget>(shownWindow(kMassUpdate), "?LIST"); }
    static QTreeWidgetItem *notesRow()
    {
        // Finds the notes field's row by its name in column 7; null when the grid holds no such
        // row.
        const QList<QTreeWidgetItem *> rows = grid()->findItems(QStringLiteral("SON:NOTES"), Qt::MatchExactly, 7);
        return rows.isEmpty() ? nullptr : rows.first();
    }
    static void openMassUpdate()
    {
        threads().start([] { BrowseSongList(); }, QStringLiteral("BrowseSongList"), 25000);
        QWidget *browse = awaitWindow(kSongs);
        ASSERT_TRUE(browse);
        click(browse, "?MASSUPDATE");
    }
    static QString closeSongBrowse()
    {
        // The browse has closed once the thread count drops below this; otherwise the result
        // carries a marker.
        const std::size_t count = threads().threads().size();
        click(songBrowse(), "?CLOSE");
        return yieldUntil([&] { return threads().threads().size() < count; }) ? QString() : QStringLiteral("<browse open>");
    }

    bool m_finished = false;
    QString m_answer;
};

TEST_F(EscKeyTest, EscEndsADialogAsItsCancelOrCloseButtonDoes)
{
    const platform::ListQueue queue;
    QueueRows rows(queue);
    const ListBoxProperties list;
    const LocSendTo loc{.header = QStringLiteral("Songs")};
    const Case cases[] = {
        {QStringLiteral("Send To...."), "?CANCEL",
         [&] {
             startProcedure([&] {
                 SendTo_Window(rows, list, loc);
                 // The last response tells how the dialog ended, so a button and Esc that ended it
                 // differently give different results.
                 return QString::number(platform::lastResponse());
             });
         },
         [](QWidget *dialog) {
             QTest::mouseClick(child<QRadioButton>(dialog, "?LOCST:SENDTOWHAT:CLIPBOARD"), Qt::LeftButton, {},
                               QPoint(6, 6));
         },
         [this] {
             // Joins the send-to choice kept in the settings, so an Esc that kept the clipboard
             // choice while Cancel did not would show.
             return answer() + u' '
                    + platform::appSettings().get(QStringLiteral("LastSendTo"), QStringLiteral("SendToWhat"));
         }},
        {QStringLiteral(" SMTP Server Options "), "?CANCEL",
         [this] {
             // Stored before each run so both runs start from the same server name; the result
             // shows whether the changed one was kept.
             storeSettings({{"SEN2TMP:EMAILSERVER", "old.example.org"}});
             startProcedure([] {
                 return QString::number(SendTo_Email(true, QStringLiteral("x.csv"), QStringLiteral("Songs"),
                                                     QStringLiteral("booker@example.org")));
             });
         },
         [](QWidget *window) { fill(window, "?SEN2TMP:EMAILSERVER", QStringLiteral("changed.example.org")); },
         [this] { return answer() + u' ' + stored(u"SEN2TMP:EMAILSERVER"); }},
        {QStringLiteral(" FTP Server Options"), "?CANCEL",
         [this] {
             storeSettings({{"SEN2TMP:FTP_SERVER", "old.example.org"}});
             startProcedure([] { return QString::number(SendTo_FTP(true, QStringLiteral("x.csv"))); });
         },
         [](QWidget *window) { fill(window, "?SEN2TMP:FTP_SERVER", QStringLiteral("changed.example.org")); },
         [this] { return answer() + u' ' + stored(u"SEN2TMP:FTP_SERVER"); }},
        {QStringLiteral("Report manager"), "?CLOSE",
         [this] {
             startProcedure([] {
                 ReportManager();
                 return QString::number(platform::lastResponse());
             });
         },
         {}, [this] { return answer(); }},
        {kMassUpdate, "?EXIT", &openMassUpdate, {},
         [] {
             // Notes a browse still open after the mass update closed; closing it then ends its
             // thread either way.
             const QString browseLeft = songBrowse() ? QStringLiteral("browse left open") : QString();
             return browseLeft + closeSongBrowse();
         }},
        {kBuilder, "?CANCEL",
         [] {
             openMassUpdate();
             ASSERT_TRUE(awaitWindow(kMassUpdate));
             // The row keeps an expression, then the builder opens over it.
             grid()->setCurrentItem(notesRow());
             auto *edit = child<QLineEdit>(shownWindow(kMassUpdate), "?EDITFIELD");
             // Waits until the edit field sits over the notes row, so the typed text goes into
             // that row's expression column.
             ASSERT_TRUE(yieldUntil([&] {
                 return edit->isVisible()
                        && grid()->viewport()->mapFromGlobal(edit->mapToGlobal(QPoint())).y()
                               == grid()->visualItemRect(notesRow()).top();
             }));
             edit->clear();
             QTest::keyClicks(edit, QStringLiteral("'kept'"));
             // Down commits the typed expression and leaves the row; the wait below checks that
             // column 2 holds it.
             QTest::keyClick(edit, Qt::Key_Down);
             ASSERT_TRUE(yieldUntil([] { return notesRow()->text(kExpressionColumn) == QStringLiteral("'kept'"); }));
             grid()->setCurrentItem(notesRow());
             ASSERT_TRUE(yieldUntil([&] { return edit->isVisible(); }));
             // Back on the row, the drop action opens the builder over the kept expression;
             // cancelling must leave 'kept' in place.
             edit->findChild<QAction *>(QStringLiteral("?EDITFIELD:DROP"))->trigger();
         },
         [](QWidget *builder) { fill(builder, "?EXPRESSION", QStringLiteral("'dropped'")); },
         [] {
             // Lets the builder's closing take effect before the expression is read.
             settle();
             const QString expression = notesRow()->text(kExpressionColumn);
             click(shownWindow(kMassUpdate), "?EXIT");
             return expression + closeSongBrowse();
         }},
    };
    run([&] {
        for (const Case &c : cases) {
            QStringList results;
            for (const bool esc : {false, true}) {
                SCOPED_TRACE(c.title.toStdString() + (esc ? " by Esc" : " by its button"));
                c.open();
                QWidget *window = awaitWindow(c.title);
                ASSERT_TRUE(window);
                if (!esc)
                    expectTextsWhole(window);
                if (c.change)
                    c.change(window);
                if (esc)
                    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
                else
                    QTest::mouseClick(child<QPushButton>(window, c.button), Qt::LeftButton);
                EXPECT_TRUE(yieldUntil([&] { return !shownWindow(c.title); }));
                results << c.result();
            }
            // The first result is the button run's and the last is the Esc run's.
            EXPECT_EQ(results.last(), results.first()) << c.title.toStdString();
        }
    });
    // After every case, no window may be left shown.
    EXPECT_TRUE(titles().isEmpty()) << titles().join(u'|').toStdString();
}

} // namespace
} // namespace gig::system::test
