/*
 * Tests the report manager window by starting `ReportManager` on a thread of its own, as the
 * program does, and driving its report tree, buttons and popup menu from the test thread. Each
 * test checks the tree's folders and rows, which buttons are enabled, the messages recorded by
 * `m_messages`, and the files and settings the manager leaves: app settings under "Gigdates" and
 * "ReportManager", report files in REPORTS, and the printers' file REPORTS/printers.ini. The
 * fixture's helpers open and close the manager and find folders by their text. They select rows,
 * let the resulting events run, and choose items of the popup menu. Each test body runs inside
 * `run` from `ReportTest`.
 */
#include "oversized_settings.h"
#include "recording_printers.h"
#include "report_test_support.h"

#include "reports/report_manager.h"
#include "reports/report_types.h"
#include "reports/sample_reports.h"

#include "platform/report/rb_settings.h"
#include "platform/report/report_file.h"
#include "platform/report/report_structure.h"
#include "platform/report/stored_printers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMenu>
#include <QPageLayout>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>

namespace gig::system::test {
namespace {

const QString kTitle = QStringLiteral("Report manager");
const QString kSection = QStringLiteral("Gigdates");

class ReportManagerTest : public ReportTest {
protected:
    // Returns the window found by its title; the tests treat null as a manager that did not open.
    static QWidget *openManager()
    {
        threads().start(&ReportManager, QStringLiteral("ReportManager"), 25000);
        return awaitWindow(kTitle);
    }
    static bool closeManager(QWidget *manager)
    {
        click(manager, "?CLOSE");
        // Closing counts only when the window is gone and the manager's thread has ended, leaving
        // the test's thread as the only one. A test that starts the next manager sooner could
        // otherwise find the old window.
        return awaitClosed(kTitle) && yieldUntil([] { return threads().threads().size() == 1; });
    }
    static QTreeWidget *tree(QWidget *manager) { return child<QTreeWidget>(manager, "?TREECONTROL"); }
    static QTreeWidgetItem *folder(QWidget *manager, const QString &text)
    {
        // The tree holds one top-level item, the "Reports" root, and the folders are its direct
        // children matched by column 0. Null when no folder has that text, which is how an emptied
        // "Other Files" folder is shown to be gone.
        QTreeWidgetItem *root = tree(manager)->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->text(0) == text)
                return root->child(i);
        }
        return nullptr;
    }
    static void select(QWidget *manager, QTreeWidgetItem *item)
    {
        tree(manager)->setCurrentItem(item);
        // Settling lets the manager handle the selection change, so the checks on its buttons see
        // the new row.
        settle();
    }
    // Chooses an item of the tree's popup menu; false when there is no such item to choose.
    static bool popupItem(QWidget *manager, const char *text)
    {
        // The menu request is emitted directly instead of right-clicking. The menu is then looked
        // up by name until it is visible, and the assignment inside the lambda keeps the one
        // found.
        emit tree(manager)->customContextMenuRequested(QPoint(5, 5));
        QMenu *menu = nullptr;
        if (!yieldUntil([&] { return (menu = tree(manager)->findChild<QMenu *>(QStringLiteral("?TREEPOPUP"))) && menu->isVisible(); }))
            return false;
        for (QAction *action : menu->actions()) {
            // The text is compared with its `&` mnemonic, as in "Prin&ter"; a disabled item counts
            // as absent. The menu is closed before the action runs.
            if (action->text() == QLatin1String(text) && action->isEnabled()) {
                menu->close();
                action->trigger();
                return true;
            }
        }
        return false;
    }
    static bool enabled(QWidget *manager, const char *button) { return child<QPushButton>(manager, button)->isEnabled(); }
    static void saveReport(const QString &file, const QString &type, const QString &name)
    {
        // A report with only a type and a name, enough for the manager to list it under that
        // type's folder with that name.
        platform::ReportStructure report;
        report.type = type;
        report.name = name;
        QString error;
        ASSERT_TRUE(platform::ReportFile::save(QStringLiteral("REPORTS/") + file, report, &error)) << error.toStdString();
    }
};

