#include "app/main_frame.h"
#include "app/run_program.h"

#include "platform/core/date.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_file.h"
#include "platform/report/rb_settings.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/logical_thread.h"
#include "platform/threads/thread_manager.h"
#include "reports/report_procedures.h"
#include "reports/report_prompts.h"
#include "reports/sample_reports.h"
#include "oversized_settings.h"
#include "pipe_watch.h"
#include "window_test_helpers.h"
#include "yield_until.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>

#include <sys/stat.h>

using gig::platform::ThreadManager;
using gig::system::MainFrame;
namespace platform = gig::platform;

namespace {

ThreadManager &threads()
{
    return ThreadManager::instance();
}

using gig::test::settle;
using gig::test::yieldUntil;

template <typename W>
QList<W *> visible()
{
    QList<W *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *widget = qobject_cast<W *>(w); widget && widget->isVisible())
            found << widget;
    }
    return found;
}

void choose(MainFrame &frame, const char *control)
{
    auto *item = frame.findChild<QAction *>(QString::fromLatin1(control));
    ASSERT_TRUE(item) << control;
    item->trigger();
}

const platform::LogicalThread *threadNamed(const QString &name)
{
    for (const platform::LogicalThread *thread : threads().threads()) {
        if (thread->name() == name)
            return thread;
    }
    return nullptr;
}

// Runs the program's main routine as the main thread, while `drive` works the frame from a
// thread of its own; `drive` ends the program. One still running once `drive` is done (a step
// failed and left a window or a question open, or the program no longer ends as it should) is
// ended from outside, as a test failure, instead of being waited for.
void driveProgram(const std::function<void(MainFrame &)> &drive)
{
    threads().runMainThread([&] {
        threads().start(
            [&] {
                const auto ended = [] { return visible<MainFrame>().isEmpty(); };
                if (yieldUntil([&] { return !ended(); }))
                    drive(*visible<MainFrame>().first());
                else
                    ADD_FAILURE() << "the frame did not open";
                if (::testing::Test::HasFatalFailure() || !yieldUntil(ended)) {
                    ADD_FAILURE() << "the program was still running when the test was done with it: ended from outside";
                    QCoreApplication::exit(1);
                }
            },
            QStringLiteral("driver"), 25000);
        gig::system::RunProgram();
    });
}

// As driveProgram(), the frame closed through its Exit item once `drive` is done.
void withFrame(const std::function<void(MainFrame &)> &drive)
{
    driveProgram([&](MainFrame &frame) {
        drive(frame);
        if (!::testing::Test::HasFatalFailure())
            choose(frame, "?EXIT");
    });
}

} // namespace

TEST(MainFrame, StatusBarDayAndDate)
{
    const struct {
        int year, month, day;
        const char *text;
    } cases[] = {
        {2026, 12, 13, "Sunday, December 13, 2026"},
        {2026, 12, 16, "Wednesday, December 16, 2026"},
        {1801, 1, 1, "Thursday, January 1, 1801"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MainFrame::dayAndDateText(platform::dateSerial(c.year, c.month, c.day)), QString::fromLatin1(c.text));
    EXPECT_EQ(MainFrame::timeText(platform::clockValue(15, 5, 30)), QStringLiteral("3:05PM"));
}

TEST(MainFrame, OpensWithItsClockAndSavesItsPlaceOnExit)
{
    withFrame([](MainFrame &frame) {
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Gigdates v12.02"));
        EXPECT_EQ(frame.findChild<QLabel *>(QStringLiteral("StatusDate"))->text(),
                  MainFrame::dayAndDateText(platform::today()));
        EXPECT_FALSE(frame.findChild<QLabel *>(QStringLiteral("StatusTime"))->text().isEmpty());
        frame.setGeometry(30, 40, 640, 480);
    });
    platform::SettingsManager ini(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes);
    EXPECT_EQ(ini.get(QStringLiteral("Main"), QStringLiteral("Maximize")), QStringLiteral("No"));
    EXPECT_EQ(ini.getInt(QStringLiteral("Main"), QStringLiteral("Width"), 0), 640);
    EXPECT_EQ(ini.getInt(QStringLiteral("Main"), QStringLiteral("Height"), 0), 480);
}

TEST(MainFrame, PlaceRestoredOffTheDesktopComesBackOntoIt)
{
    platform::SettingsManager ini(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes);
    ini.put(QStringLiteral("Main"), QStringLiteral("Maximize"), QStringLiteral("No"));
    ini.putInt(QStringLiteral("Main"), QStringLiteral("XPos"), -3000);
    ini.putInt(QStringLiteral("Main"), QStringLiteral("YPos"), 50);
    ini.putInt(QStringLiteral("Main"), QStringLiteral("Width"), 600);
    ini.putInt(QStringLiteral("Main"), QStringLiteral("Height"), 400);
    withFrame([](MainFrame &frame) {
        EXPECT_EQ(frame.size(), QSize(600, 400));
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(frame.frameGeometry()));
    });
}

