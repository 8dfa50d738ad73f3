/*
 * Checks SavedFilterFiles, which keeps named filter texts per owning browse and a number passed
 * with it in database files in the current folder, together with the browse's Save Filter and
 * Filter List windows, which use it. Some tests call save, list, read, toggleDefault, defaultId
 * and remove directly and count the messages presented. Others first damage or block the files on
 * disk, and the rest drive Ctrl+S, Ctrl+L, F2, Ctrl+W and Ctrl+F4 on the gig dates browse, once
 * inside an MDI frame. SavedFilterTest adds helpers that turn a list into names with "*" on the
 * default, and that find a filter's id by name.
 */
#include "browse_tools_fixture.h"

#include "browsetools/saved_filter_files.h"
#include "platform/data/sqlite_database.h"
#include "platform/ui/mdi_host.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace gig::test {
namespace {

using system::SavedFilter;
using system::SavedFilterFiles;

// Owner keys. The two owners share the number 12 in these tests but keep separate filters.
const QString kSongs = QStringLiteral("BrowseSongList");
const QString kCustom = QStringLiteral("BrowseCustomSongs");

class SavedFilterTest : public BrowseToolsTest {
protected:
    // Adding "*" to the default lets one list comparison check both the order and the default
    // mark, e.g. {"A", "B*"}.
    static QStringList names(const std::vector<SavedFilter> &filters)
    {
        QStringList texts;
        for (const SavedFilter &filter : filters)
            texts << filter.name + (filter.isDefault ? QStringLiteral("*") : QString());
        return texts;
    }
    // Looks only at the owner's filters saved with number 12, and returns an empty string when no
    // filter has that name.
    static QString idOf(SavedFilterFiles &files, const QString &owner, const QString &name)
    {
        for (const SavedFilter &filter : files.list(owner, 12)) {
            if (filter.name == name)
                return filter.id;
        }
        return {};
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const platform::PresentedMessage &message : m_messages->shown())
            texts << message.text;
        return texts;
    }
    QString status() const { return child<QLabel>(m_browse, "?XQFILTERSTRING")->text(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(list(), key, modifiers); }
};

TEST_F(SavedFilterTest, FiltersAreKeptPerBrowseByNameAndDuplicatesAreRefused)
{
    run([&] {
        SavedFilterFiles files;
        ASSERT_TRUE(files.open());
        EXPECT_TRUE(files.save(kSongs, 12, QStringLiteral("Rock"), QStringLiteral("Son:Genre = 'Rock'"), false));
        EXPECT_TRUE(files.save(kSongs, 12, QStringLiteral("Blues"), QStringLiteral("Son:Genre = 'Blues'"), false));
        // "rock" differs from "Rock" only in case and is still accepted as a separate filter.
        EXPECT_TRUE(files.save(kSongs, 12, QStringLiteral("rock"), QStringLiteral("1"), false)) << "names keep case";
        // The custom songs share the instance, and keep their own filters.
        EXPECT_TRUE(files.save(kCustom, 12, QStringLiteral("Rock"), QStringLiteral("2"), false));
        EXPECT_TRUE(messages().isEmpty());

        // A second "Rock" for the same owner is refused, with one message, and the first text
        // stays.
        EXPECT_FALSE(files.save(kSongs, 12, QStringLiteral("Rock"), QStringLiteral("3"), false));
        EXPECT_EQ(messages().size(), 1);

        EXPECT_EQ(names(files.list(kSongs, 12)), QStringList({"Blues", "Rock", "rock"}));
        EXPECT_EQ(names(files.list(kCustom, 12)), QStringList({"Rock"}));
        // The same owner with another number finds nothing, so the number is part of the key.
        EXPECT_TRUE(files.list(kSongs, 10).empty());
        QString name, text;
        ASSERT_TRUE(files.read(idOf(files, kSongs, QStringLiteral("Rock")), name, text));
        EXPECT_EQ(text, QStringLiteral("Son:Genre = 'Rock'")) << "the first save is kept";
        files.close();

        // A new program run finds them in the current folder.
        SavedFilterFiles again;
        // The new object lists without an explicit open, reading the files that the first one
        // wrote.
        EXPECT_EQ(names(again.list(kSongs, 12)), QStringList({"Blues", "Rock", "rock"}));
        EXPECT_TRUE(QFile::exists(QStringLiteral("!Filters.db")));
        EXPECT_TRUE(QFile::exists(QStringLiteral("!FilterOpt.db")));
        // Reopening files that already have the expected layout adds no message and sets no copy
        // aside.
        EXPECT_EQ(messages().size(), 1) << "files of the right layout open as they are";
        EXPECT_FALSE(QFile::exists(QStringLiteral("!Filters.db.old")));
    });
}

TEST_F(SavedFilterTest, TheDefaultMarkTogglesMovesAndStaysWithItsOwner)
{
    run([&] {
        SavedFilterFiles files;
        ASSERT_TRUE(files.save(kSongs, 12, QStringLiteral("A"), QStringLiteral("1"), false));
        ASSERT_TRUE(files.save(kSongs, 12, QStringLiteral("B"), QStringLiteral("1"), true));
        ASSERT_TRUE(files.save(kCustom, 12, QStringLiteral("C"), QStringLiteral("1"), true));
        // B was saved as the default, so it carries the mark.
        EXPECT_EQ(names(files.list(kSongs, 12)), QStringList({"A", "B*"}));
        // Saved as the default while another is, a filter takes the mark over: the owner keeps
        // one default, which a toggle below clears for good.
        ASSERT_TRUE(files.save(kSongs, 12, QStringLiteral("D"), QStringLiteral("1"), true));
        // D now has the mark, and B has lost it.
        EXPECT_EQ(names(files.list(kSongs, 12)), QStringList({"A", "B", "D*"}));

        const QString a = idOf(files, kSongs, QStringLiteral("A"));
        const QString b = idOf(files, kSongs, QStringLiteral("B"));
        // Toggling A moves the mark to it from D.
        EXPECT_TRUE(files.toggleDefault(kSongs, 12, a));
        EXPECT_EQ(names(files.list(kSongs, 12)), QStringList({"A*", "B", "D"}));
        // Toggling the default itself clears the mark, so defaultId is empty.
        EXPECT_TRUE(files.toggleDefault(kSongs, 12, a));
        EXPECT_EQ(names(files.list(kSongs, 12)), QStringList({"A", "B", "D"}));
        EXPECT_TRUE(files.defaultId(kSongs, 12).isEmpty());
        EXPECT_TRUE(files.toggleDefault(kSongs, 12, b));
        EXPECT_EQ(files.defaultId(kSongs, 12), b);
        // Marks set for kSongs leave kCustom's default alone.
        EXPECT_EQ(names(files.list(kCustom, 12)), QStringList({"C*"}));

        // Deleting the default leaves no default filter to be found.
        EXPECT_TRUE(files.remove(b));
        EXPECT_EQ(names(files.list(kSongs, 12)), QStringList({"A", "D"}));
        QString name, text;
        // With no default left, defaultId finds none, and reading it fails.
        EXPECT_FALSE(files.read(files.defaultId(kSongs, 12), name, text));
        // Removing an id that is already gone fails.
        EXPECT_FALSE(files.remove(b));
        EXPECT_EQ(messages().size(), 2);
    });
}

TEST_F(SavedFilterTest, AFileOfAnotherLayoutIsKeptAsideAndANewOneMade)
{
    struct Case {
        const char *what;
        // Each case writes its own !Filters.db before the files are opened.
        QByteArray content; // empty: a database with a table of another layout
    };
    const Case cases[] = {{"another layout", {}}, {"not a database", QByteArray(4096, 'x')}};
    run([&] {
    for (const Case &c : cases) {
        // Files left by the previous case are removed so that each case starts from nothing.
        QFile::remove(QStringLiteral("!Filters.db"));
        QFile::remove(QStringLiteral("!Filters.db.old"));
        if (c.content.isEmpty()) {
            platform::detail::SqliteDatabase db;
            // Writes a real SQLite file whose !Filters table has a layout other than the one
            // SavedFilterFiles uses.
            ASSERT_EQ(db.open(QStringLiteral("!Filters.db"), true, false), 0);
            db.exec(QStringLiteral("CREATE TABLE \"!Filters\" (ID TEXT, NAME TEXT)"));
            db.exec(QStringLiteral("INSERT INTO \"!Filters\" VALUES ('x', 'kept')"));
        } else {
            QFile file(QStringLiteral("!Filters.db"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        // The bytes as written, to compare with the copy set aside; this is empty if the file
        // cannot be read.
        const QByteArray before = [] {
            QFile file(QStringLiteral("!Filters.db"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        const qsizetype shown = m_messages->shown().size();
        {
            SavedFilterFiles files;
            // Opening still succeeds, because a new file is made in place of the old one.
            EXPECT_TRUE(files.open()) << c.what;
            EXPECT_TRUE(files.save(kSongs, 12, QStringLiteral("Rock"), QStringLiteral("1"), false)) << c.what;
        }
        ASSERT_EQ(m_messages->shown().size(), shown + 1) << c.what;
        // The single message names the copy set aside.
        EXPECT_TRUE(m_messages->shown().last().text.contains(QStringLiteral("!Filters.db.old"))) << c.what;
        QFile aside(QStringLiteral("!Filters.db.old"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << c.what;
        // The copy keeps the old file's bytes unchanged.
        EXPECT_EQ(aside.readAll(), before) << c.what;
    }
    });
}

TEST_F(SavedFilterTest, AFileThatCannotBeMadeIsReportedAndNothingIsSaved)
{
    // !FilterOpt.db is made a link into a folder that does not exist, so the file cannot be
    // created. The link is set up before run() starts.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent-folder/x.db"), QStringLiteral("!FilterOpt.db")));
    run([&] {
        SavedFilterFiles files;
        EXPECT_FALSE(files.open());
        EXPECT_FALSE(files.save(kSongs, 12, QStringLiteral("Rock"), QStringLiteral("1"), false));
        // Nothing was saved, so the list is empty.
        EXPECT_TRUE(files.list(kSongs, 12).empty());
    });
    // Checked after run() returns, once the message about the files has been presented.
    ASSERT_FALSE(m_messages->shown().isEmpty());
    EXPECT_TRUE(m_messages->shown().first().text.contains(QStringLiteral("cannot be saved or loaded")));
}

TEST_F(SavedFilterTest, SaveLoadMarkAndDeleteThroughTheBrowseWindows)
{
    run([&] {
        addGig(day(1, 10), QStringLiteral("Town Hall"));
        addGig(day(1, 11), QStringLiteral("Barn"));
        addGig(day(1, 12), QStringLiteral("Barn"));
        expectMessagesFromWindows();
        ASSERT_TRUE(startBrowse(3));

        // Nothing to save without a filter on.
        key(Qt::Key_S, Qt::ControlModifier);
        settle();
        EXPECT_EQ(shownWindow(QStringLiteral("Save Filter")), nullptr);

        // Alt+double click on row 1's venue, Barn, applies an Equate that leaves the two Barn
        // rows.
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::AltModifier,
                           list()->visualRect(list()->model()->index(1, VenueColumn - 1)).center());
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"Barn", "Barn"}));

        key(Qt::Key_S, Qt::ControlModifier);
        QWidget *save = awaitWindow(QStringLiteral("Save Filter"));
        ASSERT_TRUE(save);
        expectNamedControls(save);
        expectNamedButtons(save);
        child<QLineEdit>(save, "?LOC:NAME")->clear();
        // Saving with an empty name is ignored, and the window stays open.
        QTest::mouseClick(child<QPushButton>(save, "?BSAVE"), Qt::LeftButton);
        settle();
        EXPECT_TRUE(save->isVisible()) << "no name: the window stays";
        child<QLineEdit>(save, "?LOC:NAME")->setText(QStringLiteral("Barns"));
        QTest::mouseClick(child<QPushButton>(save, "?BSAVE"), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([&] { return shownWindow(QStringLiteral("Save Filter")) == nullptr; }));
        settle();
        // A second filter of the same name is refused in a message, and the first kept.
        const qsizetype before = m_messages->shown().size();
        key(Qt::Key_S, Qt::ControlModifier);
        save = awaitWindow(QStringLiteral("Save Filter"));
        ASSERT_TRUE(save);
        // Saving again without changing the name repeats "Barns", so a refusal message appears.
        QTest::mouseClick(child<QPushButton>(save, "?BSAVE"), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([&] { return m_messages->shown().size() > before; }));
        settle();

        // Esc drops the Equate, so the list shows all three rows before the filter is loaded.
        key(Qt::Key_Escape);
        EXPECT_SOON_EQ(column(VenueColumn).size(), 3);

        const QString title = QStringLiteral("Filter List (Press F2 for set filter as default)");
        key(Qt::Key_L, Qt::ControlModifier);
        QWidget *load = awaitWindow(title);
        ASSERT_TRUE(load);
        expectNamedLists(load, {{QStringLiteral("?LIST"), QStringLiteral("Filter List")}});
        auto *filters = child<QTreeWidget>(load, "?LIST");
        ASSERT_EQ(filters->topLevelItemCount(), 1);
        EXPECT_EQ(filters->topLevelItem(0)->text(0), QStringLiteral("Barns"));
        // The option to cancel column filters is off, since none is on.
        EXPECT_FALSE(child<QCheckBox>(load, "?LOC:CLEARALL")->isEnabled()) << "no column filter to cancel";
        // F2 marks the filter as default, shown in bold and dark red.
        QTest::keyClick(filters, Qt::Key_F2);
        EXPECT_SOON_EQ(filters->topLevelItem(0)->font(0).bold(), true);
        EXPECT_EQ(filters->topLevelItem(0)->foreground(0).color(), QColor(128, 0, 0));
        // Loading applies the saved filter, which counts as one filter.
        QTest::mouseClick(child<QPushButton>(load, "?BLOAD"), Qt::LeftButton);
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"Barn", "Barn"}));
        EXPECT_EQ(status(), QStringLiteral("xQFilter On (1)"));

        key(Qt::Key_L, Qt::ControlModifier);
        load = awaitWindow(title);
        ASSERT_TRUE(load);
        filters = child<QTreeWidget>(load, "?LIST");
        // The first confirmation is answered No, so the filter stays.
        m_messages->answerNext(platform::MessageAnswer::No);
        QTest::mouseClick(child<QPushButton>(load, "?BDELETE"), Qt::LeftButton);
        settle();
        EXPECT_EQ(filters->topLevelItemCount(), 1) << "No keeps it";
        QTest::mouseClick(child<QPushButton>(load, "?BDELETE"), Qt::LeftButton);
        // The second delete goes through and empties the list.
        EXPECT_SOON_EQ(filters->topLevelItemCount(), 0);
        EXPECT_EQ(m_messages->shown().last().text, QStringLiteral("Delete this filter?"));
        // With nothing to load, Load is off, but the window stays open until Cancel.
        EXPECT_FALSE(child<QPushButton>(load, "?BLOAD")->isEnabled());
        EXPECT_TRUE(load->isVisible());
        QTest::mouseClick(child<QPushButton>(load, "?BCANCEL"), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([&] { return shownWindow(title) == nullptr; }));
        settle();
        EXPECT_TRUE(closeBrowse());
    });
}

// In the frame, as the menu opens it, the browse keeps Ctrl+W for the loaded filter: the child
// window's own close keys give way to it, and Ctrl+F4 still closes the window.
TEST_F(SavedFilterTest, CtrlWInTheFrameCancelsTheLoadedFilterAndCtrlF4Closes)
{
    run([&] {
        addGig(day(1, 10), QStringLiteral("Town Hall"));
        addGig(day(1, 11), QStringLiteral("Barn"));
        addGig(day(1, 12), QStringLiteral("Barn"));
        expectMessagesFromWindows();
        // Saved under the browse's own key and number 10, so its Filter List shows "Barns".
        ASSERT_TRUE(SavedFilterFiles().save(QStringLiteral("Browsegigdates"), 10, QStringLiteral("Barns"),
                                            QStringLiteral("gig:Venue = 'Barn'"), false));
        QMdiArea frame;
        frame.resize(1000, 700);
        frame.show();
        // Keys go where a user's would: to the list, with the frame the active window.
        const auto activateFrame = [&] {
            frame.activateWindow();
            list()->setFocus();
            return yieldUntil([&] { return QApplication::activeWindow() == &frame && list()->hasFocus(); });
        };
        // With the frame set as the MDI host, the browse opens as a child window of the frame
        // instead of a window of its own.
        platform::setMdiHost(&frame);
        threads().start([] { system::Browsegigdates(); }, QStringLiteral("Browsegigdates"), 50000);
        ASSERT_TRUE(yieldUntil([&] { return frame.subWindowList().size() == 1; }));
        // The child window's widget stands in as m_browse for list(), column() and status().
        m_browse = frame.subWindowList().front()->widget();
        ASSERT_TRUE(yieldUntil([&] { return list()->model()->rowCount() == 3; }));

        ASSERT_TRUE(activateFrame());
        key(Qt::Key_L, Qt::ControlModifier);
        QWidget *load = awaitWindow(QStringLiteral("Filter List (Press F2 for set filter as default)"));
        ASSERT_TRUE(load);
        // Load takes the first entry of the list, the filter saved above.
        QTest::mouseClick(child<QPushButton>(load, "?BLOAD"), Qt::LeftButton);
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"Barn", "Barn"}));

        ASSERT_TRUE(activateFrame());
        // A QPointer turns null if the browse is deleted, so the checks below see a closed browse
        // instead of a dangling pointer.
        const QPointer<QWidget> browse = m_browse;
        key(Qt::Key_W, Qt::ControlModifier);
        // The wait ends as soon as the browse closes or the filter clears, so a wrong close shows
        // up at once instead of as a timeout.
        yieldUntil([&] { return !browse || !browse->isVisible() || column(VenueColumn).size() == 3; });
        ASSERT_TRUE(browse && browse->isVisible()) << "Ctrl+W closed the browse";
        EXPECT_EQ(column(VenueColumn).size(), 3);
        EXPECT_EQ(status(), QStringLiteral("xQFilter Off"));
        // The child window is still in the frame after Ctrl+W.
        EXPECT_EQ(frame.subWindowList().size(), 1);

        const std::size_t count = threads().threads().size();
        ASSERT_TRUE(activateFrame());
        key(Qt::Key_F4, Qt::ControlModifier);
        // The browse's thread ending shows that Ctrl+F4 closed the child window.
        EXPECT_TRUE(yieldUntil([&] { return threads().threads().size() < count; })) << "Ctrl+F4 closes";
        settle();
        // None of these keys presented a message.
        EXPECT_TRUE(m_messages->shown().isEmpty());
    });
}

} // namespace
} // namespace gig::test
