/*
 * Tests the song-list browse, the changed-songs browse and their forms, each scenario running
 * inside the catalog fixture's run() after it fills tables with add() and addChoices(). colours()
 * gathers a cell's four colour roles into a CellColours, so one comparison covers plain and
 * selected text and background. startWatching() runs a browse on its own thread and passes back
 * that thread's FixedSon file manager, so the test can read the changed-song buffer the song form
 * loads. The scenarios cover colouring, locators, field copying from a chosen song, range checks
 * on step changes and the approval-date stamp.
 */
#include "catalog_fixture.h"
#include "maintenance/browsechangedsongs.h"
#include "maintenance/browsesonglist.h"
#include "platform/core/date.h"
#include "platform/ui/list_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

namespace gig::system::test {
namespace {

using platform::detail::ListModel;

// Window titles that awaitWindow, openForm and closed match; insert forms on the changed-songs
// browse add "  (New)" to kAdded.
const QString kSongs = QStringLiteral("The Songlist File");
const QString kChanged = QStringLiteral("Changed/Fixed Songs");
const QString kAdded = QStringLiteral("Record Will Be Added");
const QString kChanging = QStringLiteral("Record Will Be Changed");

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// A cell's four colours, invalid where the list's default applies.
struct CellColours {
    // An invalid QColor in any slot means that role has no colour set for the cell.
    QColor text, background, selectedText, selectedBackground;
    // The defaulted == lets EXPECT_EQ compare all four roles at once.
    bool operator==(const CellColours &) const = default;
};
// Used by GoogleTest to print a failing CellColours as four colour names split by slashes.
void PrintTo(const CellColours &c, std::ostream *out)
{
    *out << c.text.name().toStdString() << '/' << c.background.name().toStdString() << '/'
         << c.selectedText.name().toStdString() << '/' << c.selectedBackground.name().toStdString();
}

class SongsTest : public CatalogTest {
protected:
    // Reads the four roles from the browse's model for one cell; missing roles come back invalid.
    static CellColours colours(QWidget *browse, int row, int column)
    {
        const QAbstractItemModel *model = list(browse)->model();
        const QModelIndex cell = model->index(row, column);
        const auto colour = [&](int role) { return model->data(cell, role).value<QColor>(); };
        return {colour(Qt::ForegroundRole), colour(Qt::BackgroundRole), colour(ListModel::SelectedTextRole),
                colour(ListModel::SelectedBackgroundRole)};
    }
    // Starts a browse whose thread hands back its own FixedSon table.
    static QWidget *startWatching(void (*procedure)(), const QString &title, platform::FileManager *&changedSongs)
    {
        // The lambda runs on the new thread, so access(Table::FixedSon) gives that thread's file
        // manager rather than the test's own.
        threads().start(
            [procedure, &changedSongs] {
                // Written before procedure() opens its window, so it is set by the time
                // awaitWindow returns.
                changedSongs = &access(Table::FixedSon);
                procedure();
            },
            QStringLiteral("watched"), 25000);
        return awaitWindow(title);
    }
    // Scans the song list for an exact, case-sensitive title match.
    static qint64 songId(const QString &title)
    {
        for (const platform::Record &song : stored(Table::Songlist, u"Son:SongSort")) {
            if (text(song, "Son:Title") == title)
                return song.value(u"Son:ID").toInteger();
        }
        // 0 means no song has that title.
        return 0;
    }
};

TEST_F(SongsTest, SongListShowsPrintYesInBlueAndLocatesByTitleOrGenre)
{
    run([&] {
        // Print values differ only in case, and this is the only song with exactly "Yes".
        add(Table::Songlist, {{"Son:Title", "Yesterday"}, {"Son:Genre", "Pop"}, {"Son:Print", "Yes"}, {"Son:Notes", "n"}});
        add(Table::Songlist, {{"Son:Title", "apple"}, {"Son:Genre", "Rock"}, {"Son:Print", "yes"}});
        add(Table::Songlist, {{"Son:Title", "Mango"}, {"Son:Genre", "blues"}, {"Son:Print", "YES"}});
        add(Table::Songlist, {{"Son:Title", "Zoo"}, {"Son:Genre", "Jazz"}, {"Son:Print", "No"}});
        QWidget *browse = startBrowse(&BrowseSongList, "BrowseSongList", kSongs);
        ASSERT_TRUE(browse);
        EXPECT_EQ(headers(browse), QStringList({"Title", "Artist", "Genre", "Vocalist", "Key", "Print", "Status",
                                                "Recording Status", "Album Name", "Notes"}));
        // The label explains the blue rows.
        EXPECT_EQ(child<QLabel>(browse, "?STRING1")->text(), QStringLiteral("Blue is Print = Yes"));
        EXPECT_TRUE(child<QPushButton>(browse, "?SENDTO")->isEnabled()); // the list has rows
        // Update opens the mass-update window over the browse; Exit leaves the songs as they were.
        click(browse, "?MASSUPDATE");
        QWidget *massUpdate = awaitWindow(QStringLiteral("Mass update"));
        ASSERT_TRUE(massUpdate);
        // Exit is clicked directly and the test waits until the mass-update window is gone, then
        // checks the browse is still shown.
        QTest::mouseClick(child<QPushButton>(massUpdate, "?EXIT"), Qt::LeftButton);
        EXPECT_TRUE(yieldUntil([] { return shownWindow(QStringLiteral("Mass update")) == nullptr; }));
        settle();
        EXPECT_TRUE(browse->isVisible());

        EXPECT_EQ(columnTexts(browse, 0), QStringList({"apple", "Mango", "Yesterday", "Zoo"}));
        // Blue text plain and selected, white selected background and no plain background.
        const CellColours blue{kBlue, QColor(), kBlue, kWhite};
        for (int row = 0; row < 4; ++row) {
            // Column 5 is Print; only the Yesterday row (row 2) matches.
            const bool printed = cell(browse, row, 5) == QStringLiteral("Yes"); // exact case only
            for (int column = 0; column < 9; ++column)
                EXPECT_EQ(colours(browse, row, column), printed ? blue : CellColours()) << row << ',' << column;
            // The Notes column (9) is never coloured, even on a blue row.
            EXPECT_EQ(colours(browse, row, 9), CellColours()) << "notes, row " << row;
        }
        EXPECT_EQ(cell(browse, 2, 5), QStringLiteral("Yes"));

        // "ma" finds "Mango" although the typed letters are lower case.
        type(browse, QStringLiteral("ma")); // an incremental locator on the title, case-blind
        EXPECT_EQ(currentCell(browse, 0), QStringLiteral("Mango"));
        child<QTabWidget>(browse, "?CURRENTTAB")->setCurrentIndex(1);
        settle();
        EXPECT_EQ(columnTexts(browse, 2), QStringList({"blues", "Jazz", "Pop", "Rock"}));
        // On the genre tab "po" finds Pop, which belongs to Yesterday.
        type(browse, QStringLiteral("po"));
        EXPECT_EQ(currentCell(browse, 0), QStringLiteral("Yesterday"));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(SongsTest, SongFormFillsFromItsDropListsAndPrintsNewSongs)
{
    run([&] {
        // Each call fills the table behind one of the form's drop lists.
        addChoices(Table::GenreCho, "GEN:GENRE", {"Rock", "Blues"});
        addChoices(Table::VocalistCho, "VOC:VOCALIST", {"Ann", "Bob"});
        addChoices(Table::SongStat, "SST:STATUS", {"Current", "To Be Worked"});
        addChoices(Table::RecCho, "REC:STATUS", {"Recorded", "Not Recorded"});
        addChoices(Table::Albums, "Alb:AlbumName", {"Zeta Album", "Alpha"});
        QWidget *browse = startBrowse(&BrowseSongList, "BrowseSongList", kSongs);
        QWidget *form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        // A new song starts with Print ticked.
        EXPECT_TRUE(child<QCheckBox>(form, "?SON:PRINT")->isChecked());
        // The status default is "To Be Worked", which is not the first choice.
        EXPECT_EQ(child<QComboBox>(form, "?SON:STATUS:2")->currentText(), QStringLiteral("To Be Worked"));
        // Genre starts with nothing chosen.
        EXPECT_EQ(child<QComboBox>(form, "?SON:GENRE:2")->currentIndex(), -1);
        // Albums are listed in the order they were stored, not sorted.
        EXPECT_EQ(child<QComboBox>(form, "?SON:ALBUMNAME:2")->itemText(0), QStringLiteral("Zeta Album")); // as stored
        enter(form, "?SON:TITLE", QStringLiteral("Crossroads"));
        choose(form, "?SON:VOCALIST:2", QStringLiteral("Bob"));
        choose(form, "?SON:RECORDINGSTATUS:2", QStringLiteral("Not Recorded"));
        choose(form, "?SON:ALBUMNAME:2", QStringLiteral("Alpha"));
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));

        const std::vector<platform::Record> songs = stored(Table::Songlist, u"Son:SongSort");
        ASSERT_EQ(songs.size(), 1u);
        // Genre was never chosen, so it is stored blank.
        EXPECT_EQ(text(songs[0], "Son:Genre"), QString()); // no genre chosen, none taken
        EXPECT_EQ(text(songs[0], "Son:Vocalist"), QStringLiteral("Bob"));
        EXPECT_EQ(text(songs[0], "Son:RecordingStatus"), QStringLiteral("Not Recorded"));
        EXPECT_EQ(text(songs[0], "Son:AlbumName"), QStringLiteral("Alpha"));
        EXPECT_EQ(text(songs[0], "Son:Print"), QStringLiteral("Yes"));
        // The new song has Print "Yes", so it shows blue at once.
        EXPECT_EQ(colours(browse, 0, 0).text, kBlue);
        EXPECT_TRUE(titles().isEmpty());
        EXPECT_TRUE(closeBrowse(browse));
    });
}

// A title pasted longer than its field is cut before a character that would not fit whole: the
// song is stored, and listed, with the letters that fit and no stand-in for half a character.
TEST_F(SongsTest, TitlePastedPastItsWidthKeepsWholeCharacters)
{
    run([&] {
        QWidget *browse = startBrowse(&BrowseSongList, "BrowseSongList", kSongs);
        QWidget *form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        // 39 letters, followed by one character that takes two UTF-16 units.
        const QString letters(39, u'x');
        // The escape is above U+FFFF, so in a QString it is a surrogate pair.
        QGuiApplication::clipboard()->setText(letters + QString::fromUtf8("\U0001F3B8"));
        child<QLineEdit>(form, "?SON:TITLE")->paste();
        // The pair is dropped whole, leaving only the 39 letters.
        EXPECT_EQ(shown(form, "?SON:TITLE"), letters);
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));
        const std::vector<platform::Record> songs = stored(Table::Songlist, u"Son:SongSort");
        ASSERT_EQ(songs.size(), 1u);
        EXPECT_EQ(text(songs[0], "Son:Title"), letters);
        // The list shows the same 39 letters as the record.
        EXPECT_EQ(cell(browse, 0, 0), letters);
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(SongsTest, BlankSongIsRefusedNamingOnlyTheFieldsTheFormShows)
{
    run([&] {
        QWidget *browse = startBrowse(&BrowseSongList, "BrowseSongList", kSongs);
        QWidget *form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        click(form, "?OK");
        // The refusal message is shown, so the test waits until a text appears.
        ASSERT_TRUE(yieldUntil([&] { return !shownTexts().isEmpty(); }));
        EXPECT_EQ(shownTexts().front(),
                  QStringLiteral("Please fill in Song Title or Song Genre: a record without it would not be shown in any list."));
        // The form is left open so a title can still be entered.
        EXPECT_TRUE(shownWindow(kAdded)) << "the form stays open for the title";
        click(form, "?CANCEL");
        ASSERT_TRUE(closed(kAdded));
        EXPECT_TRUE(stored(Table::Songlist, u"Son:SongSort").empty());
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(SongsTest, SongFormLoadsTheSongsChangedSongAndViewWritesNothing)
{
    run([&] {
        add(Table::Songlist, {{"Son:Title", "Apple"}, {"Son:Print", "No"}});
        add(Table::Songlist, {{"Son:Title", "Berry"}, {"Son:Print", "No"}});
        // The changed song points at Apple through its SonglistID; Berry has none.
        add(Table::FixedSon, {{"Fix:SonglistID", songId(QStringLiteral("Apple"))}, {"Fix:Title", "Apple, a tone down"}});
        platform::FileManager *changed = nullptr;
        QWidget *browse = startWatching(&BrowseSongList, kSongs, changed);
        ASSERT_TRUE(browse && changed);
        // The FixedSon file opens together with the song list because it is related to it.
        EXPECT_TRUE(changed->isOpen()); // opened with the song list, its related table

        QWidget *form = openForm(browse, "?CHANGE:3", kChanging);
        ASSERT_TRUE(form);
        // Changing Apple loads its changed song into that thread's FixedSon buffer.
        EXPECT_EQ(text(changed->buffer(), "Fix:Title"), QStringLiteral("Apple, a tone down"));
        click(form, "?CANCEL");
        ASSERT_TRUE(closed(kChanging));

        // Moves the selection to Berry before View.
        QTest::keyClick(list(browse), Qt::Key_Down);
        settle();
        form = openForm(browse, "?VIEW:2", QStringLiteral("View Record"));
        ASSERT_TRUE(form);
        // Berry has no changed song, so the buffer is reset to an empty FixedSon record.
        EXPECT_TRUE(changed->buffer() == platform::Record(tableDef(Table::FixedSon))); // Berry has none: cleared
        EXPECT_TRUE(child<QLineEdit>(form, "?SON:TITLE")->isReadOnly());
        EXPECT_FALSE(child<QComboBox>(form, "?SON:GENRE:2")->isEnabled());
        ASSERT_TRUE(child<QCheckBox>(form, "?SON:PRINT")->isEnabled());
        // Print stays clickable in view mode, but the tick is not saved.
        tick(form, "?SON:PRINT");
        click(form, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("View Record")));
        // Berry's Print is still "No", so the row stays uncoloured.
        EXPECT_EQ(colours(browse, 1, 0), CellColours());
        EXPECT_EQ(text(stored(Table::Songlist, u"Son:SongSort")[1], "Son:Print"), QStringLiteral("No"));

        // A song that still has a changed song stays.
        QTest::keyClick(list(browse), Qt::Key_Up);
        settle();
        // Confirms the delete; the integrity error then stops it because Apple still has a changed
        // song.
        m_messages->answerNext(platform::MessageAnswer::Yes);
        click(browse, "?DELETE:3");
        // Exactly two message boxes: the confirmation and then the integrity error.
        EXPECT_EQ(titles(), QStringList({"Confirm Delete", "Referential Integrity Delete Error"}));
        EXPECT_EQ(columnTexts(browse, 0), QStringList({"Apple", "Berry"}));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

// Column indexes of the changed-songs list used here: title, step changes and notes.
enum ChangedColumn { TitleColumn = 0, StepsColumn = 6, NotesColumn = 12 };

TEST_F(SongsTest, ChangedSongsTransposedDownShowRed)
{
    run([&] {
        // Step changes of -1, 0 and 2, so only a downward transpose can be told apart.
        add(Table::FixedSon, {{"Fix:Title", "Zoo"}, {"Fix:StepChanges", -1}});
        add(Table::FixedSon, {{"Fix:Title", "apple"}, {"Fix:StepChanges", 0}});
        add(Table::FixedSon, {{"Fix:Title", "Mango"}, {"Fix:StepChanges", 2}});
        QWidget *browse = startBrowse(&BrowseChangedSongs, "BrowseChangedSongs", kChanged);
        ASSERT_TRUE(browse);
        EXPECT_TRUE(child<QPushButton>(browse, "?SENDTO")->isEnabled()); // the list has rows
        EXPECT_EQ(columnTexts(browse, TitleColumn), QStringList({"apple", "Mango", "Zoo"}));
        // Sorted by title: apple (0), Mango (2), Zoo (-1), so Zoo's row 2 is the one transposed
        // down.
        EXPECT_EQ(columnTexts(browse, StepsColumn), QStringList({"0", "2", "-1"}));
        // Red text and white background, plain and selected.
        const CellColours red{kRed, kWhite, kRed, kWhite};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column <= NotesColumn; ++column) {
                // Only the title and columns 6 to 11 are coloured; the notes column and columns 1
                // to 5 are not.
                const bool coloured = column == TitleColumn || (column >= StepsColumn && column < NotesColumn);
                EXPECT_EQ(colours(browse, row, column), coloured && row == 2 ? red : CellColours())
                    << row << ',' << column;
            }
        }
        // "M" locates Mango on the title column.
        type(browse, QStringLiteral("M"));
        EXPECT_EQ(currentCell(browse, TitleColumn), QStringLiteral("Mango"));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(SongsTest, TitleListOffersPrintableSongsAndCopiesSixFields)
{
    run([&] {
        // Print values "Yes", "No" and "yes", so only exact "Yes" songs should be offered.
        add(Table::Songlist, {{"Son:Title", "Zoo"}, {"Son:Print", "Yes"}});
        add(Table::Songlist, {{"Son:Title", "Hidden"}, {"Son:Print", "No"}});
        add(Table::Songlist, {{"Son:Title", "Lower"}, {"Son:Print", "yes"}});
        add(Table::Songlist, {{"Son:Title", "Crossroads"}, {"Son:Artist", "R. Johnson"}, {"Son:Vocalist", "Ann"},
                              {"Son:Key", "A"}, {"Son:NewKey", "G"}, {"Son:BPM", platform::Decimal::fromInteger(96)},
                              {"Son:RecordingStatus", "Recorded"}, {"Son:AlbumName", "Delta"}, {"Son:Notes", "x"},
                              {"Son:Print", "Yes"}});
        addChoices(Table::PcCho, "PCC:PROCESSINGPC", {"Dorin", "Studio"});
        QWidget *browse = startBrowse(&BrowseChangedSongs, "BrowseChangedSongs", kChanged);
        QWidget *form = openForm(browse, "?INSERT:3", kAdded + QStringLiteral("  (New)"));
        ASSERT_TRUE(form);
        auto *titleList = child<QComboBox>(form, "?FIX:TITLE");
        QStringList offered;
        for (int i = 0; i < titleList->count(); ++i)
            offered << titleList->itemText(i);
        // Offered in title order, and only songs whose Print is exactly "Yes".
        EXPECT_EQ(offered, QStringList({"Crossroads", "Zoo"}));
        // Processed-on defaults to the first choice stored.
        EXPECT_EQ(child<QComboBox>(form, "?FIX:PROCESSEDON:2")->currentText(), QStringLiteral("Dorin"));
        // The date entered is today, formatted with the same picture the form uses.
        EXPECT_EQ(shown(form, "?FIX:DATEENTERED"), platform::Picture(u"@d17").format(platform::today()));

        // These are typed before a title is chosen, so the checks show that choosing the song does
        // not overwrite them.
        enter(form, "?FIX:BPM", QStringLiteral("120"));
        enter(form, "?FIX:NEWKEY", QStringLiteral("B"));
        enter(form, "?FIX:NOTES", QStringLiteral("mine"));
        // Choosing a title copies that song's fields, and the artist appears at once.
        choose(form, "?FIX:TITLE", QStringLiteral("Crossroads"));
        EXPECT_EQ(shown(form, "?FIX:ARTIST"), QStringLiteral("R. Johnson"));
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded + QStringLiteral("  (New)")));

        const std::vector<platform::Record> changed = stored(Table::FixedSon, u"FIX:SONGSORT");
        ASSERT_EQ(changed.size(), 1u);
        const struct {
            const char *field;
            QString value;
        } expected[] = {
            {"Fix:Title", "Crossroads"}, {"Fix:Artist", "R. Johnson"}, {"Fix:Vocalist", "Ann"},
            {"Fix:Key", "A"}, {"Fix:RecordingStatus", "Recorded"}, {"Fix:AlbumName", "Delta"},
            // what the song list does not give is left as typed
            {"Fix:NewKey", "B"}, {"Fix:Notes", "mine"}, {"Fix:SonglistID", "0"},
        };
        // Title, artist, vocalist, key, recording status and album come from the song; new key,
        // notes and the ID keep the form's values.
        for (const auto &e : expected)
            EXPECT_EQ(text(changed[0], e.field), e.value) << e.field;
        // BPM stays at the typed 120 rather than the song's 96.
        EXPECT_EQ(changed[0].value(u"Fix:BPM").toDecimal(), platform::Decimal::fromInteger(120));
        EXPECT_TRUE(titles().isEmpty());
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(SongsTest, HalfStepsOutsideTwelveKeepTheFormOpenSilently)
{
    run([&] {
        // ±12 is the largest step change that saves; ±13 is refused.
        const struct {
            int steps;
            bool saved;
        } cases[] = {{12, true}, {-12, true}, {13, false}, {-13, false}};
        add(Table::Songlist, {{"Son:Title", "Crossroads"}, {"Son:Print", "Yes"}});
        QWidget *browse = startBrowse(&BrowseChangedSongs, "BrowseChangedSongs", kChanged);
        const QString title = kAdded + QStringLiteral("  (New)");
        for (const auto &c : cases) {
            QWidget *form = openForm(browse, "?INSERT:3", title);
            ASSERT_TRUE(form) << c.steps;
            choose(form, "?FIX:TITLE", QStringLiteral("Crossroads")); // listed under its title
            auto *spin = child<QSpinBox>(form, "?FIX:STEPCHANGES");
            // Selecting all first makes the typed digits replace the spin box's value.
            spin->selectAll();
            QTest::keyClicks(spin, QString::number(c.steps));
            settle();
            // For ±13, OK leaves the form open with focus on the spin box, and shows no message.
            click(form, "?OK");
            if (c.saved) {
                EXPECT_TRUE(closed(title)) << c.steps;
                continue;
            }
            EXPECT_TRUE(form->isVisible()) << c.steps;
            EXPECT_TRUE(spin->hasFocus()) << c.steps;
            // Cancel after an edit asks to lose the changes; the answer is queued before the
            // click.
            m_messages->answerNext(platform::MessageAnswer::Yes);
            click(form, "?CANCEL");
            EXPECT_TRUE(closed(title)) << c.steps;
        }
        // Only the two cancel prompts were shown, so the rejected values raised no message of
        // their own.
        EXPECT_EQ(titles(), QStringList({"Changes will be lost!", "Changes will be lost!"})); // nothing else
        QStringList steps;
        for (const platform::Record &changed : stored(Table::FixedSon, u"Fix:Primary"))
            steps << text(changed, "Fix:StepChanges");
        // Only the two values in range were stored.
        EXPECT_EQ(steps, QStringList({"12", "-12"}));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(SongsTest, ApprovedStatusStampsTodayAtEverySaveAndTheTitleNamesTheSong)
{
    run([&] {
        addChoices(Table::FixCho, "FSC:STATUS", {"Approved", "To Be Worked"});
        // An approval date far in the past, so a new stamp can be told apart from it.
        const qint64 longAgo = platform::dateSerial(2020, 1, 2);
        add(Table::FixedSon, {{"Fix:Title", "Crossroad"}, {"Fix:Status", "Approved"}, {"Fix:ApprovedDate", longAgo}});
        const QString today = platform::Picture(u"@d17").format(platform::today());
        QWidget *browse = startBrowse(&BrowseChangedSongs, "BrowseChangedSongs", kChanged);

        // The stored title, all forty characters of it.
        const QString changing = kChanging + QStringLiteral("  (Crossroad") + QString(31, u' ') + u')';
        QWidget *form = openForm(browse, "?CHANGE:3", changing);
        ASSERT_TRUE(form);
        EXPECT_EQ(shown(form, "?FIX:APPROVEDDATE"), QStringLiteral("1/2/2020"));
        // The title is not in the drop list (no printable songs exist), yet the stored text is
        // kept.
        EXPECT_EQ(child<QComboBox>(form, "?FIX:TITLE")->currentIndex(), -1); // not in the list, kept
        choose(form, "?FIX:STATUS:2", QStringLiteral("To Be Worked"));
        // Leaving "Approved" clears the date.
        EXPECT_EQ(shown(form, "?FIX:APPROVEDDATE"), QString());
        // Key_Up moves the status back to the choice above, "Approved", which stamps today.
        QTest::keyClick(child<QComboBox>(form, "?FIX:STATUS:2"), Qt::Key_Up); // back to "Approved"
        settle();
        EXPECT_EQ(shown(form, "?FIX:APPROVEDDATE"), today);
        m_messages->answerNext(platform::MessageAnswer::Yes);
        click(form, "?CANCEL");
        ASSERT_TRUE(closed(changing));
        // Cancel keeps the stored date unchanged.
        EXPECT_EQ(stored(Table::FixedSon, u"FIX:SONGSORT")[0].value(u"Fix:ApprovedDate").toInteger(), longAgo);

        // Saving untouched moves the approval to the day of the save.
        form = openForm(browse, "?CHANGE:3", changing);
        ASSERT_TRUE(form);
        // Saving with status "Approved" stamps today even though nothing was edited.
        click(form, "?OK");
        ASSERT_TRUE(closed(changing));
        EXPECT_EQ(stored(Table::FixedSon, u"FIX:SONGSORT")[0].value(u"Fix:ApprovedDate").toInteger(),
                  platform::today());

        // The view form's title has no song-name suffix.
        form = openForm(browse, "?VIEW:2", QStringLiteral("View Record")); // no suffix
        ASSERT_TRUE(form);
        // In view mode the step changes stay usable, while the title and calendar are disabled.
        EXPECT_TRUE(child<QSpinBox>(form, "?FIX:STEPCHANGES")->isEnabled());
        EXPECT_FALSE(child<QWidget>(form, "?FIX:TITLE")->isEnabled());
        EXPECT_FALSE(child<QWidget>(form, "?CALENDAR")->isEnabled());
        click(form, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("View Record")));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

} // namespace
} // namespace gig::system::test