TEST(MainFrame, ProcessingPcTwiceShowsTwoIndependentBoxesWhileTheFrameStaysUsable)
{
    withFrame([](MainFrame &frame) {
        choose(frame, "?PROCESSPC");
        choose(frame, "?PROCESSPC");
        ASSERT_TRUE(yieldUntil([] { return visible<QMessageBox>().size() == 2; }));
        QList<int> owners;
        for (QMessageBox *box : visible<QMessageBox>()) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Procedure not defined"));
            EXPECT_EQ(box->text(), QStringLiteral("The Procedure PCCho has not been defined."));
            const platform::LogicalThread *owner = threads().ownerOf(box);
            ASSERT_TRUE(owner);
            EXPECT_EQ(owner->name(), QStringLiteral("PCCho"));
            EXPECT_EQ(owner->stackSize(), 25000u);
            owners << owner->number();
        }
        EXPECT_NE(owners[0], owners[1]);
        EXPECT_FALSE(threads().isBlocked(&frame));

        for (QMessageBox *box : visible<QMessageBox>())
            box->button(QMessageBox::Ok)->click();
        EXPECT_TRUE(yieldUntil([] { return !threadNamed(QStringLiteral("PCCho")); }));
    });
}

// A settings file larger than the program ever makes it is set aside whole as the program
// starts, the user is told where, and the frame opens at its default place.
TEST(MainFrame, ASettingsFileLargerThanItsBoundIsSetAsideAtStart)
{
    const QByteArray oversized = gig::test::oversizedSettings(
        "[Main]\nMaximize=No\nXPos=10\nYPos=10\nWidth=600\nHeight=400\n", platform::AppSettingsMaxBytes);
    gig::test::writeSettingsFile(QStringLiteral("Gigdates.INI"), oversized);
    QStringList told;
    withFrame([&](MainFrame &frame) {
        ASSERT_TRUE(yieldUntil([] { return visible<QMessageBox>().size() == 1; })) << "no message about the settings";
        QMessageBox *box = visible<QMessageBox>().first();
        told << box->text();
        box->button(QMessageBox::Ok)->click();
        EXPECT_TRUE(yieldUntil([] { return visible<QMessageBox>().isEmpty(); }));
        EXPECT_NE(frame.size(), QSize(600, 400));
    });
    EXPECT_TRUE(gig::test::setAsideWhole(QStringLiteral("Gigdates.INI"), oversized, told));
}

