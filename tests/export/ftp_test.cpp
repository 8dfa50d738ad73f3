#include "export/ftp_files_procedure.h"
#include "export/sendto_ftp.h"
#include "platform/data/secret_box.h"

#include "package_part.h"
#include "transfer_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSpinBox>


namespace gig::system::test {

namespace {

class FtpTest : public TransferTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start());
        m_savedDelay = ftpRestartDelayMs();
        ftpRestartDelayMs() = 50;
    }
    void TearDown() override { ftpRestartDelayMs() = m_savedDelay; }

    void completeSettings(const QString &folder, int port)
    {
        storeSettings({{"SEN2TMP:FTP_SERVER", "127.0.0.1"},
                       {"SEN2TMP:FTP_USER", FtpPeer::User},
                       {"SEN2TMP:FTP_PASSWORD", FtpPeer::Password},
                       {"SEN2TMP:FTP_DIR", folder},
                       {"SEN2TMP:FTP_PORT", port}});
    }

    bool sendTo(bool configure, const QString &file, const std::function<void()> &whileRunning = {})
    {
        bool finished = false;
        bool sent = false;
        start([&, configure, file] { sent = SendTo_FTP(configure, file); }, finished);
        if (whileRunning)
            whileRunning();
        EXPECT_TRUE(finishes(finished));
        return sent;
    }

    bool runJob(FtpFilesQueue rows, FtpParameters job, int port = 0)
    {
        job.server = QStringLiteral("127.0.0.1");
        job.port = port != 0 ? port : m_server.port();
        job.user = FtpPeer::User;
        job.password = FtpPeer::Password;
        bool finished = false;
        bool done = false;
        start([&] { done = FTP_Files_Procedure(rows, job); }, finished);
        EXPECT_TRUE(finishes(finished));
        return done;
    }

    static QStringList names(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    FtpPeer m_server;
    int m_savedDelay = 0;
};

} // namespace

// The folder a/b does not exist: it is made part by part, and the file arrives whole under its
// bare name, with no temporary name left.
TEST_F(FtpTest, UploadMakesTheFolderAndArrivesUnderItsFinalName)
{
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char('a' + i % 26));
    run([&] {
        completeSettings(QStringLiteral("a/b"), m_server.port());
        QDir().mkpath(QStringLiteral("export"));
        writeFile(QStringLiteral("export/Song List.csv"), bytes);
        EXPECT_TRUE(sendTo(false, QDir::current().filePath(QStringLiteral("export/Song List.csv"))));
    });
    EXPECT_EQ(names(m_server.path(QStringLiteral("a/b"))), QStringList{QStringLiteral("Song List.csv")});
    EXPECT_EQ(readFile(m_server.path(QStringLiteral("a/b/Song List.csv"))), bytes);
    EXPECT_TRUE(m_messages->shown().isEmpty());
}

// The stale temporary file of an interrupted upload of the same file goes; other files stay; an
// existing file of the final name is replaced. A folder from the root works too.
TEST_F(FtpTest, UploadReplacesTheFinalNameAndClearsOnlyItsStaleTemporaryFile)
{
    QDir().mkpath(m_server.path(QStringLiteral("site")));
    writeFile(m_server.path(QStringLiteral("site/report.htm")), "old");
    writeFile(m_server.path(QStringLiteral("site/REPORT.HTMtmp")), "half");
    writeFile(m_server.path(QStringLiteral("site/backup.TMP")), "keep");
    run([&] {
        completeSettings(QStringLiteral("/site"), m_server.port());
        writeFile(QStringLiteral("report.htm"), "<html>new</html>");
        EXPECT_TRUE(sendTo(false, QDir::current().filePath(QStringLiteral("report.htm"))));
    });
    EXPECT_EQ(names(m_server.path(QStringLiteral("site"))),
              (QStringList{QStringLiteral("backup.TMP"), QStringLiteral("report.htm")}));
    EXPECT_EQ(readFile(m_server.path(QStringLiteral("site/report.htm"))), "<html>new</html>");
    EXPECT_EQ(readFile(m_server.path(QStringLiteral("site/backup.TMP"))), "keep");
}

