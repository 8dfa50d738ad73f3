/*
 * Runs the song-list report the way the report manager starts it: `SongListRpt` on a thread of its
 * own, with the file, folder and printer settings put into `rbSettings` first. The test thread
 * answers the windows the run opens: the output choice, the save dialog, a filter's prompt, the
 * Print window and the progress window. It then checks the written PDF, read back as text through
 * `pdftotext`, or the text file, along with the messages recorded by `m_messages`. Other tests
 * render the songs directly through a `TableReport` whose table file is damaged once it is open,
 * and check how `reportFileName` joins a folder and a file.
 */
#include "report_test_support.h"

#include "dictionary/tables.h"
#include "reports/report_procedures.h"
#include "reports/report_prompts.h"
#include "reports/report_types.h"
#include "reports/sample_reports.h"
#include "reports/table_report.h"

#include "platform/data/transaction.h"
#include "platform/report/default_printer.h"
#include "platform/report/print_window.h"
#include "platform/report/report_progress.h"
#include "platform/report/rb_settings.h"
#include "platform/report/report_file.h"
#include "platform/report/report_renderer.h"
#include "platform/report/report_structure.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QtEndian>

#include <algorithm>

namespace gig::system::test {
namespace {

const QString kSaveTitle = QStringLiteral("Save PDF Output As");

class ReportProcedureTest : public ReportTest {
protected:
    // Opens the song table, inserts one record with this title and genre, and closes it again; a
    // failed open ends only this helper.
    static void addSong(const char *title, const char *genre)
    {
        platform::FileManager &file = access(Table::Songlist);
        ASSERT_EQ(file.open(), platform::Level::Ok);
        file.buffer().clear();
        file.buffer().set(u"Son:Title", QString::fromLatin1(title));
        file.buffer().set(u"Son:Genre", QString::fromLatin1(genre));
        EXPECT_EQ(file.insert(), platform::Level::Ok);
        file.close();
    }
    static void addSongs()
    {
        // "bohemian" is lower case: a byte order would put it after "Yesterday", since 'b' comes
        // after 'Y'. The expected order Angie, bohemian Rhapsody, Yesterday therefore shows the
        // ordering ignores case.
        addSong("Yesterday", "Pop");
        addSong("Angie", "Rock");
        addSong("bohemian Rhapsody", "Rock");
    }
    // The song-list sample with another filter or type.
    static void writeSongList(const QString &filter, const QString &type = QStringLiteral("SongListRpt"))
    {
        // The samples are written first, then SongList.json is overwritten with the changed copy.
        ensureSampleReports(QStringLiteral("REPORTS"));
        platform::ReportStructure report = sampleReport(*findReportType(u"SongListRpt"));
        report.filter = filter;
        report.type = type;
        QString error;
        ASSERT_TRUE(platform::ReportFile::save(QStringLiteral("REPORTS/SongList.json"), report, &error));
    }
    static bool ended(int thread)
    {
        // The thread's slot is cleared when its function returns, so this waits for the run to
        // finish.
        return yieldUntil([thread] { return threads().thread(thread) == nullptr; });
    }
    // Chooses an output button (Print 1, TEXT 2, PDF 3, HTML 4), without preview, and whether to
    // open the file written.
    static bool chooseOutput(int button, bool openFile = false)
    {
        QWidget *window = awaitWindow(QStringLiteral("Select an Output"));
        if (!window)
            return false;
        // Buttons are found by number, as in the manager's own choice window. The open-file box is
        // set directly, not clicked, so it takes the value whatever its enabled state.
        window->findChild<QAbstractButton *>(QStringLiteral("?LPLUGINCHOICE:%1").arg(button))->click();
        auto *preview = child<QCheckBox>(window, "?LPREVIEW");
        if (preview->isChecked())
            preview->click();
        child<QCheckBox>(window, "?LOPENFILE")->setChecked(openFile);
        click(window, "?BOK");
        return true;
    }
    // Answers the save dialog with a file of the test's folder.
    static bool saveAs(const QString &file, const QString &title = kSaveTitle)
    {
        // Only a widget-based `QFileDialog` passes; its name field, `fileNameEdit`, takes an
        // absolute path in the test's folder, and Enter accepts it.
        QWidget *window = awaitWindow(title);
        auto *dialog = qobject_cast<QFileDialog *>(window);
        if (!dialog)
            return false;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return false;
        name->setText(QDir::current().absoluteFilePath(file));
        QTest::keyClick(name, Qt::Key_Return);
        return true;
    }
    // Starts the song-list procedure as the report manager does, to run the sample to PDF (or
    // the output button given).
    static int startRun(int button = 3, bool openFile = false)
    {
        // The settings are written inside the new thread, just before `SongListRpt` reads them.
        // The thread number returned is what `ended` waits on.
        const int thread = threads().start(
            [] {
                platform::RbSettings &settings = platform::rbSettings();
                settings.reportFileName = QStringLiteral("SongList.json");
                settings.reportSearchPath = QStringLiteral("REPORTS");
                settings.reportEditAction = 0;
                settings.useSavedDevMode = false; // as for a report without a printer of its own
                SongListRpt();
            },
            QStringLiteral("SongListRpt"), 25000);
        EXPECT_TRUE(chooseOutput(button, openFile));
        return thread;
    }
    static QStringList pdfLines(const QString &file)
    {
        QProcess process;
        // `-layout` keeps each printed line on one line of text, and "-" sends it to standard
        // output. Blank lines are dropped and runs of spaces collapsed, so "Records listed: 3"
        // matches however the PDF spaced it.
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        process.waitForFinished(60000);
        QStringList lines;
        for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        }
        return lines;
    }
    static QStringList titlesIn(const QStringList &lines)
    {
        QStringList titles;
        for (const QString &line : lines) {
            // Titles are kept in the order their lines appear, which is the report's order.
            for (const char *title : {"Angie", "bohemian Rhapsody", "Yesterday"}) {
                if (line.startsWith(QLatin1StringView(title)))
                    titles << QString::fromLatin1(title);
            }
        }
        return titles;
    }
};

TEST_F(ReportProcedureTest, SongListSampleWritesItsSongsInTheReportsOrder)
{
    run([&] {
        addSongs();
        writeSongList({});
        const int thread = startRun();
        ASSERT_TRUE(saveAs(QStringLiteral("songs.pdf")));
        ASSERT_TRUE(ended(thread));
        const QStringList lines = pdfLines(QStringLiteral("songs.pdf"));
        ASSERT_FALSE(lines.isEmpty()) << "no text in songs.pdf";
        EXPECT_EQ(titlesIn(lines), QStringList({"Angie", "bohemian Rhapsody", "Yesterday"}));
        EXPECT_TRUE(lines.contains(QStringLiteral("Records listed: 3"))) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Page 1 of 1"))) << lines.join(u'|').toStdString();
        EXPECT_TRUE(m_messages->shown().isEmpty());
    });
}

// A title as long as its field allows prints whole, in the PDF file and in the text file.
TEST_F(ReportProcedureTest, ATitleAsLongAsItsFieldPrintsWholeToPdfAndText)
{
    // Forty characters, the longest title the field holds.
    const QString longest = QStringLiteral("Someday I Will Come Back Home To You Now");
    run([&] {
        addSongs();
        addSong(longest.toLatin1().constData(), "Pop");
        writeSongList({});
        int thread = startRun();
        ASSERT_TRUE(saveAs(QStringLiteral("songs.pdf")));
        ASSERT_TRUE(ended(thread));
        const QStringList lines = pdfLines(QStringLiteral("songs.pdf"));
        // The title followed by a space shows it was not cut short at the column's edge.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(longest + u' '); }))
            << lines.join(u'|').toStdString();

        // Button 2 is TEXT; its save dialog has its own title.
        thread = startRun(2);
        ASSERT_TRUE(saveAs(QStringLiteral("songs.txt"), QStringLiteral("Save TEXT Output As")));
        ASSERT_TRUE(ended(thread));
        QFile text(QStringLiteral("songs.txt"));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(text.readAll());
        EXPECT_TRUE(written.contains(longest + u' ')) << written.toStdString();
    });
}

// "Open Output File" when no program can open the file (none can on the test's window system):
// the user hears that the file was written and could not be opened.
TEST_F(ReportProcedureTest, OpenOutputFileSaysSoWhenNoProgramOpensTheFile)
{
    run([&] {
        addSongs();
        writeSongList({});
        // The open-file box ticked: the file is still written, and the one message says it could
        // not be opened.
        const int thread = startRun(3, true);
        ASSERT_TRUE(saveAs(QStringLiteral("songs.pdf")));
        ASSERT_TRUE(ended(thread));
        EXPECT_TRUE(QFile::exists(QStringLiteral("songs.pdf")));
        ASSERT_EQ(m_messages->shown().size(), 1);
        EXPECT_TRUE(m_messages->shown().first().text.contains(QLatin1String("songs.pdf")));
        EXPECT_TRUE(m_messages->shown().first().text.contains(QLatin1String("no program could be started to open it")));
    });
}

TEST_F(ReportProcedureTest, PrintedToAPdfFileTheReportLeavesThatFileOffTheSharedPrinter)
{
    run([&] {
        addSongs();
        writeSongList({});
        const int thread = threads().start(
            [] {
                platform::RbSettings &settings = platform::rbSettings();
                settings.reportFileName = QStringLiteral("SongList.json");
                settings.reportSearchPath = QStringLiteral("REPORTS");
                settings.reportEditAction = 0;
                settings.useSavedDevMode = false;
                SongListRpt();
            },
            QStringLiteral("SongListRpt"), 25000);
        ASSERT_TRUE(chooseOutput(1));
        // Print leads to the Print window, where the PDF entry and a file name send the report to
        // a file.
        auto *window = qobject_cast<platform::PrintWindow *>(awaitWindow(QStringLiteral("Print")));
        ASSERT_TRUE(window);
        auto *printers = child<QComboBox>(window, "?PRINTER");
        printers->setCurrentIndex(printers->findText(platform::PrintWindow::pdfEntry()));
        child<QLineEdit>(window, "?FILE")->setText(QDir::current().absoluteFilePath(QStringLiteral("printed.pdf")));
        child<QPushButton>(window, "?OK")->click();
        ASSERT_TRUE(ended(thread));
        EXPECT_EQ(titlesIn(pdfLines(QStringLiteral("printed.pdf"))), QStringList({"Angie", "bohemian Rhapsody", "Yesterday"}));
        // A printed list sent next asks for its own file instead of overwriting this one.
        EXPECT_EQ(platform::defaultPrinter().outputFormat(), QPrinter::PdfFormat);
        EXPECT_TRUE(platform::defaultPrinter().outputFileName().isEmpty());
    });
}

// The filter as stored, or as the value of an expression, whose prompt asks once.
TEST_F(ReportProcedureTest, FiltersChooseTheSongsPrinted)
{
    // The second filter starts with "=", so its value is the filter. With the answer "B" it builds
    // `Son:Title >= 'B'`, where each `''` inside a quoted string is one quote, and only bohemian
    // Rhapsody and Yesterday pass.
    const struct {
        const char *filter;
        const char *answer; // to the "User Input" prompt, when the filter asks
        const char *file;
        QStringList titles;
    } cases[] = {
        {"Son:Genre = 'Rock'", nullptr, "rock.pdf", {"Angie", "bohemian Rhapsody"}},
        {"='Son:Title >= ''' & InputUser('From title') & ''''", "B", "from.pdf", {"bohemian Rhapsody", "Yesterday"}},
    };
    run([&] {
        addSongs();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.filter);
            writeSongList(QString::fromLatin1(c.filter));
            const int thread = startRun();
            if (c.answer) {
                QWidget *prompt = awaitWindow(QStringLiteral("User Input"));
                ASSERT_TRUE(prompt);
                QTest::keyClicks(child<QLineEdit>(prompt, "?USER"), QString::fromLatin1(c.answer));
                click(prompt, "?CLOSE");
            }
            ASSERT_TRUE(saveAs(QString::fromLatin1(c.file)));
            ASSERT_TRUE(ended(thread));
            EXPECT_EQ(titlesIn(pdfLines(QString::fromLatin1(c.file))), c.titles);
        }
        // The prompt's answer is kept under "InputUser", keyed by the prompt's text.
        EXPECT_EQ(inventorySettings().get(QStringLiteral("InputUser"),
                                                                                QStringLiteral("From title")),
                  QStringLiteral("B"));
        EXPECT_TRUE(m_messages->shown().isEmpty());
    });
}

