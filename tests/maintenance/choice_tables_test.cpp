/*
 * Drives each choice-table browse procedure through the catalog fixture's helpers, which start a
 * browse, open its forms, type and click, and then read back what was stored. The first test is
 * table-driven: every browse/update pair runs the same seed, list, insert, locate and delete
 * script, so a new pair needs only one more row. Within each pair the order matters: choices are
 * seeded before the browse starts, the insert form must close before the list is checked, and the
 * browse must close before the stored rows are counted. The other tests cover per-table behaviour:
 * duplicate refusal, venue miles, viewed notes, paste cutting and the undefined PC procedure.
 */
#include "common/help_address.h"
#include "catalog_fixture.h"
#include "maintenance/choice_tables.h"
#include "maintenance/pccho.h"
#include "platform/threads/handover.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextDocument>

#include <algorithm>

namespace gig::system::test {
namespace {

using platform::Decimal;

// Window title of the insert form; openForm waits for a window with it, and closed checks that the
// window has gone again.
const QString kAdded = QStringLiteral("Record Will Be Added");

// Adds nothing to CatalogTest; it only gives these tests a suite of their own.
class ChoiceTablesTest : public CatalogTest {};

// Which tooltip the browse's ?HELP button must carry: none, the help folder address or the
// quick-start address.
enum class Help { None, Folder, QuickStart };

// For each pair, "Mid" and "alpha" are seeded, Zulu is inserted through the form, the locator
// moves to Mid and Mid is deleted. That leaves alpha and Zulu both listed and stored.
TEST_F(ChoiceTablesTest, EachPairListsAddsAndDeletesItsChoices)
{
    // One row per browse procedure. form is the update procedure the delete must report. field and
    // entry are the stored column and the form control that fill it. table and key read the stored
    // rows back. headers separates its column titles with '|'.
    const struct {
        void (*browse)();
        const char *procedure, *form;
        Table table;
        const char *title, *tab, *headers, *entry, *field, *key;
        Help help;
    } pairs[] = {
        {&SongProvider, "SongProvider", "UpdateProvider", Table::Provider, "Browse the Provider file",
         "&1) Provider Choice", "Provider", "?RRO:PROVIDER", "RRO:PROVIDER", "RRO:PROVIDERSORT", Help::None},
        {&BrowseCustomStatus, "BrowseCustomStatus", "UpdateCusStat", Table::CusStat, "Browse the CusStat file",
         "&1) Status", "Status", "?CUS1:STATUS", "CUS1:STATUS", "CUS1:STATUSSORT", Help::None},
        {&BrowseSongStatCho, "BrowseSongStatCho", "UpdateSongStat", Table::SongStat, "Song Status Choices",
         "&1) StatusCho", "Status", "?SST:STATUS", "SST:STATUS", "SST:StatusCho", Help::Folder},
        {&BrowseCustomFormat, "BrowseCustomFormat", "UpdateCusForm", Table::CusForm, "Browse the CusForm file",
         "&1) Format Choice", "Song Format", "?CUS2:SONGFORMAT", "CUS2:SONGFORMAT", "CUS2:FORMATSORT", Help::None},
        {&RecordCho, "RecordCho", "UpdateRecCho", Table::RecCho, "Recording Status Choices", "&1) Recording Status",
         "Status", "?REC:STATUS", "REC:STATUS", "REC:STATUSCHO", Help::QuickStart},
        {&BrowseFixStatCho, "BrowseFixStatCho", "UpdateFixCho", Table::FixCho, "Browse the FixCho file",
         "&1) StatCho", "Status", "?FSC:STATUS", "FSC:STATUS", "FSC:StatCho", Help::None},
        {&CopyStatCho, "CopyStatCho", "UpdateCopyStat", Table::CopyStat, "Copyright Status Choices", "&1) StatCho",
         "Status", "?COP1:STATUS", "COP1:STATUS", "COP1:STATCHO", Help::None},
        {&BrowseStatusCho, "BrowseStatusCho", "UpdateStatusCho", Table::StatusCh, "Status Choices", "&1) Status",
         "Status", "?STA:STATUS", "STA:STATUS", "STA:STATUSCHOICE", Help::Folder},
        {&BrowseVenue, "BrowseVenue", "UpdateVenue", Table::Venue, "Venues File", "&1) Location", "Venue|Miles",
         "?VEN:VENUE", "VEN:VENUE", "VEN:LOC_SORT", Help::Folder},
        {&BrowseVocalistCho, "BrowseVocalistCho", "UpdateVocalistCho", Table::VocalistCho, "Vocalist Choices",
         "&1) Vocalist Choices", "Vocalist", "?VOC:VOCALIST", "VOC:VOCALIST", "VOC:VOCALISTSORT", Help::Folder},
        {&BrowseGenreCho, "BrowseGenreCho", "UpdateGenreCho", Table::GenreCho, "Genre Choices",
         "&1) Genre Choices", "Genre", "?GEN:GENRE", "GEN:GENRE", "GEN:GENRESORT", Help::Folder},
        {&EditAppCho, "EditAppCho", "UpdateEditAppCho", Table::EditAppCho, "Editing Application Choices",
         "&1) Application", "Editing App|Notes", "?EDI:EDITINGAPP", "EDI:EDITINGAPP", "EDI:APPSORT",
         Help::QuickStart},
        {&BrowseDist, "BrowseDist", "UpdateDistrib", Table::Distrib, "Browse Distributor Choices",
         "&1) Distributor Cho", "Distributed By", "?DIS:DISTRIBUTEDBY", "DIS:DISTRIBUTEDBY", "DIS:DISTRIBSORT",
         Help::None},
    };
    run([&] {
        // Each pair works on its own table, so rows seeded or added for one pair never show in
        // another's list or count.
        for (const auto &pair : pairs) {
            const QString title = QString::fromLatin1(pair.title);
            // Order by character code would put "Mid" before "alpha", because 'M' is 77 and 'a' is
            // 97; expecting alpha first proves the list sorts case-blind.
            addChoices(pair.table, pair.field, {QStringLiteral("Mid"), QStringLiteral("alpha")});
            QWidget *browse = startBrowse(pair.browse, pair.procedure, title);
            ASSERT_TRUE(browse) << pair.procedure;
            EXPECT_EQ(child<QTabWidget>(browse, "?CURRENTTAB")->tabText(0), QString::fromLatin1(pair.tab));
            // Splitting on '|' lets the venue and editing-application rows expect two headers
            // while the others expect one.
            EXPECT_EQ(headers(browse), QString::fromLatin1(pair.headers).split(u'|')) << pair.procedure;
            EXPECT_EQ(columnTexts(browse, 0), QStringList({"alpha", "Mid"})) << pair.procedure;
            const QString help = child<QPushButton>(browse, "?HELP")->toolTip();
            switch (pair.help) {
            case Help::None: EXPECT_TRUE(help.isEmpty()) << pair.procedure; break;
            case Help::Folder: EXPECT_EQ(help, helpAddress().address) << pair.procedure; break;
            case Help::QuickStart: EXPECT_EQ(help, quickStartAddress().address) << pair.procedure; break;
            }

            // ?INSERT:3 is the browse's insert button; a null return means no window with the
            // insert title appeared.
            QWidget *form = openForm(browse, "?INSERT:3", kAdded);
            ASSERT_TRUE(form) << pair.procedure;
            enter(form, pair.entry, QStringLiteral("Zulu"));
            click(form, "?OK");
            // The form only closes once the insert is accepted, so every check on the list after
            // this sees the new record.
            ASSERT_TRUE(closed(kAdded)) << pair.procedure;
            EXPECT_EQ(columnTexts(browse, 0), QStringList({"alpha", "Mid", "Zulu"})) << pair.procedure;
            // The new record becomes the current row, not the row that was current before the
            // insert.
            EXPECT_EQ(currentCell(browse, 0), QStringLiteral("Zulu")) << pair.procedure;

            type(browse, QStringLiteral("m")); // the step locator on the text
            // A lower-case m lands on Mid, so the locator matches without regard to case.
            EXPECT_EQ(currentCell(browse, 0), QStringLiteral("Mid")) << pair.procedure;
            // Counting the messages first means the check after it needs exactly one new message,
            // whatever earlier pairs left in the log.
            const int before = int(m_messages->shown().size());
            click(browse, "?DELETE:3");
            ASSERT_EQ(m_messages->shown().size(), before + 1) << pair.procedure;
            // The delete goes through the pair's update procedure, for example UpdateProvider for
            // SongProvider, and that is the procedure the new message names.
            EXPECT_EQ(m_messages->shown().last().procedure, QString::fromLatin1(pair.form));
            EXPECT_EQ(columnTexts(browse, 0), QStringList({"alpha", "Zulu"})) << pair.procedure;
            EXPECT_TRUE(closeBrowse(browse)) << pair.procedure;
            // The stored count is read through the pair's sort key after the browse has closed:
            // alpha and Zulu remain, Mid is gone.
            EXPECT_EQ(stored(pair.table, QString::fromLatin1(pair.key)).size(), 2u) << pair.procedure;
        }
    });
}

// The same insert of a text already listed is accepted for genres, giving two stored rows, and
// refused for editing applications, which keep one.
TEST_F(ChoiceTablesTest, OnlyEditingApplicationsRefuseATextTheyHoldAlready)
{
    run([&] {
        addChoices(Table::GenreCho, "GEN:GENRE", {QStringLiteral("Blues")});
        addChoices(Table::EditAppCho, "EDI:EDITINGAPP", {QStringLiteral("Mixer")});
        const struct {
            void (*browse)();
            const char *procedure, *title, *entry;
            Table table;
            const char *key;
            bool refused;
        } cases[] = {
            {&BrowseGenreCho, "BrowseGenreCho", "Genre Choices", "?GEN:GENRE", Table::GenreCho, "GEN:GENRESORT", false},
            {&EditAppCho, "EditAppCho", "Editing Application Choices", "?EDI:EDITINGAPP", Table::EditAppCho,
             "EDI:APPSORT", true},
        };
        for (const auto &c : cases) {
            QWidget *browse = startBrowse(c.browse, c.procedure, QString::fromLatin1(c.title));
            ASSERT_TRUE(browse);
            QWidget *form = openForm(browse, "?INSERT:3", kAdded);
            ASSERT_TRUE(form);
            // The list holds only the seeded row, so its first text is exactly the one already
            // stored.
            enter(form, c.entry, columnTexts(browse, 0).first());
            click(form, "?OK");
            // When refused, the form stays open with a "Duplicate Key Error" message, and only a
            // cancel closes it.
            if (c.refused) {
                EXPECT_EQ(titles(), QStringList({"Duplicate Key Error"}));
                EXPECT_TRUE(form->isVisible());
                // Queues a Yes for the next message before the cancel, so a question raised by
                // cancelling cannot keep the form open.
                m_messages->answerNext(platform::MessageAnswer::Yes);
                click(form, "?CANCEL");
            }
            // Both paths end with the form closed: the genre insert through OK, the refused one
            // through cancel.
            ASSERT_TRUE(closed(kAdded)) << c.procedure;
            EXPECT_TRUE(closeBrowse(browse));
            EXPECT_EQ(stored(c.table, QString::fromLatin1(c.key)).size(), c.refused ? 1u : 2u) << c.procedure;
        }
    });
}

// Miles stored as 123.45 show as the whole number 123 in the list and in the form. A change that
// leaves miles alone keeps 123.45 in the table, and typing 80 stores 80.
TEST_F(ChoiceTablesTest, VenueMilesShowWholeAndKeepTheirPlacesUntilRetyped)
{
    run([&] {
        add(Table::Venue, {{"VEN:VENUE", "Alpha Hall"}, {"VEN:MILES", Decimal::fromString(u"123.45")}});
        QWidget *browse = startBrowse(&BrowseVenue, "BrowseVenue", QStringLiteral("Venues File"));
        ASSERT_TRUE(browse);
        // Column 1 is Miles; its display drops the decimal places.
        EXPECT_EQ(cell(browse, 0, 1), QStringLiteral("123"));
        QWidget *form = openForm(browse, "?CHANGE:3", QStringLiteral("Record Will Be Changed"));
        ASSERT_TRUE(form);
        EXPECT_EQ(shown(form, "?VEN:MILES"), QStringLiteral("123"));
        enter(form, "?VEN:VENUE", QStringLiteral("Alpha Hall East"));
        click(form, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("Record Will Be Changed")));
        // Only the venue name was retyped, so the rounded 123 shown in the form is not written
        // back over the stored 123.45.
        EXPECT_EQ(stored(Table::Venue, u"VEN:LOC_SORT")[0].value(u"VEN:MILES").toDecimal(), Decimal::fromString(u"123.45"));

        form = openForm(browse, "?CHANGE:3", QStringLiteral("Record Will Be Changed"));
        ASSERT_TRUE(form);
        enter(form, "?VEN:MILES", QStringLiteral("80"));
        click(form, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("Record Will Be Changed")));
        // The retyped 80 shows at once in the still-open browse.
        EXPECT_EQ(cell(browse, 0, 1), QStringLiteral("80"));
        EXPECT_TRUE(closeBrowse(browse));
        EXPECT_EQ(stored(Table::Venue, u"VEN:LOC_SORT")[0].value(u"VEN:MILES").toDecimal(), Decimal::fromInteger(80));
    });
}