// On a server whose log-in folder is not its root, a folder from the root and one relative to
// the log-in folder each end up where they say, made part by part when missing.
TEST_F(FtpTest, FoldersFromTheRootAndFromTheLogInFolderAreToldApart)
{
    FtpPeer server;
    ASSERT_TRUE(server.start(QStringLiteral("/home/gig")));
    run([&] {
        QDir().mkpath(QStringLiteral("out"));
        writeFile(QStringLiteral("out/Song List.csv"), "songs");
        for (const char *folder : {"/pub/lists", "lists"}) {
            FtpFileRow row;
            row.dir = QStringLiteral("out");
            row.localFile = QStringLiteral("Song List.csv");
            row.useTempFile = 32;
            FtpParameters job;
            job.ftpDir = QString::fromLatin1(folder);
            EXPECT_TRUE(runJob({row}, job, server.port())) << folder;
        }
    });
    EXPECT_EQ(readFile(server.path(QStringLiteral("pub/lists/Song List.csv"))), "songs");
    EXPECT_EQ(readFile(server.path(QStringLiteral("home/gig/lists/Song List.csv"))), "songs");
    EXPECT_EQ(names(server.path(QStringLiteral("home/gig"))), QStringList{QStringLiteral("lists")});
    EXPECT_TRUE(m_messages->shown().isEmpty());
}

// A name holding "[", "*" or "?" is the file's own name, not a pattern: the file arrives under
// it, and files the name would take as a pattern stay where they are.
TEST_F(FtpTest, NamesWithPatternCharactersAreSentAsTheyAre)
{
    const QStringList sent{QStringLiteral("report[1].csv"), QStringLiteral("report*.csv"), QStringLiteral("report?.csv")};
    run([&] {
        completeSettings(QString(), m_server.port());
        QDir().mkpath(QStringLiteral("out"));
        writeFile(QStringLiteral("out/report1.csv"), "other");
        for (const QString &name : sent) {
            writeFile(QStringLiteral("out/") + name, name.toUtf8());
            EXPECT_TRUE(sendTo(false, QDir::current().filePath(QStringLiteral("out/") + name))) << name.toStdString();
        }
    });
    QStringList expected = sent;
    expected.sort();
    EXPECT_EQ(names(m_server.path(QString())), expected);
    for (const QString &name : sent)
        EXPECT_EQ(readFile(m_server.path(name)), name.toUtf8());
    EXPECT_TRUE(m_messages->shown().isEmpty());
}

// A row whose file is not there sends nothing and says so; the job is not reported as carried
// out, so a caller keeps what it would have deleted.
TEST_F(FtpTest, NothingToSendIsToldAndNotReportedAsSent)
{
    run([&] {
        QDir().mkpath(QStringLiteral("out"));
        FtpFileRow row;
        row.dir = QStringLiteral("out");
        row.localFile = QStringLiteral("gone.csv");
        row.useTempFile = 32;
        EXPECT_FALSE(runJob({row}, FtpParameters{}));
    });
    EXPECT_TRUE(names(m_server.path(QString())).isEmpty());
    ASSERT_EQ(m_messages->shown().size(), 1);
    EXPECT_EQ(m_messages->shown().front().title, QStringLiteral("Upload files via FTP"));
    const QString text = m_messages->shown().front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("Nothing was sent"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("gone.csv"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::current().filePath(QStringLiteral("out")))) << text.toStdString();
}