// Nothing passes, or the "=" expression fails (then nothing may pass): the user is told and no
// output is asked for.
TEST_F(ReportProcedureTest, NoRecordOrABadFilterExpressionSaysSoAndWritesNothing)
{
    const struct {
        const char *filter;
        bool expressionFails;
    } cases[] = {
        {"Son:Genre = 'Jazz'", false},
        {"=Son:Genre = ", true},
    };
    run([&] {
        addSongs();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.filter);
            writeSongList(QString::fromLatin1(c.filter));
            const int before = int(m_messages->shown().size());
            const int thread = startRun();
            ASSERT_TRUE(ended(thread));
            EXPECT_EQ(shownWindow(kSaveTitle), nullptr);
            const QList<platform::PresentedMessage> shown = m_messages->shown().mid(before);
            // A failing expression adds its own message before "No records found!", giving two
            // messages instead of one.
            ASSERT_EQ(shown.size(), c.expressionFails ? 2 : 1);
            const platform::PresentedMessage &last = shown.last();
            EXPECT_EQ(last.text, QStringLiteral("Song List\n\nNo records found!"));
            EXPECT_EQ(last.title, QStringLiteral("Report"));
            EXPECT_EQ(last.level, platform::Level::Question);
            if (c.expressionFails) {
                EXPECT_EQ(shown.first().title, QStringLiteral("Report"));
                EXPECT_TRUE(shown.first().text.endsWith(QStringLiteral(":\nSon:Genre = "))) << shown.first().text.toStdString();
            }
        }
    });
}