// In a data folder with no REPORTS folder, the manager lists one folder per report type, each
// holding that type's sample report.
TEST_F(ReportManagerTest, NewDataFolderShowsEveryTypeWithItsSampleAndWritesNothingUnchanged)
{
    run([&] {
        QWidget *manager = openManager();
        ASSERT_TRUE(manager);
        QTreeWidget *view = tree(manager);
        QStringList headers;
        for (int c = 0; c < view->columnCount(); ++c)
            headers << view->headerItem()->text(c);
        // Column 0 is the report's name, 1 its file, 2 and 3 its date and time, 4 its printer; the
        // tests below read rows by these numbers.
        EXPECT_EQ(headers, QStringList({"Report", "File", "Date", "Time", "Printer"}));

        ASSERT_EQ(view->topLevelItemCount(), 1);
        QTreeWidgetItem *root = view->topLevelItem(0);
        EXPECT_EQ(root->text(0), QStringLiteral("Reports"));
        QStringList folders;
        for (int i = 0; i < root->childCount(); ++i) {
            QTreeWidgetItem *item = root->child(i);
            folders << item->text(0);
            EXPECT_FALSE(item->isExpanded()) << item->text(0).toStdString();
            ASSERT_EQ(item->childCount(), 1) << item->text(0).toStdString();
            // Folders stand in the order of `reportTypes()`, so folder `i` holds the sample of
            // type `i`.
            const ReportType &type = reportTypes()[std::size_t(i)];
            EXPECT_EQ(item->child(0)->text(1), sampleFileName(type));
            EXPECT_EQ(item->child(0)->text(0), sampleReport(type).name);
        }
        EXPECT_EQ(folders, QStringList({"Gigdates Reports", "Song List Reports", "Changed Fixed Songs", "Album Reports",
                                        "Copyright Reports", "Custom Song Reports", "Sales Reports"}));
        // The root is selected as the INI's default row 1: nothing to change or delete.
        EXPECT_EQ(view->currentItem(), root);
        expectNamedLists(manager, {{QStringLiteral("?TREECONTROL"), kTitle}});
        EXPECT_FALSE(enabled(manager, "?RTREPORTCHANGEBUTTON"));
        EXPECT_FALSE(enabled(manager, "?RTREPORTDELETEBUTTON"));
        EXPECT_TRUE(closeManager(manager));
        // Closing with nothing changed writes no key under "Gigdates", but the window's maximized
        // state is written under "ReportManager" even so.
        EXPECT_TRUE(platform::appSettings().keys(kSection).isEmpty());
        EXPECT_EQ(platform::appSettings().get(QStringLiteral("ReportManager"), QStringLiteral("Maximize")),
                  QStringLiteral("No"));
    });
}