// In the view form the application name is read-only but the notes box still takes typing; OK then
// stores none of it.
TEST_F(ChoiceTablesTest, ViewedEditingApplicationTakesNotesButStoresNothing)
{
    run([&] {
        add(Table::EditAppCho, {{"EDI:EDITINGAPP", "Mixer"}, {"EDI:NOTES", "first notes"}});
        QWidget *browse = startBrowse(&EditAppCho, "EditAppCho", QStringLiteral("Editing Application Choices"));
        ASSERT_TRUE(browse);
        QWidget *form = openForm(browse, "?VIEW:2", QStringLiteral("View Record"));
        ASSERT_TRUE(form);
        EXPECT_TRUE(child<QLineEdit>(form, "?EDI:EDITINGAPP")->isReadOnly());
        auto *notes = child<QPlainTextEdit>(form, "?EDI:NOTES");
        EXPECT_EQ(notes->toPlainText(), QStringLiteral("first notes"));
        EXPECT_FALSE(notes->isReadOnly());
        // keyClicks types through the editor's own key handling, as a user would, rather than
        // setting the text directly.
        QTest::keyClicks(notes, QStringLiteral(" and more"));
        click(form, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("View Record")));
        EXPECT_TRUE(closeBrowse(browse));
        // Reading back after the browse closes shows the notes unchanged, without " and more".
        EXPECT_EQ(text(stored(Table::EditAppCho, u"EDI:APPSORT")[0], "EDI:NOTES"), QStringLiteral("first notes"));
    });
}