TEST_F(ReportProcedureTest, AFilterOrOrderThatDoesNotCompileStopsTheRun)
{
    run([&] {
        addSongs();
        // A filter without "=" is compiled as it stands; this one does not compile, and the run
        // ends before any output is asked for.
        writeSongList(QStringLiteral("Son:Genre = = 'Rock'"));
        int thread = startRun();
        ASSERT_TRUE(ended(thread));
        ASSERT_EQ(m_messages->shown().size(), 1);
        EXPECT_TRUE(m_messages->shown().first().text.startsWith(
            QStringLiteral("Song List\n\nThe filter \"Son:Genre = = 'Rock'\" does not compile: ")))
            << m_messages->shown().first().text.toStdString();

        platform::ReportStructure report = sampleReport(*findReportType(u"SongListRpt"));
        // An order on a field the table lacks also stops the run, with a message that names the
        // field.
        report.order = QStringLiteral("+Son:NoSuchField");
        QString error;
        ASSERT_TRUE(platform::ReportFile::save(QStringLiteral("REPORTS/SongList.json"), report, &error));
        thread = startRun();
        ASSERT_TRUE(ended(thread));
        ASSERT_EQ(m_messages->shown().size(), 2);
        EXPECT_TRUE(m_messages->shown().last().text.contains(QStringLiteral("Son:NoSuchField")));
        EXPECT_EQ(shownWindow(kSaveTitle), nullptr);
    });
}

