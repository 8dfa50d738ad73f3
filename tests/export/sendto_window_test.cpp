#include "catalog_fixture.h"

#include "export/sendto_csv.h"
#include "export/sendto_file.h"
#include "export/sendto_list.h"
#include "export/sendto_targets.h"
#include "export/sendto_window.h"
#include "maintenance/browsesonglist.h"
#include "platform/data/view.h"
#include "platform/report/printer_system.h"
#include "platform/threads/handover.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_events.h"
#include "full_disk.h"
#include "package_part.h"
#include "scoped_home.h"
#include "scoped_temp_folder.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>

#include <functional>
#include <map>
#include <utility>

namespace gig::system::test {
namespace {

const QString kSongs = QStringLiteral("The Songlist File");
const QString kDialog = QStringLiteral("Send To....");

// Three records of which only two can be read, for the reason given.
class FailingRows : public SendToRows {
public:
    explicit FailingRows(QString reason) : m_reason(std::move(reason)) {}
    qint64 count() override { return 3; }
    void rewind() override { m_read = 0; }
    bool next(platform::QueueRow &row) override
    {
        if (m_read == 2)
            return false;
        row.fields = {platform::Value(QStringLiteral("Song %1").arg(++m_read))};
        return true;
    }
    QString errorText() const override { return m_read == 2 ? m_reason : QString(); }

private:
    QString m_reason;
    int m_read = 0;
};

class SendToDialogTest : public CatalogTest {
protected:
    static void choose(QWidget *dialog, const char *radio)
    {
        QTest::mouseClick(child<QRadioButton>(dialog, radio), Qt::LeftButton, {}, QPoint(6, 6));
        settle();
    }
    static bool checked(QWidget *dialog, const char *radio) { return child<QRadioButton>(dialog, radio)->isChecked(); }
    // Switches a radio button as a screen reader does: through its accessible toggle action.
    static void toggleByScreenReader(QWidget *dialog, const char *radio)
    {
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(child<QRadioButton>(dialog, radio));
        ASSERT_TRUE(button && button->actionInterface()) << radio;
        ASSERT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        settle();
    }
    static QWidget *openDialog(QWidget *browse)
    {
        click(browse, "?SENDTO");
        return awaitWindow(kDialog);
    }
    static void cancel(QWidget *dialog)
    {
        click(dialog, "?CANCEL");
        ASSERT_TRUE(yieldUntil([] { return !shownWindow(kDialog); }));
    }
    // The song list with one song and the dialog open over it; the browse is closed after.
    void overOneSong(const std::function<void(QWidget *browse, QWidget *dialog)> &test)
    {
        run([&] {
            add(Table::Songlist, {{"Son:Title", "Zoo"}});
            QWidget *browse = startBrowse(&BrowseSongList, "BrowseSongList", kSongs);
            ASSERT_TRUE(browse);
            QWidget *dialog = openDialog(browse);
            ASSERT_TRUE(dialog);
            test(browse, dialog);
            EXPECT_TRUE(closeBrowse(browse));
        });
    }
    static QStringList lastSendToKeys()
    {
        QStringList pairs;
        const platform::SettingsManager &ini = platform::appSettings();
        for (const QString &key : ini.keys(QStringLiteral("LastSendTo")))
            pairs << key + u'=' + ini.get(QStringLiteral("LastSendTo"), key);
        return pairs;
    }
    static QString lastSendTo(const char *key)
    {
        return platform::appSettings().get(QStringLiteral("LastSendTo"), QString::fromLatin1(key));
    }
};

TEST(SendToNames, DefaultNamesAndExtensions)
{
    struct Case {
        QString remembered, header;
        int format;
        QString expected;
    };
    const QString docs = platform::ds_GetFolderPath() + u'/';
    const Case cases[] = {
        {{}, {}, FormatHtml, docs + QStringLiteral("SendToOutput.htm")},
        {QStringLiteral("/tmp/x/old.csv"), QStringLiteral("Songs & Albums (2024)"), FormatCsv,
         QStringLiteral("/tmp/x/Songs   Albums  2024.csv")},
        {QStringLiteral("/tmp/x/old.csv"), QStringLiteral("(&)"), FormatWord, QStringLiteral("/tmp/x/.docx")},
        {QStringLiteral("/tmp/x/"), QStringLiteral("Caf\u00e9-List"), FormatExcel, QStringLiteral("/tmp/x/Caf -List.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sendToDefaultFileName(c.remembered, c.header, c.format), c.expected) << c.header.toStdString();
    EXPECT_EQ(sendToSwapExtension(QStringLiteral("/a.b/report.htm"), FormatCsv), QStringLiteral("/a.b/report.csv"));
    EXPECT_EQ(sendToSwapExtension(QStringLiteral("/a.b/report"), FormatCsv), QStringLiteral("/a.b/report"));
    EXPECT_EQ(sendToSwapExtension(QStringLiteral("report.htm"), FormatExcel), QStringLiteral("report."));
}

TEST_F(SendToDialogTest, SongListGoesToACsvFileAndTheClipboardAndTheDialogRemembers)
{
    run([&] {
        for (const char *title : {"Zoo", "apple", "Say \"Hi\"", "Mango"})
            add(Table::Songlist, {{"Son:Title", title}, {"Son:Genre", "Pop"}});
        QWidget *browse = startBrowse(&BrowseSongList, "BrowseSongList", kSongs);
        ASSERT_TRUE(browse);
        QWidget *dialog = openDialog(browse);
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(child<QWidget>(dialog, "?LOCST:FILEFORMAT:PDF")->isEnabled());
        EXPECT_FALSE(child<QWidget>(dialog, "?LOCST:FILEFORMAT:XML")->isVisible());
        EXPECT_FALSE(child<QWidget>(dialog, "?START")->isEnabled()); // no target yet

        choose(dialog, "?LOCST:SENDTOWHAT:FILE");
        choose(dialog, "?LOCST:FILEFORMAT:CSV");
        EXPECT_TRUE(child<QWidget>(dialog, "?LOCST:DELIMITERGROUP")->isVisible());
        EXPECT_EQ(child<QPushButton>(dialog, "?START")->text(), QStringLiteral("&Save"));
        const QString target = QDir::current().filePath(QStringLiteral("songs.csv"));
        enter(dialog, "?LOCST:FILENAME", target);
        click(dialog, "?START");
        ASSERT_TRUE(yieldUntil([&] { return QFile::exists(target) && !shownWindow(QStringLiteral("Processing Records")); }));
        const QByteArray csv = [&] {
            QFile file(target);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        const QList<QByteArray> lines = csv.split('\n');
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines[0], QByteArray("\"Title\",\"Artist\",\"Genre\",\"Vocalist\",\"Key\",\"Print\",\"Status\","
                                       "\"Recording Status\",\"Album Name\",\"Notes\"\r"));
        EXPECT_TRUE(lines[1].startsWith("\"apple\",,\"Pop\""));
        EXPECT_TRUE(lines[2].startsWith("\"Mango\""));
        EXPECT_TRUE(lines[3].startsWith("\"Say \"\"Hi\"\"\""));
        EXPECT_TRUE(lines[4].startsWith("\"Zoo\""));
        EXPECT_EQ(lastSendTo("SendToWhat"), QStringLiteral("2"));
        EXPECT_EQ(lastSendTo("FileFormat"), QStringLiteral("6"));
        EXPECT_EQ(lastSendTo("FileName"), target);
        EXPECT_EQ(lastSendTo("Delimiter"), QStringLiteral(","));

        // Opened again, the dialog offers the same choices and the title under the same folder.
        dialog = openDialog(browse);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(checked(dialog, "?LOCST:SENDTOWHAT:FILE"));
        EXPECT_TRUE(checked(dialog, "?LOCST:FILEFORMAT:CSV"));
        EXPECT_EQ(shown(dialog, "?LOCST:FILENAME"), QDir::current().filePath(kSongs + QStringLiteral(".csv")));
        // Cancel after changing the choices writes nothing.
        const QStringList remembered = lastSendToKeys();
        choose(dialog, "?LOCST:SENDTOWHAT:CLIPBOARD");
        choose(dialog, "?LOCST:FILEFORMAT:HTML");
        tick(dialog, "?LOCST:SUPPRESSGREENBAR");
        cancel(dialog);
        EXPECT_EQ(lastSendToKeys(), remembered);

        // The clipboard takes the same text.
        dialog = openDialog(browse);
        choose(dialog, "?LOCST:SENDTOWHAT:CLIPBOARD");
        QGuiApplication::clipboard()->clear();
        click(dialog, "?START");
        ASSERT_TRUE(yieldUntil([] { return !QGuiApplication::clipboard()->text().isEmpty(); }));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(csv));
        EXPECT_EQ(list(browse)->model()->rowCount(), 4);
        EXPECT_TRUE(closeBrowse(browse));
    });
}

// An export reads the list's records in its order (a key or a header sort) through its filter,
// the same again after a rewind, and leaves the list's own view where it was.
TEST_F(SendToDialogTest, TheRowsSentFollowTheListsOrderAndFilter)
{
    run([&] {
        for (const auto &[title, genre] : {std::pair{"Zoo", "Pop"}, {"apple", "Rock"}, {"Mango", "Pop"}, {"banana", "Pop"}})
            add(Table::Songlist, {{"Son:Title", title}, {"Son:Genre", genre}});
        platform::FileManager &file = access(Table::Songlist);
        ASSERT_EQ(file.open(), platform::Level::Ok);
        platform::View view(file);
        const auto sent = [&view] {
            ViewRows rows(view, [](platform::QueueRow &row, const platform::Record &record) {
                row.fields = {record.value(u"Son:Title")};
            });
            QStringList titles;
            for (int pass = 0; pass < 2; ++pass) {
                rows.rewind();
                for (platform::QueueRow row; rows.next(row);)
                    titles << row.fields.front().toString();
            }
            return titles;
        };
        ASSERT_EQ(view.setOrder(QStringLiteral("-UPPER(Son:Title)")), platform::Level::Ok);
        ASSERT_EQ(view.setFilter(QStringLiteral("Son:Genre = 'Pop'")), platform::Level::Ok);
        EXPECT_EQ(sent(), QStringList({"Zoo", "Mango", "banana", "Zoo", "Mango", "banana"}));
        view.setOrderKey(tableDef(Table::Songlist).keyIndex(u"Son:SongSort"));
        EXPECT_EQ(sent(), QStringList({"banana", "Mango", "Zoo", "banana", "Mango", "Zoo"}));
        EXPECT_EQ(view.firstPage(1).front().record.value(u"Son:Title").toString(), QStringLiteral("banana"));
        file.close();
    });
}

// Records that cannot all be read: the user is told how many were and why, and the export does
// not end as completed, so that an e-mail or FTP target sends nothing. The reason is the engine's
// words or a sentence of its own (a temporary folder that was full).
TEST_F(SendToDialogTest, RecordsThatCannotAllBeReadAreReportedAndTheExportIsNotCompleted)
{
    const QString fullFolder = QStringLiteral("The temporary folder (/tmp) could not take the work files: No space "
                                              "left on device.");
    const struct {
        QString reason;
        QString told;
    } cases[] = {
        {QStringLiteral("disk I/O error"), QStringLiteral("disk I/O error.")},
        {fullFolder, fullFolder},
    };
    ListBoxProperties list;
    list.format = platform::ListFormat::parse(QStringLiteral("40L(2)~Title~@s40@"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        const qsizetype before = m_messages->shown().size();
        FailingRows rows(c.reason);
        run([&] {
            SendToCSV csv;
            SendTo_File(csv, rows, list, 0, QDir::current().filePath(QStringLiteral("songs.csv")), SendToOptions{});
            EXPECT_EQ(platform::lastResponse(), platform::RequestCancelled);
        });
        ASSERT_EQ(m_messages->shown().size(), before + 1);
        EXPECT_EQ(m_messages->shown().last().text,
                  QStringLiteral("Unable to read all the records: 2 of 3 were read.\n") + c.told);
    }
}

// Records that cannot all be read leave no output anywhere, whatever the target and format: an
// older file of the name asked for stays as it was, byte for byte, with nothing beside it; the
// clipboard keeps what it held; nothing is e-mailed or sent by FTP. The user is told once.
TEST_F(SendToDialogTest, RecordsThatCannotAllBeReadLeaveEveryTargetAsItWas)
{
    SendToTargets &targets = sendToTargets();
    const auto restore = qScopeGuard([&targets, saved = targets] { targets = saved; });
    QStringList sent;
    targets.email = targets.ftp = [&sent](const SendToTransfer &transfer) {
        sent << transfer.fileName;
        return true;
    };
    const struct {
        const char *target, *format, *file; // file: the older file, for the file target
    } cases[] = {
        {"?LOCST:SENDTOWHAT:FILE", "?LOCST:FILEFORMAT:CSV", "songs.csv"},
        {"?LOCST:SENDTOWHAT:FILE", "?LOCST:FILEFORMAT:HTML", "songs.htm"},
        {"?LOCST:SENDTOWHAT:FILE", "?LOCST:FILEFORMAT:EXCEL", "songs.xlsx"},
        {"?LOCST:SENDTOWHAT:FILE", "?LOCST:FILEFORMAT:WORD", "songs.docx"},
        {"?LOCST:SENDTOWHAT:CLIPBOARD", "?LOCST:FILEFORMAT:CSV", nullptr},
        {"?LOCST:SENDTOWHAT:CLIPBOARD", "?LOCST:FILEFORMAT:HTML", nullptr},
        {"?LOCST:SENDTOWHAT:CLIPBOARD", "?LOCST:FILEFORMAT:EXCEL", nullptr},
        {"?LOCST:SENDTOWHAT:CLIPBOARD", "?LOCST:FILEFORMAT:WORD", nullptr},
        {"?LOCST:SENDTOWHAT:EMAIL", "?LOCST:FILEFORMAT:CSV", nullptr},
        {"?LOCST:SENDTOWHAT:EMAIL", "?LOCST:FILEFORMAT:EXCEL", nullptr},
        {"?LOCST:SENDTOWHAT:FTP", "?LOCST:FILEFORMAT:CSV", "songs.csv"},
        {"?LOCST:SENDTOWHAT:FTP", "?LOCST:FILEFORMAT:WORD", "songs.docx"},
    };
    const QString reason = QStringLiteral("The temporary folder (/tmp) could not take the work files: No space left "
                                          "on device.");
    ListBoxProperties list;
    list.format = platform::ListFormat::parse(QStringLiteral("40L(2)~Title~@s40@"));
    LocSendTo loc;
    loc.header = QStringLiteral("Songs");
    const QDir folder(QDir::current().absoluteFilePath(QStringLiteral("older")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    run([&] {
        for (const auto &c : cases) {
            const std::string name = std::string(c.target) + ' ' + c.format;
            std::map<QString, QByteArray> older;
            for (const char *file : {"songs.csv", "songs.htm", "songs.xlsx", "songs.docx"}) {
                const QString path = folder.filePath(QString::fromLatin1(file));
                older[path] = QByteArray("older complete ") + file + "\r\n\"Angie\"\r\n\"Layla\"\r\n";
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(older[path]) == older[path].size());
            }
            QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
            sent.clear();
            const qsizetype before = m_messages->shown().size();
            FailingRows rows(reason);
            const int number =
                threads().start([&] { SendTo_Window(rows, list, loc); }, QStringLiteral("SendTo"), 50000);
            QWidget *dialog = awaitWindow(kDialog);
            ASSERT_TRUE(dialog) << name;
            choose(dialog, c.target);
            choose(dialog, c.format);
            if (child<QWidget>(dialog, "?LOCST:FILENAME")->isVisible())
                enter(dialog, "?LOCST:FILENAME", folder.filePath(QString::fromLatin1(c.file)));
            if (child<QWidget>(dialog, "?LOCST:EMAIL")->isVisible())
                enter(dialog, "?LOCST:EMAIL", QStringLiteral("booker@example.org"));
            click(dialog, "?START");
            ASSERT_TRUE(yieldUntil([&] { return threads().thread(number) == nullptr; })) << name;
            ASSERT_EQ(m_messages->shown().size(), before + 1)
                << name << ": " << shownTexts().join(u" / ").toStdString();
            EXPECT_EQ(m_messages->shown().last().text,
                      QStringLiteral("Unable to read all the records: 2 of 3 were read.\n") + reason)
                << name;
            for (const auto &[path, bytes] : older) {
                EXPECT_EQ(gig::test::fileContents(path).toStdString(), bytes.toStdString())
                    << name << ": " << path.toStdString();
            }
            const QStringList left = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            EXPECT_EQ(left.size(), qsizetype(older.size())) << name << ": " << left.join(u", ").toStdString();
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("held before")) << name;
            EXPECT_TRUE(sent.isEmpty()) << name << ": " << sent.join(u", ").toStdString();
        }
    });
}

// A file that cannot be written whole: the export does not end as completed, and the file is
// not opened for a preview (an older one of that name may be there).
TEST_F(SendToDialogTest, AFileThatCannotBeWrittenIsNeitherCompletedNorPreviewed)
{
    class WatchedCsv : public SendToCSV {
    public:
        void run() override { previewed = true; }
        bool previewed = false;
    };
    platform::ListQueue queue;
    for (int i = 0; i < 200; ++i)
        queue.push_back(platform::QueueRow{{platform::Value(QStringLiteral("Song %1 ").arg(i) + QString(80, u's'))}, 0, {}});
    QueueRows rows(queue);
    ListBoxProperties list;
    list.format = platform::ListFormat::parse(QStringLiteral("40L(2)~Title~@s120@"));
    run([&] {
        WatchedCsv csv;
        {
            gig::test::FullDisk full;
            SendTo_File(csv, rows, list, 1, QDir::current().filePath(QStringLiteral("songs.csv")), SendToOptions{});
        }
        EXPECT_EQ(platform::lastResponse(), platform::RequestCancelled);
        EXPECT_FALSE(csv.previewed);
    });
    ASSERT_EQ(m_messages->shown().size(), 1);
    EXPECT_TRUE(m_messages->shown().front().text.startsWith(u"Unable to write file")) << shownTexts().join(u" / ").toStdString();
}

// An export that cannot be written whole ends Send To there: the user is told once, no e-mail
// or FTP step starts, and the temporary folder the file was to travel from is gone. A workbook
// finds it only when it is saved, after its last record.
TEST_F(SendToDialogTest, AnExportThatCannotBeWrittenEndsTheSend)
{
    const QString temp = QDir::current().absoluteFilePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const gig::test::ScopedTempFolder tempHere(temp);
    SendToTargets &targets = sendToTargets();
    const auto restore = qScopeGuard([&targets, saved = targets] { targets = saved; });
    // As a real target does with a file it cannot read: it keeps it, and says where.
    QStringList sent;
    targets.email = targets.ftp = [&sent](const SendToTransfer &transfer) {
        sent << transfer.fileName;
        return false;
    };
    const struct {
        const char *target, *format;
    } cases[] = {
        {"?LOCST:SENDTOWHAT:EMAIL", "?LOCST:FILEFORMAT:CSV"},
        {"?LOCST:SENDTOWHAT:EMAIL", "?LOCST:FILEFORMAT:EXCEL"},
        {"?LOCST:SENDTOWHAT:FTP", "?LOCST:FILEFORMAT:CSV"},
        {"?LOCST:SENDTOWHAT:FTP", "?LOCST:FILEFORMAT:EXCEL"},
    };
    run([&] {
        // Enough for a file past the full disk's limit.
        for (int i = 0; i < 120; ++i)
            add(Table::Songlist, {{"Son:Title", QStringLiteral("Song %1 ").arg(i) + QString(30, u't')},
                                  {"Son:Artist", QString(40, u'a')}, {"Son:Notes", QString(80, u'n')}});
        QWidget *browse = startBrowse(&BrowseSongList, "BrowseSongList", kSongs);
        ASSERT_TRUE(browse);
        for (const auto &c : cases) {
            const std::string name = std::string(c.target) + ' ' + c.format;
            const qsizetype before = m_messages->shown().size();
            sent.clear();
            QWidget *dialog = openDialog(browse);
            ASSERT_TRUE(dialog) << name;
            choose(dialog, c.target);
            choose(dialog, c.format);
            if (child<QWidget>(dialog, "?LOCST:EMAIL")->isVisible())
                enter(dialog, "?LOCST:EMAIL", QStringLiteral("booker@example.org"));
            {
                gig::test::FullDisk full;
                click(dialog, "?START");
                ASSERT_TRUE(yieldUntil([&] {
                    return m_messages->shown().size() > before && !shownWindow(QStringLiteral("Processing Records"));
                })) << name << ": " << sent.join(u", ").toStdString();
            }
            // The browse takes the button again only once Send To has ended.
            dialog = openDialog(browse);
            ASSERT_TRUE(dialog) << name;
            cancel(dialog);
            EXPECT_EQ(m_messages->shown().size(), before + 1) << name << ": " << shownTexts().join(u" / ").toStdString();
            EXPECT_TRUE(m_messages->shown().last().text.startsWith(u"Unable to")) << name;
            EXPECT_TRUE(sent.isEmpty()) << name << ": " << sent.join(u", ").toStdString();
            EXPECT_TRUE(QDir(temp).isEmpty()) << name << ": " << QDir(temp).entryList().join(u", ").toStdString();
        }
        EXPECT_TRUE(closeBrowse(browse));
    });
}

// A new account may have no documents folder: the name first proposed lies in the home folder,
// and the first Save writes it there.
TEST_F(SendToDialogTest, WithoutADocumentsFolderTheFirstSaveWritesInTheHomeFolder)
{
    const QString home = QDir::current().absoluteFilePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const gig::test::ScopedHome scoped(home);
    overOneSong([&](QWidget *, QWidget *dialog) {
        choose(dialog, "?LOCST:SENDTOWHAT:FILE");
        choose(dialog, "?LOCST:FILEFORMAT:CSV");
        const QString target = home + u'/' + kSongs + QStringLiteral(".csv");
        EXPECT_EQ(shown(dialog, "?LOCST:FILENAME"), target);
        click(dialog, "?START");
        ASSERT_TRUE(yieldUntil([&] { return QFile::exists(target) && !shownWindow(QStringLiteral("Processing Records")); }));
        EXPECT_TRUE(m_messages->shown().isEmpty()) << titles().join(u", ").toStdString();
    });
}

// FTP sends the file by its bare name: the name proposed in the documents folder loses it.
// What the dialog remembers is read no longer than its entries take: a longer value in the
// settings file is not the dialog's and leaves the entry as it would be without one.
TEST_F(SendToDialogTest, RememberedTextsLongerThanTheEntriesTakeAreDropped)
{
    run([&] {
        add(Table::Songlist, {{"Son:Title", "Zoo"}});
        platform::SettingsManager &ini = platform::appSettings();
        const QString address(255, u'e');
        ini.put(QStringLiteral("LastSendTo"), QStringLiteral("EmailAddress"), address);
        ini.put(QStringLiteral("LastSendTo"), QStringLiteral("Printer"), QString(platform::PrinterSystem::MaxNameLength + 1, u'p'));
        ini.put(QStringLiteral("LastSendTo"), QStringLiteral("Delimiter"), QStringLiteral(";;"));
        ini.put(QStringLiteral("LastSendTo"), QStringLiteral("ExcelTemplate"), QString(1'000'000, u't'));
        QWidget *browse = startBrowse(&BrowseSongList, "BrowseSongList", kSongs);
        ASSERT_TRUE(browse);
        QWidget *dialog = openDialog(browse);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(shown(dialog, "?LOCST:EMAIL"), address);
        EXPECT_EQ(shown(dialog, "?LOCST:PRINTER"), QString());
        EXPECT_EQ(shown(dialog, "?LOCST:DELIMITER"), QStringLiteral(","));
        EXPECT_EQ(shown(dialog, "?LOCST:TEMPLATE"), QString());
        cancel(dialog);
        EXPECT_TRUE(closeBrowse(browse));
    });
}

// An address one character longer than the entry takes is not offered either.
TEST_F(SendToDialogTest, ARememberedAddressLongerThanTheEntryTakesIsDropped)
{
    run([&] {
        add(Table::Songlist, {{"Son:Title", "Zoo"}});
        platform::appSettings().put(QStringLiteral("LastSendTo"), QStringLiteral("EmailAddress"), QString(256, u'e'));
        QWidget *browse = startBrowse(&BrowseSongList, "BrowseSongList", kSongs);
        ASSERT_TRUE(browse);
        QWidget *dialog = openDialog(browse);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(shown(dialog, "?LOCST:EMAIL"), QString());
        cancel(dialog);
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(SendToDialogTest, FtpShowsTheBareFileName)
{
    overOneSong([&](QWidget *, QWidget *dialog) {
        choose(dialog, "?LOCST:SENDTOWHAT:FTP");
        choose(dialog, "?LOCST:FILEFORMAT:CSV");
        EXPECT_EQ(shown(dialog, "?LOCST:FILENAME"), kSongs + QStringLiteral(".csv"));
        cancel(dialog);
    });
}

// A screen reader switches the target and the format without a click: the dialog follows as it
// does for the mouse.
TEST_F(SendToDialogTest, TargetAndFormatSwitchedByAScreenReaderLayTheDialogOut)
{
    overOneSong([&](QWidget *, QWidget *dialog) {
        ASSERT_FALSE(child<QWidget>(dialog, "?START")->isEnabled());
        toggleByScreenReader(dialog, "?LOCST:SENDTOWHAT:FILE");
        EXPECT_TRUE(checked(dialog, "?LOCST:SENDTOWHAT:FILE"));
        EXPECT_TRUE(child<QWidget>(dialog, "?LOCST:FILENAME")->isVisible());
        EXPECT_EQ(child<QPushButton>(dialog, "?START")->text(), QStringLiteral("&Save"));
        EXPECT_TRUE(child<QWidget>(dialog, "?START")->isEnabled());

        toggleByScreenReader(dialog, "?LOCST:FILEFORMAT:CSV");
        EXPECT_TRUE(child<QWidget>(dialog, "?LOCST:DELIMITERGROUP")->isVisible());
        EXPECT_TRUE(shown(dialog, "?LOCST:FILENAME").endsWith(QStringLiteral(".csv")));
        cancel(dialog);
    });
}

TEST_F(SendToDialogTest, OptionEntriesAreLabelledAndTheExcelNoteReadsAsWritten)
{
    overOneSong([&](QWidget *, QWidget *dialog) {
        const auto promptOf = [&](const char *entry) {
            for (const QLabel *label : dialog->findChildren<QLabel *>()) {
                if (label->buddy() == child<QWidget>(dialog, entry))
                    return label->text().remove(u'&');
            }
            return QString();
        };
        const std::pair<const char *, QString> prompts[] = {
            {"?LOCST:DELIMITER", QStringLiteral("Delimiter:")},
            {"?LOCST:STARTCOLUMN", QStringLiteral("Start Column:")},
            {"?LOCST:STARTROW", QStringLiteral("Start Row:")},
            {"?LOCST:TEMPLATE", QStringLiteral("Template:")},
        };
        for (const auto &[entry, prompt] : prompts)
            EXPECT_EQ(promptOf(entry), prompt) << entry;
        EXPECT_EQ(child<QLabel>(dialog, "?EXCELXLSXNOTE")->text(),
                  QStringLiteral("Saved as .xlsx, the current format (a name ending in .xls too)."));
        cancel(dialog);
    });
}

// The dialog is as large as the controls its choices show: at open over the middle of the browse,
// after each change of target or format, and when opened again after a larger layout was left.
TEST_F(SendToDialogTest, DialogTakesTheSizeOfTheControlsItShows)
{
    overOneSong([&](QWidget *browse, QWidget *dialog) {
        const auto fitted = [&] { return dialog->size() == dialog->sizeHint(); };
        EXPECT_TRUE(fitted()) << dialog->width() << "x" << dialog->height();
        // Over the middle of the browse, give or take the window frames.
        EXPECT_LE((dialog->geometry().center() - browse->geometry().center()).manhattanLength(), 8);

        const QSize bare = dialog->size();
        choose(dialog, "?LOCST:SENDTOWHAT:FILE");
        choose(dialog, "?LOCST:FILEFORMAT:EXCEL");
        EXPECT_TRUE(fitted());
        EXPECT_GT(dialog->height(), bare.height());
        choose(dialog, "?LOCST:SENDTOWHAT:PRINTER");
        EXPECT_TRUE(fitted());
        cancel(dialog);

        dialog = openDialog(browse);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->size(), bare);
        cancel(dialog);
    });
}

// For each target and format, Alt and a letter reach one control in sight, but for the two
// letters the dialog is given as they stand: "&Cancel" and " &Clipboard".
TEST_F(SendToDialogTest, NoTwoControlsInSightShareAKeyboardLetter)
{
    overOneSong([&](QWidget *, QWidget *dialog) {
        const auto letterOf = [](const QString &text) {
            const qsizetype at = text.indexOf(u'&');
            return at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : QChar();
        };
        const auto expectApart = [&](const char *layout) {
            std::map<QChar, QStringList> users;
            for (const QLabel *label : dialog->findChildren<QLabel *>()) {
                if (label->isVisible() && label->buddy() && !letterOf(label->text()).isNull())
                    users[letterOf(label->text())] << label->text();
            }
            for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
                if (button->isVisible() && !letterOf(button->text()).isNull())
                    users[letterOf(button->text())] << button->text();
            }
            for (const auto &[letter, texts] : users) {
                if (texts.size() > 1 && texts != QStringList({" &Clipboard", "&Cancel"}))
                    ADD_FAILURE() << layout << ": Alt+" << QString(letter).toStdString() << ": "
                                  << texts.join(u", ").toStdString();
            }
        };
        const std::pair<const char *, const char *> layouts[] = {
            {"?LOCST:SENDTOWHAT:PRINTER", nullptr},           {"?LOCST:SENDTOWHAT:FILE", "?LOCST:FILEFORMAT:HTML"},
            {"?LOCST:SENDTOWHAT:FILE", "?LOCST:FILEFORMAT:EXCEL"}, {"?LOCST:SENDTOWHAT:FILE", "?LOCST:FILEFORMAT:WORD"},
            {"?LOCST:SENDTOWHAT:FILE", "?LOCST:FILEFORMAT:CSV"},  {"?LOCST:SENDTOWHAT:EMAIL", "?LOCST:FILEFORMAT:EXCEL"},
            {"?LOCST:SENDTOWHAT:FTP", "?LOCST:FILEFORMAT:EXCEL"},  {"?LOCST:SENDTOWHAT:CLIPBOARD", "?LOCST:FILEFORMAT:CSV"},
        };
        for (const auto &[target, format] : layouts) {
            if (!child<QWidget>(dialog, target)->isEnabled())
                continue; // a target this machine cannot reach
            choose(dialog, target);
            if (format)
                choose(dialog, format);
            expectApart(format ? format : target);
        }
        cancel(dialog);
    });
}

} // namespace
} // namespace gig::system::test
