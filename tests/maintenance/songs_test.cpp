#include "catalog_fixture.h"
#include "maintenance/browsesonglist.h"
#include "platform/core/date.h"
#include "platform/ui/list_model.h"

#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

namespace gig::system::test {
namespace {

using platform::detail::ListModel;

const QString kSongs = QStringLiteral("The Songlist File");
const QString kAdded = QStringLiteral("Record Will Be Added");
const QString kChanging = QStringLiteral("Record Will Be Changed");

const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);

// A cell's four colours, invalid where the list's default applies.
struct CellColours {
    QColor text, background, selectedText, selectedBackground;
    bool operator==(const CellColours &) const = default;
};
void PrintTo(const CellColours &c, std::ostream *out)
{
    *out << c.text.name().toStdString() << '/' << c.background.name().toStdString() << '/'
         << c.selectedText.name().toStdString() << '/' << c.selectedBackground.name().toStdString();
}

class SongsTest : public CatalogTest {
protected:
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
        threads().start(
            [procedure, &changedSongs] {
                changedSongs = &access(Table::FixedSon);
                procedure();
            },
            QStringLiteral("watched"), 25000);
        return awaitWindow(title);
    }
    static qint64 songId(const QString &title)
    {
        for (const platform::Record &song : stored(Table::Songlist, u"Son:SongSort")) {
            if (text(song, "Son:Title") == title)
                return song.value(u"Son:ID").toInteger();
        }
        return 0;
    }
};