// The songs' records as a report reads them, from a file damaged once the report has opened it:
// the page of its table that holds `marker` overwritten, and the file's change counter moved on
// as another program's write moves it, so that the walk reads the file's pages afresh.
class DamagedOnceOpened : public TableReport {
public:
    // `open` first opens the table as `TableReport` does, then damages the file on disk, so the
    // report holds it open before its pages change.
    DamagedOnceOpened(platform::FileManager &file, QByteArray marker) : TableReport(file), m_marker(std::move(marker)) {}

    bool open(QString *errorText) override
    {
        if (!TableReport::open(errorText))
            return false;
        damage();
        return true;
    }

private:
    void damage() const
    {
        QFile data(tableDef(Table::Songlist).filePath());
        ASSERT_TRUE(data.open(QIODevice::ReadWrite));
        const QByteArray bytes = data.readAll();
        // The marker must stand exactly once, so that the page it lies on is the only one
        // overwritten.
        const qsizetype at = bytes.indexOf(m_marker);
        ASSERT_GE(at, 0);
        ASSERT_EQ(bytes.indexOf(m_marker, at + 1), -1) << "the marker stands in one record";
        // Read as a big-endian 16-bit value at byte 16; the offset arithmetic below depends on it.
        const int pageSize = qFromBigEndian<quint16>(bytes.constData() + 16);
        // Rounds the marker's offset down to the start of its page: with 4096-byte pages, offset
        // 5000 gives 4096.
        ASSERT_TRUE(data.seek(at / pageSize * pageSize));
        // The whole page is filled with 0xff bytes.
        ASSERT_EQ(data.write(QByteArray(pageSize, '\xff')), pageSize);
        char counter[4];
        // The counter is taken from the bytes read before the page was written, raised by one and
        // written back big-endian.
        qToBigEndian(qFromBigEndian<quint32>(bytes.constData() + 24) + 1, counter);
        ASSERT_TRUE(data.seek(24));
        ASSERT_EQ(data.write(counter, 4), 4);
    }