// A paste into the notes is cut to what the field holds before it goes in, so that a large one
// answers at once; what is kept is stored.
TEST_F(ChoiceTablesTest, NotesTakeAPasteCutToTheFieldBeforeItGoesIn)
{
    run([&] {
        QWidget *browse = startBrowse(&EditAppCho, "EditAppCho", QStringLiteral("Editing Application Choices"));
        ASSERT_TRUE(browse);
        QWidget *form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        enter(form, "?EDI:EDITINGAPP", QStringLiteral("Mixer"));
        auto *notes = child<QPlainTextEdit>(form, "?EDI:NOTES");
        int most = 0; // the most the box held, before any was taken out again
        // contentsChange fires after every edit. characterCount includes the document's closing
        // paragraph separator, hence the minus one. Keeping the largest value catches a paste that
        // goes in whole and is trimmed afterwards.
        QObject::connect(notes->document(), &QTextDocument::contentsChange,
                         [&] { most = std::max(most, notes->document()->characterCount() - 1); });
        // 20000 characters, far above the 255 that the stored notes end up holding.
        QGuiApplication::clipboard()->setText(QString(20000, u'n'));
        notes->paste();
        // The box never held more than 255 characters at any moment during the paste.
        EXPECT_LE(most, 255);
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));
        EXPECT_TRUE(closeBrowse(browse));
        // What is stored is the first 255 characters of the paste, exactly.
        EXPECT_EQ(text(stored(Table::EditAppCho, u"EDI:APPSORT")[0], "EDI:NOTES"), QString(255, u'n'));
    });
}