// What stands under a settings file's name and is no plain file (a named pipe that no program
// writes to, a folder) is never waited on where the program reads that file: at start, for the
// mass update's stored sets, for the report manager's stored printers and for a report's prompt.
// The user is told that it was set aside and where, and the program goes on with the defaults.
TEST(MainFrame, ASettingsFileThatIsNoPlainFileIsSetAsideWhereverItIsRead)
{
    const auto shown = [](const QString &name) {
        const QWidgetList all = QApplication::allWidgets();
        return std::any_of(all.begin(), all.end(), [&](const QWidget *w) {
            return w->isVisible() && (w->objectName() == name || w->windowTitle() == name);
        });
    };
    const struct {
        const char *file;
        std::function<void(MainFrame &)> read; // what makes the program read it, once the frame is open
        const char *window;                    // what opens once it is read
    } places[] = {
        {"Gigdates.INI", [](MainFrame &) {}, "Gigdates v12.02"},
        {"massupdate.ini",
         [](MainFrame &frame) {
             choose(frame, "?BROWSESONGLIST");
             auto *area = frame.findChild<QMdiArea *>();
             ASSERT_TRUE(yieldUntil([&] { return area->subWindowList().size() == 1; }));
             auto *update = area->subWindowList().first()->findChild<QPushButton *>(QStringLiteral("?MASSUPDATE"));
             ASSERT_TRUE(update);
             update->click();
         },
         "P1$MUWINDOW"},
        {"REPORTS/printers.ini", [](MainFrame &frame) { choose(frame, "?REPORTMANAGER"); }, "Report manager"},
        {"invntory.ini",
         [](MainFrame &) {
             threads().start([] { gig::system::InputDate(QStringLiteral("From date")); }, QStringLiteral("Report"), 25000);
         },
         "Input Date"},
    };
    const struct {
        const char *what;
        mode_t type;
        std::function<bool(const QString &)> make;
    } kinds[] = {
        {"named pipe", S_IFIFO, [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"folder", S_IFDIR, [](const QString &path) { return QDir().mkdir(path); }},
    };
    const auto typeOf = [](const QString &path) {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? mode_t(status.st_mode & S_IFMT) : mode_t(0);
    };
    const QString home = QDir::currentPath();
    int run = 0;
    for (const auto &kind : kinds) {
        for (const auto &place : places) {
            SCOPED_TRACE(std::string(kind.what) + " as " + place.file);
            // A data folder of its own, whose report folder holds a report (the report manager
            // looks its printer up).
            const QString folder = QStringLiteral("%1/%2").arg(home).arg(++run);
            ASSERT_TRUE(QDir().mkpath(folder));
            QDir::setCurrent(folder);
            gig::system::ensureSampleReports(QStringLiteral("REPORTS"));
            const QString file = QString::fromLatin1(place.file);
            ASSERT_TRUE(kind.make(file));
            const QString window = QString::fromLatin1(place.window);
            QStringList told;
            bool wentOn = false;
            {
                // Shorter than the test's own waits: a program that waits on the pipe is let go in
                // time for them to see it go on.
                const gig::test::PipeWatch watch(file, std::chrono::seconds(10));
                driveProgram([&](MainFrame &frame) {
                    place.read(frame);
                    const auto message = [] { return !visible<QMessageBox>().isEmpty(); };
                    if (yieldUntil([&] { return message() || shown(window); }) && !message())
                        settle(); // a message about the file comes before the program is idle
                    if (message()) {
                        QMessageBox *box = visible<QMessageBox>().first();
                        told << box->text();
                        box->button(QMessageBox::Ok)->click();
                    }
                    wentOn = yieldUntil([&] { return shown(window); });
                    ::raise(SIGTERM);
                });
                EXPECT_FALSE(watch.readerWaited()) << "the program waited on the named pipe";
            }
            EXPECT_TRUE(wentOn) << "no " << place.window;
            const QString from = QDir::toNativeSeparators(QDir::current().absoluteFilePath(file));
            const QString aside = from + QStringLiteral(".notafile");
            EXPECT_EQ(typeOf(aside), kind.type) << "not set aside as " << aside.toStdString();
            EXPECT_TRUE(told.size() == 1 && told[0].contains(from + u' ') && told[0].contains(aside))
                << "no message naming " << from.toStdString() << " and where it went: "
                << told.join(QStringLiteral(" / ")).toStdString();
            QDir::setCurrent(home);
        }
    }
}

// A window that Exit closes tells its user when its place cannot be saved, the settings file
// not written (its lock file a folder) or replaced by a named pipe meanwhile, and the program
// ends once they have read it. The frame, failing for the same reason, says it no second time.
TEST(MainFrame, ExitLetsTheUserReadWhatAClosingWindowSaysAboutItsSettings)
{
    const QString file = QStringLiteral("Gigdates.INI");
    const struct {
        const char *what;
        std::function<bool()> make;
        const char *title;
    } cases[] = {
        {"its lock file a folder",
         [&] {
             QFile::remove(file + ".lock");
             return QDir().mkdir(file + ".lock");
         },
         "Settings Not Saved"},
        {"a named pipe",
         [&] {
             QFile::remove(file);
             return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0;
         },
         "Settings Set Aside"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList titles;
        driveProgram([&](MainFrame &frame) {
            auto *area = frame.findChild<QMdiArea *>();
            choose(frame, "?BROWSEGIGDATES");
            ASSERT_TRUE(yieldUntil([&] { return area->subWindowList().size() == 1; }));
            ASSERT_TRUE(c.make());
            choose(frame, "?EXIT");
            ASSERT_TRUE(yieldUntil([] { return visible<QMessageBox>().size() == 1; })) << "no message";
            const QPointer<QMessageBox> box = visible<QMessageBox>().first();
            // It waits for its user, however long they take; two seconds stand for that here.
            ASSERT_FALSE(yieldUntil([&] { return !box || !box->isVisible(); }, std::chrono::seconds(2)))
                << "the message was closed unread";
            titles << box->windowTitle();
            EXPECT_TRUE(frame.isVisible());
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(titles, QStringList{QString::fromLatin1(c.title)});
        EXPECT_TRUE(threads().threads().empty());
        QDir().rmdir(file + ".lock");
    }
}

// Program Help whose address cannot be opened (here a folder that is not there, as the default
// one is where no help was installed) tells the user the address and the setting that gives it.
TEST(MainFrame, ProgramHelpThatCannotBeOpenedSaysTheAddressAndItsSetting)
{
    const QString base = QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("nowhere"))).toString();
    platform::SettingsManager(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes)
        .put(QStringLiteral("Help"), QStringLiteral("BaseAddress"), base);
    withFrame([&](MainFrame &frame) {
        choose(frame, "?PROGRAMHELP");
        ASSERT_TRUE(yieldUntil([] { return visible<QMessageBox>().size() == 1; })) << "no message about the help";
        QMessageBox *box = visible<QMessageBox>().first();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Help Not Opened"));
        EXPECT_EQ(box->text(), QStringLiteral("The help at %1/documents/gigdatehelp/ could not be opened.\n"
                                              "Its address is set by [Help] BaseAddress in Gigdates.INI.")
                                   .arg(base));
        box->button(QMessageBox::Ok)->click();
        EXPECT_TRUE(yieldUntil([] { return visible<QMessageBox>().isEmpty(); }));
    });
}

TEST(MainFrame, MenuItemsStartTheirProceduresWithTheirStacks)
{
    const struct {
        const char *control;
        const char *procedure;
        unsigned stack;
    } cases[] = {
        {"?BROWSEVENUE", "BrowseVenue", 50000},
        {"?BROWSESTATUSCHO", "BrowseStatusCho", 50000},
        {"?SONGSTATUSCHO", "BrowseSongStatCho", 25000},
        {"?CHANGED:2", "BrowseChangedSongs", 25000},
        {"?ALBUMS", "BrowseAlbums", 25000},
        {"?COPYRIGHTS", "BrowseCopyrights", 25000},
        {"?CUSTOMSONG", "BrowseCustomSongs", 25000},
        {"?CUSSALES", "Sales", 25000},
        {"?REPORTMANAGER", "ReportManager", 25000},
    };
    withFrame([&](MainFrame &frame) {
        auto *area = frame.findChild<QMdiArea *>();
        for (const auto &c : cases) {
            const QString name = QString::fromLatin1(c.procedure);
            choose(frame, c.control);
            // A built procedure opens its window in the frame; one not built yet shows a box.
            ASSERT_TRUE(yieldUntil([&] { return visible<QMessageBox>().size() + area->subWindowList().size() == 1; }))
                << c.control;
            const platform::LogicalThread *started = threadNamed(name);
            ASSERT_TRUE(started) << c.control;
            EXPECT_EQ(started->stackSize(), c.stack) << c.control;
            if (area->subWindowList().isEmpty())
                visible<QMessageBox>().first()->button(QMessageBox::Ok)->click();
            else
                area->subWindowList().first()->close();
            ASSERT_TRUE(yieldUntil([&] { return !threadNamed(name); })) << c.control;
        }
    });
}

TEST(MainFrame, EditItemsWorkOnTheFocusedControl)
{
    withFrame([](MainFrame &frame) {
        QLineEdit entry;
        entry.setText(QStringLiteral("Tallow Creek"));
        entry.show();
        QApplication::setActiveWindow(&entry);
        entry.setFocus();
        ASSERT_TRUE(yieldUntil([&] { return QApplication::focusWidget() == &entry; }));

        entry.selectAll();
        choose(frame, "?COPY");
        ASSERT_TRUE(yieldUntil([] { return QGuiApplication::clipboard()->text() == QStringLiteral("Tallow Creek"); }));
        entry.setSelection(0, 7);
        choose(frame, "?CUT");
        ASSERT_TRUE(yieldUntil([&] { return entry.text() == QStringLiteral("Creek"); }));
        entry.setCursorPosition(5);
        choose(frame, "?PASTE");
        EXPECT_TRUE(yieldUntil([&] { return entry.text() == QStringLiteral("CreekTallow "); }));
    });
}

TEST(MainFrame, ExitWhileAnotherThreadWaitsOnItsBoxEndsTheProgramCleanly)
{
    withFrame([](MainFrame &frame) {
        choose(frame, "?PROCESSPC");
        ASSERT_TRUE(yieldUntil([] { return visible<QMessageBox>().size() == 1; }));
    });
    EXPECT_TRUE(visible<QMessageBox>().isEmpty());
    EXPECT_TRUE(threads().threads().empty());
    EXPECT_EQ(platform::SettingsManager(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes)
                  .get(QStringLiteral("Main"), QStringLiteral("Maximize")),
              QStringLiteral("No"));
}

TEST(MainFrame, EngagementsBrowseOpensInsideTheFrameOnItsOwnThread)
{
    withFrame([](MainFrame &frame) {
        auto *area = frame.findChild<QMdiArea *>();
        choose(frame, "?BROWSEGIGDATES");
        ASSERT_TRUE(yieldUntil([&] { return area->subWindowList().size() == 1; }));
        const platform::LogicalThread *browse = threadNamed(QStringLiteral("Browsegigdates"));
        ASSERT_TRUE(browse);
        EXPECT_EQ(browse->stackSize(), 50000u);
        area->subWindowList().first()->close();
        EXPECT_TRUE(yieldUntil([] { return !threadNamed(QStringLiteral("Browsegigdates")); }));
    });
}

// Exit asks every window that holds unsaved work before the program ends, and closes the others
// as their users would: a form with changes asks first and, told No, keeps the program open; the
// frame's close box asks the same.
TEST(MainFrame, ExitClosesEveryWindowAndAFormWithChangesAsksFirst)
{
    bool keptOpen = false;
    bool askedAgain = false;
    driveProgram([&](MainFrame &frame) {
        auto *area = frame.findChild<QMdiArea *>();
        choose(frame, "?BROWSEGIGDATES");
        ASSERT_TRUE(yieldUntil([&] { return area->subWindowList().size() == 1; }));
        choose(frame, "?PROCESSPC"); // only a message: its box is a window of its own
        choose(frame, "?BROWSEGIGDATES");
        ASSERT_TRUE(yieldUntil([&] { return area->subWindowList().size() == 2 && visible<QMessageBox>().size() == 1; }));

        QMdiSubWindow *withForm = area->subWindowList().first();
        withForm->findChild<QPushButton *>(QStringLiteral("?INSERT:3"))->click();
        ASSERT_TRUE(yieldUntil([&] { return threads().isBlocked(withForm); }));
        settle();
        QLineEdit *date = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->findChild<QPushButton *>(QStringLiteral("?CANCEL")))
                date = w->findChild<QLineEdit *>(QStringLiteral("?GIG:DATE"));
        }
        ASSERT_TRUE(date);
        date->setText(QStringLiteral("1/2/2026"));

        choose(frame, "?EXIT");
        ASSERT_TRUE(yieldUntil([] { return gig::test::shownWindow(QStringLiteral("Changes will be lost!")) != nullptr; }));
        auto *question = qobject_cast<QMessageBox *>(gig::test::shownWindow(QStringLiteral("Changes will be lost!")));
        ASSERT_TRUE(question);
        question->button(QMessageBox::No)->click();
        settle();
        keptOpen = frame.isVisible() && date->isVisible() && area->subWindowList() == QList<QMdiSubWindow *>{withForm}
            && visible<QMessageBox>().isEmpty();

        frame.close();
        askedAgain = yieldUntil([] { return gig::test::shownWindow(QStringLiteral("Changes will be lost!")) != nullptr; });
        ASSERT_TRUE(askedAgain);
        qobject_cast<QMessageBox *>(gig::test::shownWindow(QStringLiteral("Changes will be lost!")))
            ->button(QMessageBox::Yes)
            ->click();
    });
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(askedAgain);
    EXPECT_TRUE(threads().threads().empty());
    platform::SettingsManager ini(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes);
    EXPECT_EQ(ini.get(QStringLiteral("Browsegigdates"), QStringLiteral("Maximize")), QStringLiteral("No"))
        << "each browse saved its place when it closed";
}