TEST_F(SongsTest, SongListShowsPrintYesInBlueAndLocatesByTitleOrGenre)
{
    run([&] {
        add(Table::Songlist, {{"Son:Title", "Yesterday"}, {"Son:Genre", "Pop"}, {"Son:Print", "Yes"}, {"Son:Notes", "n"}});
        add(Table::Songlist, {{"Son:Title", "apple"}, {"Son:Genre", "Rock"}, {"Son:Print", "yes"}});
        add(Table::Songlist, {{"Son:Title", "Mango"}, {"Son:Genre", "blues"}, {"Son:Print", "YES"}});
        add(Table::Songlist, {{"Son:Title", "Zoo"}, {"Son:Genre", "Jazz"}, {"Son:Print", "No"}});
        QWidget *browse = startBrowse(&BrowseSongList, "BrowseSongList", kSongs);
        ASSERT_TRUE(browse);
        EXPECT_EQ(headers(browse), QStringList({"Title", "Artist", "Genre", "Vocalist", "Key", "Print", "Status",
                                                "Recording Status", "Album Name", "Notes"}));
        EXPECT_EQ(child<QLabel>(browse, "?STRING1")->text(), QStringLiteral("Blue is Print = Yes"));
        EXPECT_FALSE(child<QPushButton>(browse, "?SENDTO")->isEnabled());
        click(browse, "?MASSUPDATE"); // inert for now
        EXPECT_TRUE(browse->isVisible());

        EXPECT_EQ(columnTexts(browse, 0), QStringList({"apple", "Mango", "Yesterday", "Zoo"}));
        const CellColours blue{kBlue, QColor(), kBlue, kWhite};
        for (int row = 0; row < 4; ++row) {
            const bool printed = cell(browse, row, 5) == QStringLiteral("Yes"); // exact case only
            for (int column = 0; column < 9; ++column)
                EXPECT_EQ(colours(browse, row, column), printed ? blue : CellColours()) << row << ',' << column;
            EXPECT_EQ(colours(browse, row, 9), CellColours()) << "notes, row " << row;
        }
        EXPECT_EQ(cell(browse, 2, 5), QStringLiteral("Yes"));

        type(browse, QStringLiteral("ma")); // an incremental locator on the title, case-blind
        EXPECT_EQ(currentCell(browse, 0), QStringLiteral("Mango"));
        child<QTabWidget>(browse, "?CURRENTTAB")->setCurrentIndex(1);
        settle();
        EXPECT_EQ(columnTexts(browse, 2), QStringList({"blues", "Jazz", "Pop", "Rock"}));
        type(browse, QStringLiteral("po"));
        EXPECT_EQ(currentCell(browse, 0), QStringLiteral("Yesterday"));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(SongsTest, SongFormFillsFromItsDropListsAndPrintsNewSongs)
{
    run([&] {
        addChoices(Table::GenreCho, "GEN:GENRE", {"Rock", "Blues"});
        addChoices(Table::VocalistCho, "VOC:VOCALIST", {"Ann", "Bob"});
        addChoices(Table::SongStat, "SST:STATUS", {"Current", "To Be Worked"});
        addChoices(Table::RecCho, "REC:STATUS", {"Recorded", "Not Recorded"});
        addChoices(Table::Albums, "Alb:AlbumName", {"Zeta Album", "Alpha"});
        QWidget *browse = startBrowse(&BrowseSongList, "BrowseSongList", kSongs);
        QWidget *form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        EXPECT_TRUE(child<QCheckBox>(form, "?SON:PRINT")->isChecked());
        EXPECT_EQ(child<QComboBox>(form, "?SON:STATUS:2")->currentText(), QStringLiteral("To Be Worked"));
        EXPECT_EQ(child<QComboBox>(form, "?SON:GENRE:2")->currentIndex(), -1);
        EXPECT_EQ(child<QComboBox>(form, "?SON:ALBUMNAME:2")->itemText(0), QStringLiteral("Zeta Album")); // as stored
        enter(form, "?SON:TITLE", QStringLiteral("Crossroads"));
        choose(form, "?SON:VOCALIST:2", QStringLiteral("Bob"));
        choose(form, "?SON:RECORDINGSTATUS:2", QStringLiteral("Not Recorded"));
        choose(form, "?SON:ALBUMNAME:2", QStringLiteral("Alpha"));
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));

        const std::vector<platform::Record> songs = stored(Table::Songlist, u"Son:SongSort");
        ASSERT_EQ(songs.size(), 1u);
        EXPECT_EQ(text(songs[0], "Son:Genre"), QString()); // no genre chosen, none taken
        EXPECT_EQ(text(songs[0], "Son:Vocalist"), QStringLiteral("Bob"));
        EXPECT_EQ(text(songs[0], "Son:RecordingStatus"), QStringLiteral("Not Recorded"));
        EXPECT_EQ(text(songs[0], "Son:AlbumName"), QStringLiteral("Alpha"));
        EXPECT_EQ(text(songs[0], "Son:Print"), QStringLiteral("Yes"));
        EXPECT_EQ(colours(browse, 0, 0).text, kBlue);
        EXPECT_TRUE(titles().isEmpty());
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(SongsTest, SongFormLoadsTheSongsChangedSongAndViewWritesNothing)
{
    run([&] {
        add(Table::Songlist, {{"Son:Title", "Apple"}, {"Son:Print", "No"}});
        add(Table::Songlist, {{"Son:Title", "Berry"}, {"Son:Print", "No"}});
        add(Table::FixedSon, {{"Fix:SonglistID", songId(QStringLiteral("Apple"))}, {"Fix:Title", "Apple, a tone down"}});
        platform::FileManager *changed = nullptr;
        QWidget *browse = startWatching(&BrowseSongList, kSongs, changed);
        ASSERT_TRUE(browse && changed);
        EXPECT_TRUE(changed->isOpen()); // opened with the song list, its related table

        QWidget *form = openForm(browse, "?CHANGE:3", kChanging);
        ASSERT_TRUE(form);
        EXPECT_EQ(text(changed->buffer(), "Fix:Title"), QStringLiteral("Apple, a tone down"));
        click(form, "?CANCEL");
        ASSERT_TRUE(closed(kChanging));

        QTest::keyClick(list(browse), Qt::Key_Down);
        settle();
        form = openForm(browse, "?VIEW:2", QStringLiteral("View Record"));
        ASSERT_TRUE(form);
        EXPECT_TRUE(changed->buffer() == platform::Record(tableDef(Table::FixedSon))); // Berry has none: cleared
        EXPECT_TRUE(child<QLineEdit>(form, "?SON:TITLE")->isReadOnly());
        EXPECT_FALSE(child<QComboBox>(form, "?SON:GENRE:2")->isEnabled());
        ASSERT_TRUE(child<QCheckBox>(form, "?SON:PRINT")->isEnabled());
        tick(form, "?SON:PRINT");
        click(form, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("View Record")));
        EXPECT_EQ(colours(browse, 1, 0), CellColours());
        EXPECT_EQ(text(stored(Table::Songlist, u"Son:SongSort")[1], "Son:Print"), QStringLiteral("No"));

        // A song that still has a changed song stays.
        QTest::keyClick(list(browse), Qt::Key_Up);
        settle();
        m_messages->answerNext(platform::MessageAnswer::Yes);
        click(browse, "?DELETE:3");
        EXPECT_EQ(titles(), QStringList({"Confirm Delete", "Referential Integrity Delete Error"}));
        EXPECT_EQ(columnTexts(browse, 0), QStringList({"Apple", "Berry"}));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

} // namespace
} // namespace gig::system::test