TEST_F(ReportManagerTest, SelectionAndWidthsChangedAreWrittenAndBroughtBack)
{
    run([&] {
        QWidget *manager = openManager();
        ASSERT_TRUE(manager);
        QTreeWidgetItem *songs = folder(manager, QStringLiteral("Song List Reports"));
        select(manager, songs);
        // Pressing Enter on a folder row expands it instead of running a report; pressed again
        // later, it collapses it.
        QTest::keyClick(tree(manager), Qt::Key_Return); // Enter on a folder opens it
        settle();
        EXPECT_TRUE(songs->isExpanded());
        select(manager, songs->child(0));
        EXPECT_TRUE(enabled(manager, "?RTREPORTCHANGEBUTTON"));
        EXPECT_TRUE(enabled(manager, "?RTREPORTDELETEBUTTON"));
        // Widening the File column by 40 pixels gives a width unlike the opening one, so that
        // closing has a change to write.
        tree(manager)->header()->resizeSection(1, tree(manager)->header()->sectionSize(1) + 40);
        EXPECT_TRUE(closeManager(manager));

        // Rows: the root, Gigdates Reports and its sample, then Song List Reports and its sample.
        EXPECT_EQ(platform::appSettings().get(kSection, QStringLiteral("ReportManagerSelectedReport")), QStringLiteral("5"));
        EXPECT_GT(platform::appSettings().getInt(kSection, QStringLiteral("ReportManagerFileColumnWidth"), 0), 60);
        // Only the two values that changed are written; the other columns' widths are not.
        EXPECT_EQ(platform::appSettings().keys(kSection),
                  QStringList({"ReportManagerFileColumnWidth", "ReportManagerSelectedReport"}));

        manager = openManager();
        ASSERT_TRUE(manager);
        songs = folder(manager, QStringLiteral("Song List Reports"));
        // Reopening expands the folder of the kept row and no other, and selects the kept row.
        EXPECT_TRUE(songs->isExpanded());
        EXPECT_FALSE(folder(manager, QStringLiteral("Gigdates Reports"))->isExpanded());
        EXPECT_EQ(tree(manager)->currentItem(), songs->child(0));
        EXPECT_TRUE(enabled(manager, "?RTREPORTCHANGEBUTTON"));
        // Enter on the folder closes it again.
        select(manager, songs);
        QTest::keyClick(tree(manager), Qt::Key_Return);
        settle();
        EXPECT_FALSE(songs->isExpanded());
        EXPECT_TRUE(closeManager(manager));
    });
}

// Dates and times show whole at the font in use, from the declared widths, from a width kept too
// narrow and after a drag to nothing; every header shows whole.
TEST_F(ReportManagerTest, DatesAndTimesShowWholeAtAnyKeptOrDraggedWidth)
{
    run([&] {
        // A kept Time width of 4 pixels, far too narrow for any time.
        platform::appSettings().putInt(kSection, QStringLiteral("ReportManagerTimeColumnWidth"), 4);
        QWidget *manager = openManager();
        ASSERT_TRUE(manager);
        click(manager, "?EXPAND");
        settle();
        QTreeWidget *view = tree(manager);
        // The Date column dragged down to one pixel.
        view->header()->resizeSection(2, 1);
        // The style draws a cell's text inside this margin on either side.
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const QFontMetricsF metrics(view->font(), view);
        int shown = 0;
        for (QTreeWidgetItemIterator it(view); *it; ++it) {
            // Columns 2 and 3 are Date and Time, by the header order checked in the first test.
            for (const int column : {2, 3}) {
                const QString text = (*it)->text(column);
                if (text.isEmpty())
                    continue;
                ++shown;
                EXPECT_GE(view->header()->sectionSize(column) - margin, metrics.horizontalAdvance(text))
                    << text.toStdString();
            }
        }
        // At least one date or time was measured, so the loop above did not pass by checking
        // nothing.
        EXPECT_GT(shown, 0);
        const QFontMetrics headerMetrics(view->header()->font());
        for (int column = 0; column < view->columnCount(); ++column) {
            const QString header = view->headerItem()->text(column);
            EXPECT_GE(view->header()->sectionSize(column), headerMetrics.horizontalAdvance(header)) << header.toStdString();
        }
        EXPECT_TRUE(closeManager(manager));
    });
}