// With the server gone the job is tried three times, then the user is told why and where the
// file is kept, and the file is still there.
TEST_F(FtpTest, AbsentServerIsToldAfterThreeTriesAndTheFileIsKept)
{
    const int port = m_server.port();
    m_server.stop();
    run([&] {
        completeSettings(QStringLiteral("a"), port);
        QDir().mkpath(QStringLiteral("out"));
        writeFile(QStringLiteral("out/Song List.csv"), "data");
        QStringList statuses;
        EXPECT_FALSE(sendTo(false, QDir::current().filePath(QStringLiteral("out/Song List.csv")), [&] {
            yieldUntil([&] {
                if (QWidget *window = shownWindow(QStringLiteral("Upload files via FTP"))) {
                    const QString status = child<QLabel>(window, "?STATUSSTRING")->text();
                    if (statuses.isEmpty() || statuses.back() != status)
                        statuses << status;
                }
                return !m_messages->shown().isEmpty();
            }, 60s);
        }));
        EXPECT_TRUE(statuses.contains(QStringLiteral("Error - Restarting Send/Receive")));
        EXPECT_TRUE(QFile::exists(QStringLiteral("out/Song List.csv")));
    });
    ASSERT_EQ(m_messages->shown().size(), 1);
    const QString text = m_messages->shown().front().text;
    EXPECT_EQ(m_messages->shown().front().title, QStringLiteral("Upload files via FTP"));
    EXPECT_TRUE(text.contains(QStringLiteral("after 3 tries"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Song List.csv"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::current().filePath(QStringLiteral("out")))) << text.toStdString();
}

// First use asks for the settings; the password is stored protected, never in clear, and the
// job runs with it.
TEST_F(FtpTest, SettingsWindowKeepsThePasswordProtected)
{
    run([&] {
        writeFile(QStringLiteral("Song List.csv"), "data");
        EXPECT_TRUE(sendTo(false, QDir::current().filePath(QStringLiteral("Song List.csv")), [&] {
            QWidget *window = awaitWindow(QStringLiteral(" FTP Server Options"));
            ASSERT_TRUE(window);
            EXPECT_EQ(child<QLineEdit>(window, "?SEN2TMP:FTP_PASSWORD")->echoMode(), QLineEdit::Password);
            EXPECT_EQ(child<QComboBox>(window, "?SEN2TMP:ACTIVEORPASSIVE")->currentText(), QStringLiteral("Passive"));
            fill(window, "?SEN2TMP:FTP_SERVER", QStringLiteral("127.0.0.1"));
            fill(window, "?SEN2TMP:FTP_USER", FtpPeer::User);
            fill(window, "?SEN2TMP:FTP_PASSWORD", FtpPeer::Password);
            child<QSpinBox>(window, "?SEN2TMP:FTP_PORT")->setValue(m_server.port());
            click(window, "?SEND");
        }));
        EXPECT_EQ(storedSettings()->value(u"SEN2TMP:FTP_PASSWORD").toString(), FtpPeer::Password);
    });
    EXPECT_EQ(readFile(m_server.path(QStringLiteral("Song List.csv"))), "data");
    const QByteArray file = readFile(QStringLiteral("SENDTOTE.db"));
    EXPECT_FALSE(file.contains(FtpPeer::Password.toUtf8()));
    EXPECT_TRUE(file.contains("$gsb1$"));
}

// When the password cannot be protected (the protection key is unusable) the other settings
// are saved all the same and the password is never stored in clear; the user is told which key
// it is and what to do, and the file still goes with the password typed.
TEST_F(FtpTest, AnUnusableProtectionKeyNeverLosesTheOtherSettings)
{
    // The user's configuration folder (where the key is) is one in the test's own folder.
    struct ConfigHere {
        const QByteArray old = qgetenv("XDG_CONFIG_HOME");
        ConfigHere() { qputenv("XDG_CONFIG_HOME", QDir::current().absoluteFilePath(QStringLiteral("config")).toUtf8()); }
        ~ConfigHere() { qputenv("XDG_CONFIG_HOME", old); }
    } config;
    const QString key = platform::SecretBox::keyFilePath();
    ASSERT_TRUE(QDir().mkpath(key)); // a folder where the key should be
    run([&] {
        writeFile(QStringLiteral("Song List.csv"), "data");
        EXPECT_TRUE(sendTo(false, QDir::current().filePath(QStringLiteral("Song List.csv")), [&] {
            QWidget *window = awaitWindow(QStringLiteral(" FTP Server Options"));
            ASSERT_TRUE(window);
            fill(window, "?SEN2TMP:FTP_SERVER", QStringLiteral("127.0.0.1"));
            fill(window, "?SEN2TMP:FTP_USER", FtpPeer::User);
            fill(window, "?SEN2TMP:FTP_PASSWORD", FtpPeer::Password);
            child<QSpinBox>(window, "?SEN2TMP:FTP_PORT")->setValue(m_server.port());
            click(window, "?SEND");
        }));
        const auto record = storedSettings();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->value(u"SEN2TMP:FTP_SERVER").toString(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(record->value(u"SEN2TMP:FTP_USER").toString(), FtpPeer::User);
        EXPECT_EQ(record->value(u"SEN2TMP:FTP_PORT").toInteger(), m_server.port());
        EXPECT_EQ(record->value(u"SEN2TMP:FTP_PASSWORD").toString(), QString());
    });
    EXPECT_EQ(readFile(m_server.path(QStringLiteral("Song List.csv"))), "data");
    EXPECT_FALSE(readFile(QStringLiteral("SENDTOTE.db")).contains(FtpPeer::Password.toUtf8()));
    ASSERT_EQ(m_messages->shown().size(), 1);
    const QString text = m_messages->shown().front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("The FTP password was not saved: the protection key %1 is not a plain file")
                                  .arg(key)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Everything else was saved"))) << text.toStdString();
}

TEST_F(FtpTest, IncompleteSettingsAreNoted)
{
    run([&] {
        EXPECT_TRUE(sendTo(true, QStringLiteral("x.csv"), [&] {
            QWidget *window = awaitWindow(QStringLiteral(" FTP Server Options"));
            ASSERT_TRUE(window);
            fill(window, "?SEN2TMP:FTP_SERVER", QStringLiteral("ftp.example.org"));
            click(window, "?SEND");
        }));
        EXPECT_EQ(storedSettings()->value(u"SEN2TMP:FTP_SERVER").toString(), QStringLiteral("ftp.example.org"));
    });
    ASSERT_EQ(m_messages->shown().size(), 1);
    EXPECT_EQ(m_messages->shown().front().title, QStringLiteral("Note"));
    EXPECT_EQ(m_messages->shown().front().text,
              QStringLiteral("You need to enter the correct FTP settings\nin order to FTP the output."));
}

// Download rows: files chosen by pattern, temporary names skipped, the remote copy deleted
// after; a missing remote folder passes the download rows over.
TEST_F(FtpTest, DownloadRowsFetchWhatTheirPatternsChoose)
{
    QDir().mkpath(m_server.path(QStringLiteral("in/sub.csv")));
    for (const char *name : {"a.csv", "B.CSV", "c.csvtmp", "d.txt", "e.csv.bak"})
        writeFile(m_server.path(QStringLiteral("in/") + QString::fromLatin1(name)), name);
    run([&] {
        QDir().mkpath(QStringLiteral("got"));
        FtpFileRow row;
        row.action = FtpFileRow::Download;
        row.dir = QStringLiteral("got");
        row.remoteFile = QStringLiteral("*.CSV*");
        row.deleteAfter = 1;
        FtpParameters job;
        job.ftpDir = QStringLiteral("in");
        job.ignoreTempFiles = 1;
        EXPECT_TRUE(runJob({row}, job));

        job.ftpDir = QStringLiteral("missing");
        QDir().mkpath(QStringLiteral("none"));
        row.dir = QStringLiteral("none");
        EXPECT_TRUE(runJob({row}, job));
        EXPECT_TRUE(names(QStringLiteral("none")).isEmpty());
    });
    EXPECT_EQ(names(QStringLiteral("got")), (QStringList{QStringLiteral("a.csv"), QStringLiteral("b.csv"),
                                                         QStringLiteral("e.csv.bak")}));
    EXPECT_EQ(readFile(QStringLiteral("got/b.csv")), "B.CSV");
    EXPECT_EQ(names(m_server.path(QStringLiteral("in"))),
              (QStringList{QStringLiteral("c.csvtmp"), QStringLiteral("d.txt"), QStringLiteral("sub.csv")}));
}

TEST(FtpNamePattern, MatchesAsTheDownloadRowsWantIt)
{
    const struct {
        const char *name;
        const char *pattern;
        bool matches;
    } cases[] = {
        {"report.htm", "", true},
        {"report.htm", "*.*", true},
        {"report.htm", ".", true},
        {"report.htm", "rep*.htm", true},
        {"report.html", "rep*.htm", false},
        {"report.html", "rep*.htm*", true},
        {"summary.htm", "rep*.htm", false},
        {"readme", "*.txt", false},
        {"readme", "read*", true},
        {"a1.csv", "a?.csv", true},
        {"a12.csv", "a?.csv", false},
        {"report.htm", "REPORT.HTM", true},
        {"report.htm", "report.html", false},
    };
    for (const auto &row : cases)
        EXPECT_EQ(ftpNameMatches(QString::fromLatin1(row.name), QString::fromLatin1(row.pattern)), row.matches)
            << row.name << " / " << row.pattern;
}

// The files a row's local name chooses: only "*" and "?" are wildcards, any case.
TEST(FtpLocalFiles, OnlyStarsAndQuestionMarksAreWildcards)
{
    QDir().mkpath(QStringLiteral("out"));
    for (const char *name : {"report[1]a.csv", "report1a.csv", "report[1].csv", "Report[2]b.CSV", "report[1]a.txt"})
        ASSERT_TRUE(gig::test::writeFile(QStringLiteral("out/") + QString::fromLatin1(name), name));
    const struct {
        const char *pattern;
        QStringList files;
    } cases[] = {
        {"report[1]*.csv", {QStringLiteral("report[1].csv"), QStringLiteral("report[1]a.csv")}},
        {"report[2]?.csv", {QStringLiteral("Report[2]b.CSV")}},
        {"report?a.csv", {QStringLiteral("report1a.csv")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ftpLocalFiles(QStringLiteral("out"), QString::fromLatin1(c.pattern)), c.files) << c.pattern;
}

} // namespace gig::system::test