// PCCho runs twice, each time on a thread of its own, and each call only shows the "Procedure not
// defined" message; no database file appears.
TEST_F(ChoiceTablesTest, ProcessingPcOnlySaysItIsNotDefined)
{
    run([&] {
        // A second run shows that the first leaves nothing behind that changes the outcome.
        for (int time = 0; time < 2; ++time) {
            // Stays -1 until the thread stores the response; any response is at least zero, so
            // yieldUntil can tell when it has arrived.
            int answer = -1;
            threads().start(
                [&answer] {
                    PCCho();
                    answer = platform::lastResponse();
                },
                QStringLiteral("PCCho"), 25000);
            ASSERT_TRUE(yieldUntil([&] { return answer >= 0; }));
            // Each run leaves the same response from its message.
            EXPECT_EQ(answer, 2);
        }
        // Exactly one message per call, both with the same title and text.
        ASSERT_EQ(m_messages->shown().size(), 2);
        for (const platform::PresentedMessage &message : m_messages->shown()) {
            EXPECT_EQ(message.title, QStringLiteral("Procedure not defined"));
            EXPECT_EQ(message.text, QStringLiteral("The Procedure PCCho has not been defined."));
        }
        // The procedure creates no database file of its own.
        EXPECT_FALSE(QFile::exists(QStringLiteral("PCCHO.db")));
    });
}

} // namespace
} // namespace gig::system::test