// A folder that exists is the user's: no samples are added. A file that is no readable report is
// listed on its own and cannot be run, changed or deleted.
// A file that is no report this program can read is listed under "Other Files": Print says why
// it cannot be run, Change stays off, and Delete removes it after asking.
TEST_F(ReportManagerTest, UnreadableFilesSayWhyTheyCannotBeRunAndCanBeDeleted)
{
    run([&] {
        // Making REPORTS first gives the manager an existing folder, so it adds no samples:
        // "Gigdates Reports" stays empty below.
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("REPORTS")));
        saveReport(QStringLiteral("Fixed.json"), QStringLiteral("SongListRpt"), QStringLiteral("Fixed list"));
        QFile broken(QStringLiteral("REPORTS/Broken.json"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // Bytes that do not parse as JSON, so the file is listed but cannot be read as a report.
        broken.write("{ not a report");
        broken.close();

        QWidget *manager = openManager();
        ASSERT_TRUE(manager);
        EXPECT_EQ(folder(manager, QStringLiteral("Gigdates Reports"))->childCount(), 0);
        QTreeWidgetItem *fixed = folder(manager, QStringLiteral("Song List Reports"))->child(0);
        ASSERT_TRUE(fixed);
        EXPECT_EQ(fixed->text(0), QStringLiteral("Fixed list"));
        select(manager, fixed);
        EXPECT_TRUE(enabled(manager, "?RTREPORTCHANGEBUTTON"));

        QTreeWidgetItem *others = folder(manager, QStringLiteral("Other Files"));
        ASSERT_TRUE(others);
        ASSERT_EQ(others->childCount(), 1);
        QTreeWidgetItem *unreadable = others->child(0);
        // The row's name is the file name followed by the reason in parentheses.
        EXPECT_TRUE(unreadable->text(0).startsWith(u"Broken.json ("));
        select(manager, unreadable);
        EXPECT_FALSE(enabled(manager, "?RTREPORTCHANGEBUTTON"));
        EXPECT_TRUE(enabled(manager, "?RTREPORTDELETEBUTTON"));

        click(manager, "?RTREPORTSELECTBUTTON");
        settle();
        // Two threads remain, the test's and the manager's: Print on this row started no report
        // thread and only showed the message below.
        EXPECT_EQ(threads().threads().size(), 2u); // the test and the manager: nothing started
        ASSERT_EQ(m_messages->shown().size(), 1);
        EXPECT_TRUE(m_messages->shown().first().text.startsWith(QStringLiteral("Broken.json\n\nThe file cannot be read as a report: ")))
            << m_messages->shown().first().text.toStdString();

        // The recorded answer serves only the next question; the second Delete below is answered
        // Yes.
        m_messages->answerNext(platform::MessageAnswer::No);
        click(manager, "?RTREPORTDELETEBUTTON");
        settle();
        ASSERT_EQ(m_messages->shown().size(), 2);
        EXPECT_EQ(m_messages->shown().last().text, QStringLiteral("Delete the file Broken.json?"));
        EXPECT_TRUE(QFile::exists(QStringLiteral("REPORTS/Broken.json")));
        click(manager, "?RTREPORTDELETEBUTTON"); // answered Yes
        settle();
        EXPECT_FALSE(QFile::exists(QStringLiteral("REPORTS/Broken.json")));
        // The folder is removed once its last file is deleted.
        EXPECT_FALSE(folder(manager, QStringLiteral("Other Files")));
        EXPECT_TRUE(QFile::exists(QStringLiteral("REPORTS/Fixed.json")));
        EXPECT_TRUE(closeManager(manager));
    });
}

TEST_F(ReportManagerTest, DeleteAsksFirstAndDropsTheStoredPrinterToo)
{
    run([&] {
        // Writes the sample reports, among them SongList.json, whose row is used below.
        ensureSampleReports(QStringLiteral("REPORTS"));
        // The printers' file has one section per report file and a "Printer" key in it; the
        // manager reads column 4 from this file.
        platform::SettingsManager printers(QStringLiteral("REPORTS/printers.ini"),
                                           platform::StoredPrinters::MaxFileBytes);
        printers.put(QStringLiteral("SongList.json"), QStringLiteral("Printer"), QStringLiteral("Office Laser"));

        QWidget *manager = openManager();
        ASSERT_TRUE(manager);
        QTreeWidgetItem *songs = folder(manager, QStringLiteral("Song List Reports"));
        QTreeWidgetItem *report = songs->child(0);
        EXPECT_EQ(report->text(4), QStringLiteral("Office Laser"));
        select(manager, report);

        m_messages->answerNext(platform::MessageAnswer::No);
        click(manager, "?RTREPORTDELETEBUTTON");
        settle();
        ASSERT_EQ(m_messages->shown().size(), 1);
        EXPECT_EQ(m_messages->shown().first().text, QStringLiteral("Delete the report \"Song List\" (file SongList.json)?"));
        EXPECT_TRUE(QFile::exists(QStringLiteral("REPORTS/SongList.json")));

        click(manager, "?RTREPORTDELETEBUTTON"); // answered Yes
        settle();
        EXPECT_EQ(m_messages->shown().size(), 2);
        EXPECT_FALSE(QFile::exists(QStringLiteral("REPORTS/SongList.json")));
        // Deleting the report also deletes its section, leaving the printers' file with none.
        EXPECT_TRUE(printers.sections().isEmpty());
        EXPECT_EQ(folder(manager, QStringLiteral("Song List Reports"))->childCount(), 0);
        EXPECT_TRUE(closeManager(manager));
    });
}