    QByteArray m_marker;
};

// A report whose records cannot all be read fails with the reason and prints none of them: the
// songs read before the damage would pass for the whole list. When the damage lies where the
// first song is, the reason stands alone: no records were read, but not because none passed.
TEST_F(ReportProcedureTest, ARunOverRecordsThatCannotAllBeReadFailsWithTheReason)
{
    const QByteArray marker = QByteArrayLiteral("the page of this song is damaged");
    const struct {
        const char *what;
        int damaged; // the song on the damaged page, of 300 in the report's order
        bool someRead;
    } cases[] = {{"after the first songs", 200, true}, {"at the first song", 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The table file is removed before each case, so each run builds its 300 songs afresh.
        QFile::remove(tableDef(Table::Songlist).filePath());
        run([&] {
            platform::FileManager &file = access(Table::Songlist);
            ASSERT_EQ(file.open(), platform::Level::Ok);
            {
                // All 300 inserts go in one transaction, committed before the report opens the
                // file.
                platform::Transaction all(file);
                for (int song = 1; song <= 300; ++song) {
                    file.buffer().clear();
                    // Zero-padded to three digits, "Song 007" and so on, so ordering by title
                    // follows song number: song 200 is read after 199 others, song 1 first.
                    file.buffer().set(u"Son:Title", QStringLiteral("Song %1").arg(song, 3, 10, QLatin1Char('0')));
                    // Only the damaged song's notes carry the marker; all others are empty.
                    file.buffer().set(u"Son:Notes", QString::fromLatin1(song == c.damaged ? marker : QByteArray()));
                    ASSERT_EQ(file.insert(), platform::Level::Ok);
                }
                ASSERT_EQ(all.commit(), platform::Level::Ok);
            }
            DamagedOnceOpened songs(file, marker);
            songs.reportName = QStringLiteral("Song List");
            songs.order = QStringLiteral("+UPPER(Son:Title)");
            platform::ReportStructure report;
            platform::ReportControl line;
            line.text = QStringLiteral("a song");
            line.rect = QRect(0, 0, 1500, 200);
            report.detail.controls = {line};
            platform::ReportRenderer renderer(report);
            platform::PageDocument pages;
            QString error;
            // The run fails, gives the reason and produces no page, even when some records were
            // read before the damage.
            EXPECT_FALSE(renderer.run(songs, &pages, &error));
            EXPECT_TRUE(error.contains(u"malformed")) << error.toStdString();
            EXPECT_TRUE(pages.pages.empty());
            EXPECT_EQ(songs.recordCounter() > 0, c.someRead) << songs.recordCounter();
            file.close();
        });
        // The failure comes back only through the error text; no message is shown.
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u" / ").toStdString();
    }
}

// A field that cannot be computed is not passed over in silence: before the output the user hears
// which control failed on which record; the rest of the report is written.
TEST_F(ReportProcedureTest, AFieldThatFailsToComputeIsNamedWithItsRecordBeforeTheOutput)
{
    run([&] {
        addSongs();
        ensureSampleReports(QStringLiteral("REPORTS"));
        platform::ReportStructure report = sampleReport(*findReportType(u"SongListRpt"));
        // A copy of the last detail control, renamed and moved just below it, computing a division
        // by zero; the band grows by the control's height to hold it.
        platform::ReportControl speed = report.detail.controls.back();
        speed.name = QStringLiteral("?SPEED");
        speed.text = QStringLiteral("Son:BPM / 0");
        speed.rect.moveTop(speed.rect.bottom() + 1);
        report.detail.height += speed.rect.height();
        report.detail.controls.push_back(speed);
        QString error;
        ASSERT_TRUE(platform::ReportFile::save(QStringLiteral("REPORTS/SongList.json"), report, &error));
        const int thread = startRun();
        ASSERT_TRUE(saveAs(QStringLiteral("songs.pdf")));
        ASSERT_TRUE(ended(thread));
        ASSERT_EQ(m_messages->shown().size(), 1);
        const QString told = m_messages->shown().first().text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("Song List\n\n"))) << told.toStdString();
        // The message names the band, the control, its expression and the first record that
        // failed.
        EXPECT_TRUE(told.contains(QStringLiteral("Detail, ?SPEED (Son:BPM / 0), record 1: Division by zero"))) << told.toStdString();
        // One failed value per song: three records give three values.
        EXPECT_TRUE(told.contains(QStringLiteral("3 values in all"))) << told.toStdString();
        EXPECT_EQ(titlesIn(pdfLines(QStringLiteral("songs.pdf"))), QStringList({"Angie", "bohemian Rhapsody", "Yesterday"}));
    });
}