// The report designer stands outside the frame. With a changed report, Exit asks first: Cancel
// keeps the program and the designer open, No ends them with the report file as it was saved.
// A termination signal ends the program without asking and without writing the report.
TEST(MainFrame, AChangedReportInTheDesignerIsAskedForByExitAndKeptAsSavedOnASignal)
{
    for (const bool signal : {false, true}) {
        SCOPED_TRACE(signal ? "signal" : "exit");
        QDir().mkpath(QStringLiteral("REPORTS"));
        platform::ReportStructure original;
        original.type = QStringLiteral("SongListRpt");
        original.name = QStringLiteral("Ballads");
        const QString file = QStringLiteral("REPORTS/ballads.json");
        ASSERT_TRUE(platform::ReportFile::save(file, original, nullptr));
        std::optional<bool> saved;
        bool keptOpen = false;
        driveProgram([&](MainFrame &frame) {
            threads().start(
                [&] {
                    platform::ReportStructure report = original;
                    QString name = file;
                    saved = platform::ReportDesigner::edit(&report, &name, QStringLiteral("REPORTS"), QString());
                },
                QStringLiteral("SongListRpt"), 50000);
            ASSERT_TRUE(yieldUntil([] { return !visible<platform::ReportDesigner>().isEmpty(); }));
            platform::ReportDesigner *designer = visible<platform::ReportDesigner>().first();
            designer->addControl(platform::ReportControlKind::Text);
            settle();
            ASSERT_TRUE(designer->isModified());
            if (signal) {
                ::raise(SIGTERM);
                return;
            }
            choose(frame, "?EXIT");
            ASSERT_TRUE(yieldUntil([] { return visible<QMessageBox>().size() == 1; }));
            EXPECT_TRUE(visible<QMessageBox>().first()->text().contains(QLatin1String("Ballads")));
            visible<QMessageBox>().first()->button(QMessageBox::Cancel)->click();
            settle();
            keptOpen = frame.isVisible() && designer->isVisible() && designer->isModified();
            choose(frame, "?EXIT");
            ASSERT_TRUE(yieldUntil([] { return visible<QMessageBox>().size() == 1; }));
            visible<QMessageBox>().first()->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(keptOpen, !signal);
        EXPECT_EQ(saved, std::optional<bool>(false)) << "the designer closed on its own, saving nothing";
        platform::ReportStructure kept;
        ASSERT_TRUE(platform::ReportFile::load(file, &kept, nullptr));
        EXPECT_EQ(kept, original);
        EXPECT_TRUE(threads().threads().empty());
    }
}

TEST(MainFrame, EndingTheSessionWhileAChildWaitsInAWindowOfItsOwnEndsTheProgramCleanly)
{
    bool signalled = false;
    driveProgram([&](MainFrame &frame) {
        auto *area = frame.findChild<QMdiArea *>();
        choose(frame, "?BROWSEGIGDATES");
        ASSERT_TRUE(yieldUntil([&] { return area->subWindowList().size() == 1; }));
        // The saved-filter list: a window of the browse's thread, held while it waits.
        QWidget *list = area->subWindowList().first()->findChild<QWidget *>(QStringLiteral("?BROWSE:1"));
        ASSERT_TRUE(list);
        QTest::keyClick(list, Qt::Key_L, Qt::ControlModifier);
        ASSERT_TRUE(yieldUntil([] { return visible<QDialog>().size() == 1; }));
        signalled = ::raise(SIGTERM) == 0;
    });
    EXPECT_TRUE(signalled);
    EXPECT_TRUE(threads().threads().empty());
    // The list is closed as its user would close it, and the browse then closes by itself,
    // saving its place, rather than being cancelled when the frame stops waiting for it.
    EXPECT_FALSE(platform::SettingsManager(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes)
                     .get(QStringLiteral("Browsegigdates"), QStringLiteral("Maximize"))
                     .isEmpty());
}

// A termination signal reaches a window that waits above its browse on the browse's thread (the
// mass update window, which takes no alert of its own): it closes with the session, then the
// browse does, each as it closes by itself (saving its place), so the frame need not wait for
// them and cancel their thread.
TEST(MainFrame, ASignalClosesAWindowWaitingAboveABrowseAndTheBrowseByThemselves)
{
    driveProgram([&](MainFrame &frame) {
        auto *area = frame.findChild<QMdiArea *>();
        choose(frame, "?BROWSESONGLIST");
        ASSERT_TRUE(yieldUntil([&] { return area->subWindowList().size() == 1; }));
        auto *update = area->subWindowList().first()->findChild<QPushButton *>(QStringLiteral("?MASSUPDATE"));
        ASSERT_TRUE(update);
        update->click();
        ASSERT_TRUE(yieldUntil([] {
            const QWidgetList all = QApplication::allWidgets();
            return std::any_of(all.begin(), all.end(), [](const QWidget *w) {
                return w->objectName() == QLatin1String("P1$MUWINDOW") && w->isVisible();
            });
        }));
        ::raise(SIGTERM);
    });
    EXPECT_TRUE(threads().threads().empty());
    platform::SettingsManager ini(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes);
    for (const char *section : {"MassUpdateWindow", "BrowseSongList"}) {
        EXPECT_FALSE(ini.get(QString::fromLatin1(section), QStringLiteral("Maximize")).isEmpty())
            << section << " closed by itself";
    }
}

// A termination signal closes a dialog that a thread waits on, also on a thread with no window
// that asks for the session's end (a report run's output choice): it is closed as its user would
// close it, at once, rather than left open until the frame stops waiting.
TEST(MainFrame, ASignalClosesTheDialogsThreadsWaitOn)
{
    bool closedAtOnce = false;
    const bool savedDevMode = platform::rbSettings().useSavedDevMode;
    platform::rbSettings().useSavedDevMode = false; // the run asks for its output
    driveProgram([&](MainFrame &) {
        threads().start([] { gig::system::SongListRpt(); }, QStringLiteral("SongListRpt"), 25000);
        const auto choice = [] {
            const QWidgetList all = QApplication::allWidgets();
            return std::any_of(all.begin(), all.end(), [](const QWidget *w) {
                return w->objectName() == QLatin1String("PluginChoiceWindow") && w->isVisible();
            });
        };
        const bool shown = yieldUntil(choice);
        ::raise(SIGTERM);
        ASSERT_TRUE(shown);
        // The frame ends the program once no window is left; this thread is cancelled then.
        closedAtOnce = yieldUntil([&] { return !choice(); });
    });
    platform::rbSettings().useSavedDevMode = savedDevMode;
    EXPECT_TRUE(closedAtOnce);
    EXPECT_TRUE(threads().threads().empty());
}

// Tile and Cascade arrange the child windows inside the frame, whatever their sizes, and the
// Window menu lists them: choosing one brings it forward.
TEST(MainFrame, ArrangingChildWindowsKeepsTheFrameItsSizeAndTheWindowMenuListsThem)
{
    withFrame([](MainFrame &frame) {
        frame.showNormal();
        frame.resize(700, 500);
        ASSERT_TRUE(yieldUntil([&] { return frame.size() == QSize(700, 500); }));
        for (const char *item : {"?BROWSEGIGDATES", "?BROWSESONGLIST", "?ALBUMS", "?COPYRIGHTS", "?CUSTOMSONG"})
            choose(frame, item);
        auto *area = frame.findChild<QMdiArea *>();
        ASSERT_TRUE(yieldUntil([&] { return area->subWindowList().size() == 5; }));
        area->subWindowList()[0]->showMaximized();
        area->subWindowList()[1]->showMaximized();
        for (const char *item : {"?TILE", "?CASCADE", "?TILE"}) {
            choose(frame, item);
            // The frame's thread arranges them meanwhile; the frame must not grow.
            QElapsedTimer watched;
            watched.start();
            while (watched.elapsed() < 500 && frame.size() == QSize(700, 500))
                threads().yield();
            EXPECT_EQ(frame.size(), QSize(700, 500)) << item;
        }

        auto *menu = frame.findChild<QMenu *>(QStringLiteral("?WINDOWMENU"));
        emit menu->aboutToShow();
        QStringList listed;
        QAction *songs = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text().startsWith(u'&') && action->text().at(1).isDigit())
                listed << action->text().mid(3);
            if (action->text().endsWith(area->subWindowList()[1]->windowTitle()))
                songs = action;
        }
        QStringList titles;
        for (const QMdiSubWindow *child : area->subWindowList())
            titles << child->windowTitle();
        EXPECT_EQ(listed, titles);
        ASSERT_TRUE(songs);
        songs->trigger();
        EXPECT_EQ(area->activeSubWindow(), area->subWindowList()[1]);
    });
    platform::SettingsManager ini(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const char *section : {"Main", "Browsegigdates", "BrowseSongList", "BrowseAlbums"}) {
        EXPECT_LE(ini.getInt(QString::fromLatin1(section), QStringLiteral("Width"), 0), screen.width()) << section;
        EXPECT_LE(ini.getInt(QString::fromLatin1(section), QStringLiteral("Height"), 0), screen.height()) << section;
    }
}