// A printers' file larger than the program ever makes it is set aside whole, the user is told
// where, and no report shows a stored printer.
TEST_F(ReportManagerTest, APrintersFileLargerThanItsBoundIsSetAsideAndNoPrinterShown)
{
    // Built outside `run` so that, after the run, `setAsideWhole` can compare the set-aside file
    // with these very bytes and find the message telling the user where it went.
    const QByteArray oversized = gig::test::oversizedSettings("[SongList.json]\nPrinter=Office Laser\n",
                                                              platform::StoredPrinters::MaxFileBytes);
    run([&] {
        ensureSampleReports(QStringLiteral("REPORTS"));
        gig::test::writeSettingsFile(QStringLiteral("REPORTS/printers.ini"), oversized);
        QWidget *manager = openManager();
        ASSERT_TRUE(manager);
        // The oversized file names Office Laser for this report, yet the row shows no printer.
        EXPECT_EQ(folder(manager, QStringLiteral("Song List Reports"))->child(0)->text(4), QString());
        EXPECT_TRUE(closeManager(manager));
    });
    EXPECT_TRUE(gig::test::setAsideWhole(QStringLiteral("REPORTS/printers.ini"), oversized, shownTexts()));
}

// A printer's name in the printers' file is at most as long as the printer system allows; a
// longer one (a million characters) names no printer: the report's row shows none.
TEST_F(ReportManagerTest, AStoredPrinterLongerThanAPrintersNameIsNone)
{
    run([&] {
        ensureSampleReports(QStringLiteral("REPORTS"));
        // A name of exactly the longest allowed length is kept and shown whole.
        const QString longest(platform::PrinterSystem::MaxNameLength, u'p');
        platform::SettingsManager printers(QStringLiteral("REPORTS/printers.ini"),
                                           platform::StoredPrinters::MaxFileBytes);
        printers.put(QStringLiteral("SongList.json"), QStringLiteral("Printer"), longest);
        // `reportTypes()[3]` is the Album type: its folder is the fourth in the order checked in
        // the first test.
        printers.put(sampleFileName(reportTypes()[3]), QStringLiteral("Printer"), QString(1'000'000, u'p'));
        QWidget *manager = openManager();
        ASSERT_TRUE(manager);
        EXPECT_EQ(folder(manager, QStringLiteral("Song List Reports"))->child(0)->text(4), longest);
        EXPECT_EQ(folder(manager, QStringLiteral("Album Reports"))->child(0)->text(4), QString());
        EXPECT_TRUE(closeManager(manager));
    });
}