// A run shows its progress window from its start, and Cancel there stops it wherever it is,
// reading the records or writing the file: nothing is written, and the user is told where the
// run stopped.
TEST_F(ReportProcedureTest, CancelInTheProgressWindowStopsTheRunAndWritesNothing)
{
    const struct {
        bool whileWriting;
        const char *told;
    } cases[] = {
        {false, "Song List was stopped after reading 1 of 3 records: nothing was printed or written."},
        {true, "Song List was stopped while writing: nothing was written to %1."},
    };
    run([&] {
        addSongs();
        writeSongList({});
        const QString file = QDir::current().absoluteFilePath(QStringLiteral("stopped.pdf"));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.whileWriting);
            const int before = int(m_messages->shown().size());
            const int thread = startRun();
            // Answering the save dialog first makes Cancel land while the file is written;
            // otherwise it lands while records are read, before the dialog appears.
            if (c.whileWriting) {
                ASSERT_TRUE(saveAs(file));
            }
            // Pressed as soon as it shows, with the run still going on behind it.
            QWidget *progress = nullptr;
            ASSERT_TRUE(yieldUntil([&] { return (progress = shownWindow(platform::ReportProgress::Title)) != nullptr; }));
            click(progress, "?PROGRESS:CANCEL");
            ASSERT_TRUE(ended(thread));
            EXPECT_FALSE(shownWindow(platform::ReportProgress::Title));
            EXPECT_FALSE(QFile::exists(file));
            const QList<platform::PresentedMessage> shown = m_messages->shown().mid(before);
            ASSERT_EQ(shown.size(), 1);
            // `%1` in the second text becomes the file's absolute path.
            EXPECT_EQ(shown.first().text, QString::fromLatin1(c.told).arg(file));
            if (!c.whileWriting) {
                EXPECT_EQ(shownWindow(kSaveTitle), nullptr);
            }
        }
    });
}

TEST_F(ReportProcedureTest, AFileOfAnotherTypeIsRefusedByName)
{
    run([&] {
        addSongs();
        // A report file saved with another type under the name the song-list procedure opens.
        writeSongList({}, QStringLiteral("AlbumRPT"));
        const int thread = startRun();
        ASSERT_TRUE(ended(thread));
        const QList<platform::PresentedMessage> shown = m_messages->shown();
        ASSERT_EQ(shown.size(), 1);
        const platform::PresentedMessage &message = shown.first();
        EXPECT_EQ(message.title, QStringLiteral("Different report type"));
        EXPECT_EQ(message.text, QStringLiteral("REPORTS\\SongList.json File contain report of type \"AlbumRPT\". "
                                               "Required report type: \"SongListRpt\"!"));
        EXPECT_EQ(message.level, platform::Level::Question);
        EXPECT_EQ(shownWindow(kSaveTitle), nullptr);
    });
}

TEST(ReportFileNameTest, FolderAndFileMeetAtOneBackslash)
{
    const struct {
        const char *folder;
        const char *file;
        const char *expected;
    } cases[] = {
        {".\\REPORTS", "Songs.json", ".\\REPORTS\\Songs.json"},
        {".\\REPORTS\\  ", "Songs.json", ".\\REPORTS\\Songs.json"},
        {"", "Songs.json", "Songs.json"},
        {".\\REPORTS", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reportFileName(QString::fromLatin1(c.folder), QString::fromLatin1(c.file)), QString::fromLatin1(c.expected));
}

} // namespace
} // namespace gig::system::test