// A printer kept for a report takes effect: the report prints on it with what was kept, with no
// output choice and no print window; with the printer gone, the user is told and chooses again.
TEST_F(ReportManagerTest, AReportPrintsOnThePrinterKeptForIt)
{
    // Printers the report system sees for this test; each print job is recorded in `printers.jobs`
    // instead of reaching a device.
    RecordingPrinters printers({QStringLiteral("Office Laser"), QStringLiteral("Back Room")});
    run([&] {
        // One song, so that the run has a record and prints one page.
        add(Table::Songlist, {{"Son:Title", platform::Value("Angie")}});
        // Preview on, so that the run stops at the preview window and Print there sends the job.
        platform::rbSettings().skipPreview = false;
        QWidget *manager = openManager();
        ASSERT_TRUE(manager);
        select(manager, folder(manager, QStringLiteral("Song List Reports"))->child(0));
        ASSERT_TRUE(popupItem(manager, "Prin&ter"));
        QWidget *window = awaitWindow(QStringLiteral("Printer for Song List"));
        ASSERT_TRUE(window);
        auto *choices = child<QComboBox>(window, "?PRINTER");
        QStringList offered;
        for (int i = 0; i < choices->count(); ++i)
            offered << choices->itemText(i);
        // The offered list equals the printers' names exactly, with no PDF entry.
        EXPECT_EQ(offered, printers.printerNames()); // a PDF file is no printer to keep
        // Index 1 is "Back Room", the second name given to `RecordingPrinters`.
        choices->setCurrentIndex(1);
        child<QSpinBox>(window, "?COPIES")->setValue(2);
        child<QRadioButton>(window, "?LANDSCAPE")->setChecked(true);
        click(window, "?OK");
        ASSERT_TRUE(awaitClosed(QStringLiteral("Printer for Song List")));
        settle();
        // The new printer shows in the row's Printer column as soon as the window closes.
        EXPECT_EQ(tree(manager)->currentItem()->text(4), QStringLiteral("Back Room"));

        // Enter on a report row runs it; with a kept printer, the run goes straight to the preview
        // without asking for an output.
        QTest::keyClick(tree(manager), Qt::Key_Return);
        QWidget *preview = awaitWindow(QStringLiteral("Song List"));
        ASSERT_TRUE(preview);
        EXPECT_FALSE(shownWindow(QStringLiteral("Select an Output")));
        click(preview, "?PRINT");
        // Two threads left means the report's thread has ended and the job is complete.
        ASSERT_TRUE(yieldUntil([] { return threads().threads().size() == 2; }));
        EXPECT_FALSE(shownWindow(QStringLiteral("Print")));
        ASSERT_EQ(printers.jobs.size(), 1u);
        EXPECT_EQ(printers.jobs[0].printer, QStringLiteral("Back Room"));
        EXPECT_EQ(printers.jobs[0].copies, 2);
        EXPECT_EQ(printers.jobs[0].orientation, QPageLayout::Landscape);
        // One page printed, page index 0.
        EXPECT_EQ(printers.jobs[0].pages, std::vector<int>{0});

        // "Back Room" is no longer installed, so the next run cannot use the kept printer.
        printers.names = {QStringLiteral("Office Laser")};
        QTest::keyClick(tree(manager), Qt::Key_Return);
        preview = awaitWindow(QStringLiteral("Song List"));
        ASSERT_TRUE(preview);
        click(preview, "?PRINT");
        window = awaitWindow(QStringLiteral("Print"));
        ASSERT_TRUE(window);
        // The missing printer is named in the message, and the Print window lets the user choose
        // again; cancelling it sends no second job.
        EXPECT_TRUE(m_messages->shown().last().text.contains(QLatin1String("\"Back Room\", is not installed")));
        click(window, "?CANCEL");
        ASSERT_TRUE(yieldUntil([] { return threads().threads().size() == 2; }));
        EXPECT_EQ(printers.jobs.size(), 1u);
        EXPECT_TRUE(closeManager(manager));
    });
}

TEST_F(ReportManagerTest, KeepingAPrinterWithNoneInstalledSaysSo)
{
    // No printer installed at all.
    RecordingPrinters printers({});
    run([&] {
        QWidget *manager = openManager();
        ASSERT_TRUE(manager);
        select(manager, folder(manager, QStringLiteral("Song List Reports"))->child(0));
        ASSERT_TRUE(popupItem(manager, "Prin&ter"));
        settle();
        EXPECT_FALSE(shownWindow(QStringLiteral("Printer for Song List")));
        ASSERT_EQ(m_messages->shown().size(), 1);
        EXPECT_TRUE(m_messages->shown().first().text.startsWith(QLatin1String("No printer is installed")));
        // Nothing was kept, so the printers' file was never created.
        EXPECT_FALSE(QFile::exists(QStringLiteral("REPORTS/printers.ini")));
        EXPECT_TRUE(closeManager(manager));
    });
}

// Report files made to take the program's memory or time: a picture of a thousand billion
// characters, a text control of five million, a title of ten megabytes, an image that is a named
// pipe. Each is refused with its reason, or shows nothing in place of the pipe, and the manager
// goes on answering throughout.
TEST_F(ReportManagerTest, CraftedFilesAreRefusedWithAMessageWhileEveryWindowStaysAlive)
{
    run([&] {
        add(Table::Songlist, {{"Son:Title", platform::Value("Angie")}});
        ensureSampleReports(QStringLiteral("REPORTS"));
        // Each crafted file starts from the song-list sample, takes a new name and one change, and
        // is written with the bytes of `toJson`. A failed open ends only the lambda.
        const auto craft = [](const char *file, const QString &name, const std::function<void(platform::ReportStructure &)> &change) {
            platform::ReportStructure report = sampleReport(*findReportType(u"SongListRpt"));
            report.name = name;
            change(report);
            QFile out(QStringLiteral("REPORTS/") + QLatin1String(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(platform::ReportFile::toJson(report));
        };
        craft("Picture.json", QStringLiteral("Wide picture"),
              [](platform::ReportStructure &r) { r.detail.controls[0].picture = QStringLiteral("@n999999999999.99999"); });
        craft("Text.json", QStringLiteral("Long text"),
              [](platform::ReportStructure &r) { r.pageHeader.controls[0].text = QString(5'000'000, u'x'); });
        // A ten-megabyte name makes the file too large to be a report, like the
        // five-million-character text above.
        craft("Title.json", QString(10 * 1024 * 1024, u't'), [](platform::ReportStructure &) {});
        craft("Image.json", QStringLiteral("Piped image"), [](platform::ReportStructure &r) {
            platform::ReportControl image = r.pageHeader.controls[0];
            image.kind = platform::ReportControlKind::Image;
            image.text = QStringLiteral("pipe.png");
            r.pageHeader.controls.push_back(image);
        });
        // Needs the `mkfifo` command. A named pipe with no writer blocks a reader that opens it,
        // so the image control names something that never yields data.
        ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {QStringLiteral("pipe.png")}), 0);

        QWidget *manager = openManager();
        ASSERT_TRUE(manager);
        tree(manager)->expandAll();
        // Finds a row by its file name in column 1; null when the folder or the file is missing.
        const auto row = [&](const QString &folderText, const QString &file) -> QTreeWidgetItem * {
            QTreeWidgetItem *parent = folder(manager, folderText);
            for (int i = 0; parent && i < parent->childCount(); ++i) {
                if (parent->child(i)->text(1) == file)
                    return parent->child(i);
            }
            return nullptr;
        };
        const auto runRow = [&](QTreeWidgetItem *item) {
            select(manager, item);
            QTest::keyClick(tree(manager), Qt::Key_Return);
        };
        // Both oversized files are listed under "Other Files" with the reason in their name, and
        // running one adds exactly one message.
        for (const char *file : {"Text.json", "Title.json"}) {
            SCOPED_TRACE(file);
            QTreeWidgetItem *item = row(QStringLiteral("Other Files"), QLatin1String(file));
            ASSERT_TRUE(item);
            EXPECT_EQ(item->text(0), QLatin1String(file) + QStringLiteral(" (the file is too large to be a report)"));
            const int before = int(m_messages->shown().size());
            runRow(item);
            ASSERT_TRUE(yieldUntil([&] { return int(m_messages->shown().size()) == before + 1; }));
            EXPECT_TRUE(m_messages->shown().last().text.contains(QLatin1String("too large to be a report")));
        }

        // The picture file reads as a report and is listed in its folder; its fault is found only
        // when it runs.
        QTreeWidgetItem *picture = row(QStringLiteral("Song List Reports"), QStringLiteral("Picture.json"));
        ASSERT_TRUE(picture);
        const int before = int(m_messages->shown().size());
        runRow(picture);
        QWidget *choice = awaitWindow(QStringLiteral("Select an Output"));
        ASSERT_TRUE(choice);
        click(choice, "?BOK");
        // Waits for both the report's thread to end and its one message to appear.
        ASSERT_TRUE(yieldUntil([&] { return threads().threads().size() == 2 && int(m_messages->shown().size()) == before + 1; }));
        EXPECT_EQ(m_messages->shown().last().text,
                  QStringLiteral("REPORTS\\Picture.json\n\ndetail.controls[0].picture: a picture at most 255 characters wide expected"));

        // The image run opens its preview, titled with the report's name, with the pipe's image
        // left empty and no new message.
        runRow(row(QStringLiteral("Song List Reports"), QStringLiteral("Image.json")));
        choice = awaitWindow(QStringLiteral("Select an Output"));
        ASSERT_TRUE(choice);
        click(choice, "?BOK"); // Print, with its preview
        QWidget *preview = awaitWindow(QStringLiteral("Piped image"));
        ASSERT_TRUE(preview);
        click(preview, "?CLOSE");
        ASSERT_TRUE(yieldUntil([] { return threads().threads().size() == 2; }));
        EXPECT_EQ(int(m_messages->shown().size()), before + 1);
        EXPECT_TRUE(closeManager(manager));
    });
}

// After a design was asked for, the window's next activation shows the file the designer saved,
// selected; a design that added no file leaves the row selected before.
TEST_F(ReportManagerTest, ActivationAfterADesignSelectsTheNewestFile)
{
    run([&] {
        QWidget *manager = openManager();
        ASSERT_TRUE(manager);
        QTreeWidgetItem *songs = folder(manager, QStringLiteral("Song List Reports"));
        select(manager, songs);
        // Insert on the Song List folder opens the designer for a new report of that type.
        click(manager, "?RTREPORTINSERTBUTTON");
        QWidget *designer = awaitWindow(QStringLiteral("Report Designer - New report"));
        ASSERT_TRUE(designer);
        designer->close();
        ASSERT_TRUE(awaitClosed(QStringLiteral("Report Designer - New report")));
        // Stands in for a save by the designer: the file appears while the manager is inactive.
        saveReport(QStringLiteral("Favourites.json"), QStringLiteral("SongListRpt"), QStringLiteral("Favourites"));
        // The manager rescans on activation, so the test sends the event that its return to the
        // front would bring.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(manager, &activate);
        settle();
        QTreeWidgetItem *current = tree(manager)->currentItem();
        ASSERT_TRUE(current);
        EXPECT_EQ(current->text(1), QStringLiteral("Favourites.json"));
        EXPECT_TRUE(current->parent()->isExpanded());
        EXPECT_EQ(current->parent()->text(0), QStringLiteral("Song List Reports"));

        // Change on it, with nothing added: the same row stays selected.
        click(manager, "?RTREPORTCHANGEBUTTON");
        designer = awaitWindow(QStringLiteral("Report Designer - Favourites"));
        ASSERT_TRUE(designer);
        designer->close();
        ASSERT_TRUE(awaitClosed(QStringLiteral("Report Designer - Favourites")));
        QApplication::sendEvent(manager, &activate);
        settle();
        EXPECT_EQ(tree(manager)->currentItem()->text(1), QStringLiteral("Favourites.json"));
        EXPECT_TRUE(closeManager(manager));
    });
}

} // namespace
} // namespace gig::system::test
