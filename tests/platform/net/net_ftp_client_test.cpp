/*
 * Tests NetFtpClient against a local FTP server (FtpPeer) and against a peer that drops the
 * connection. Driver runs each asynchronous command in the same way: it clears the recorded
 * outcome, starts the command, then waits until the done or errorTrap signal names the command
 * that finished. The first test chains the commands in the order the transfer procedures use them:
 * folder changes and creation, upload to a temporary name, rename over the final name, listing,
 * download, delete and quit. It checks openFlag and currentDir between steps. Other tests cover
 * the error kind for each way a connection fails, password masking in NetTrace, parsing of machine
 * listings, and a download onto a full disk.
 */
#include "platform/net/net_ftp_client.h"
#include "platform/net/net_trace.h"

#include "full_disk.h"
#include "local_peer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using gig::platform::NetFtpClient;
using namespace gig::test;

namespace {

// Runs one command at a time and records how it ended.
class Driver {
public:
    // Points the client at the loopback server with the peer's own credentials. Both signals write
    // m_done, so run() sees an end whether the command succeeded or failed; errorTrap also records
    // the error kind, the server reply code and the text.
    explicit Driver(int port)
    {
        client.serverHost = QStringLiteral("127.0.0.1");
        client.controlPort = port;
        client.user = FtpPeer::User;
        client.password = FtpPeer::Password;
        client.inactiveTimeoutSeconds = 10;
        // done leaves the error fields at the values run() reset them to, so a success reads as
        // Error::None with ftpError 0.
        QObject::connect(&client, &NetFtpClient::done, [this](const QString &command) { m_done = command; });
        QObject::connect(&client, &NetFtpClient::errorTrap,
                         [this](NetFtpClient::Error error, int ftpError, const QString &text, const QString &command) {
                             m_done = command;
                             m_error = error;
                             m_ftpError = ftpError;
                             m_text = text;
                         });
    }

    // Runs the command; answers whether it succeeded.
    bool run(const std::function<void()> &command)
    {
        // Resetting before each command stops the previous command's outcome from ending the wait
        // or deciding the answer.
        m_done.clear();
        m_error = NetFtpClient::Error::None;
        m_ftpError = 0;
        m_text.clear();
        command();
        // If the wait runs out with no signal, m_done stays empty and run() answers false.
        waitUntil([&] { return !m_done.isEmpty(); }, 60);
        // Success needs both an end and no recorded error, because errorTrap sets m_done too.
        return !m_done.isEmpty() && m_error == NetFtpClient::Error::None;
    }

    // Public so that tests read the outcome directly; m_done holds the lower-case command name the
    // client reports, such as "changedir".
    NetFtpClient client;
    QString m_done;
    NetFtpClient::Error m_error = NetFtpClient::Error::None;
    int m_ftpError = 0;
    QString m_text;
};

// Returns the marker "<missing>" when the file cannot be opened, so a comparison with expected
// bytes fails visibly rather than matching an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed open ends only this helper, not the calling test, because ASSERT_TRUE returns from the
// function it is in.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The commands the upload and download procedures chain, against a real server.
TEST(NetFtpClient, CommandsWorkOnARealServer)
{
    FtpPeer server;
    ASSERT_TRUE(server.start());
    Driver ftp(server.port());
    NetFtpClient &client = ftp.client;
    EXPECT_FALSE(client.openFlag());

    // A missing folder is refused with the server's reply code, and the client stays where it was.
    EXPECT_FALSE(ftp.run([&] { client.changeDir(QStringLiteral("a/b")); }));
    // The failing command is still reported by name, so the caller knows which step of a chain
    // ended.
    EXPECT_EQ(ftp.m_done, QStringLiteral("changedir"));
    EXPECT_EQ(ftp.m_error, NetFtpClient::Error::ServerRefused);
    EXPECT_EQ(ftp.m_ftpError, 550);
    // A refusal by the server leaves the session open, and currentDir stays empty because the
    // change did not happen.
    EXPECT_TRUE(client.openFlag());
    EXPECT_EQ(client.currentDir(), QString());

    // Folders are created and entered one level at a time; "b c" checks that a name with a blank
    // goes through unchanged.
    ASSERT_TRUE(ftp.run([&] { client.makeDir(QStringLiteral("a")); }));
    EXPECT_EQ(ftp.m_done, QStringLiteral("makedir"));
    ASSERT_TRUE(ftp.run([&] { client.changeDir(QStringLiteral("a")); }));
    ASSERT_TRUE(ftp.run([&] { client.makeDir(QStringLiteral("b c")); }));
    ASSERT_TRUE(ftp.run([&] { client.changeDir(QStringLiteral("b c")); }));
    // Relative changes are joined with '/', so "a" then "b c" gives "a/b c".
    EXPECT_EQ(client.currentDir(), QStringLiteral("a/b c"));
    EXPECT_TRUE(QDir(server.path(QStringLiteral("a/b c"))).exists());

    QByteArray bytes;
    // 300000 bytes cycling through the values 0 to 250; the checks after the upload and the
    // download compare every byte.
    for (int i = 0; i < 300000; ++i)
        bytes.append(char(i % 251));
    writeFile(QStringLiteral("Song List.csv"), bytes);
    qint64 lastLeft = -1;
    const auto watch = QObject::connect(&client, &NetFtpClient::progress, [&] {
        EXPECT_EQ(client.expectedFileSize(), bytes.size());
        lastLeft = client.bytesLeftToSend();
    });
    // The upload goes to a temporary name in the current remote folder, "a/b c", as the transfer
    // procedure does before renaming.
    ASSERT_TRUE(ftp.run([&] { client.putFile(QStringLiteral("Song List.csv"), QStringLiteral("Song List.csvtmp")); }))
        << ftp.m_text.toStdString();
    EXPECT_EQ(ftp.m_done, QStringLiteral("putfile"));
    EXPECT_EQ(lastLeft, 0);
    // Disconnected so that the later download does not run these upload checks.
    QObject::disconnect(watch);
    EXPECT_EQ(fileBytes(server.path(QStringLiteral("a/b c/Song List.csvtmp"))), bytes);

    // The rename replaces a file of the final name in one step.
    writeFile(server.path(QStringLiteral("a/b c/Song List.csv")), "old");
    // A subfolder makes the listing hold an entry that is not a file.
    QDir(server.path(QStringLiteral("a/b c"))).mkdir(QStringLiteral("sub"));
    // The target name already holds "old", so this checks that the rename overwrites it.
    ASSERT_TRUE(ftp.run([&] { client.rename(QStringLiteral("Song List.csvtmp"), QStringLiteral("Song List.csv")); }))
        << ftp.m_text.toStdString();
    EXPECT_EQ(fileBytes(server.path(QStringLiteral("a/b c/Song List.csv"))), bytes);
    EXPECT_FALSE(QFile::exists(server.path(QStringLiteral("a/b c/Song List.csvtmp"))));

    ASSERT_TRUE(ftp.run([&] { client.getDirListing(); }));
    const auto listing = client.dirListing();
    // Exactly two entries: the renamed file and "sub". The temporary name is gone, and no "." or
    // ".." entries appear.
    ASSERT_EQ(listing.size(), 2);
    for (const auto &entry : listing) {
        if (entry.name == QStringLiteral("sub")) {
            EXPECT_FALSE(entry.isFile);
        } else {
            EXPECT_EQ(entry.name, QStringLiteral("Song List.csv"));
            EXPECT_TRUE(entry.isFile);
            EXPECT_EQ(entry.size, bytes.size());
        }
    }

    ASSERT_TRUE(ftp.run([&] { client.getRemoteFile(QStringLiteral("Song List.csv"), QStringLiteral("back.csv")); }));
    EXPECT_EQ(fileBytes(QStringLiteral("back.csv")), bytes);

    ASSERT_TRUE(ftp.run([&] { client.deleteFile(QStringLiteral("Song List.csv")); }));
    EXPECT_FALSE(QFile::exists(server.path(QStringLiteral("a/b c/Song List.csv"))));
    // Deleting the same file again is refused with 550, and the error text carries the reply code.
    EXPECT_FALSE(ftp.run([&] { client.deleteFile(QStringLiteral("Song List.csv")); }));
    EXPECT_EQ(ftp.m_ftpError, 550);
    EXPECT_TRUE(ftp.m_text.contains(QStringLiteral("550"))) << ftp.m_text.toStdString();

    // A folder from the root, and a failed download that leaves no part file.
    ASSERT_TRUE(ftp.run([&] { client.changeDir(QStringLiteral("/a")); }));
    EXPECT_EQ(client.currentDir(), QStringLiteral("/a"));
    EXPECT_FALSE(ftp.run([&] { client.getRemoteFile(QStringLiteral("nothing.csv"), QStringLiteral("nothing.csv")); }));
    // The failed download leaves no local file at all, not even a partial one.
    EXPECT_FALSE(QFile::exists(QStringLiteral("nothing.csv")));

    // quit ends with done("quit") and closes the session.
    ASSERT_TRUE(ftp.run([&] { client.quit(); }));
    EXPECT_EQ(ftp.m_done, QStringLiteral("quit"));
    EXPECT_FALSE(client.openFlag());
}

TEST(NetFtpClient, FailuresSayWhatWentWrong)
{
    FtpPeer server;
    ASSERT_TRUE(server.start());
    LocalPeer dropping;
    ASSERT_TRUE(dropping.start({QStringLiteral("drop")}));
    // Each row names a failure, where it comes from and the error kind and reply code it must
    // produce; connection failures carry reply code 0.
    const struct {
        const char *name;
        int port;
        QString password;
        NetFtpClient::Error error;
        int ftpError;
    } cases[] = {
        {"absent", absentPort(), FtpPeer::Password, NetFtpClient::Error::ConnectFailed, 0},
        {"dropping", dropping.port(), FtpPeer::Password, NetFtpClient::Error::ConnectionLost, 0},
        {"wrong password", server.port(), QStringLiteral("wrong"), NetFtpClient::Error::LoginFailed, 530},
    };
    for (const auto &row : cases) {
        // A fresh Driver for each row, so no session or outcome carries over between rows.
        Driver ftp(row.port);
        // Set after construction, which overrides the correct password the Driver put in.
        ftp.client.password = row.password;
        // The connection and login happen inside the first command, so each failure is reported as
        // "changedir" even though the folder change never ran.
        EXPECT_FALSE(ftp.run([&] { ftp.client.changeDir(QStringLiteral("x")); })) << row.name;
        EXPECT_EQ(ftp.m_done, QStringLiteral("changedir")) << row.name;
        EXPECT_EQ(ftp.m_error, row.error) << row.name << ": " << ftp.m_text.toStdString();
        EXPECT_EQ(ftp.m_ftpError, row.ftpError) << row.name;
        EXPECT_FALSE(ftp.m_text.isEmpty()) << row.name;
        // Every one of these failures leaves the client without an open session.
        EXPECT_FALSE(ftp.client.openFlag()) << row.name;
    }

    // A name that would smuggle a second command in is never sent.
    Driver ftp(server.port());
    // The CR LF inside the name would end the DELE line and start a second command; the client
    // refuses it and reports a deletefile error.
    EXPECT_FALSE(ftp.run([&] { ftp.client.deleteFile(QStringLiteral("x\r\nRMD /")); }));
    EXPECT_EQ(ftp.m_done, QStringLiteral("deletefile"));
}

TEST(NetFtpClient, TraceNeverShowsThePassword)
{
    FtpPeer server;
    ASSERT_TRUE(server.start());
    QStringList trace;
    gig::platform::NetTrace::setSink([&](const QString &line) { trace.append(line); });
    gig::platform::NetTrace::setEnabled(true);
    Driver ftp(server.port());
    const bool listed = ftp.run([&] { ftp.client.getDirListing(); });
    gig::platform::NetTrace::setEnabled(false);
    gig::platform::NetTrace::setSink(nullptr);

    ASSERT_TRUE(listed) << ftp.m_text.toStdString();
    // Outgoing lines are traced with "> "; the password argument appears as four asterisks
    // whatever its length.
    EXPECT_TRUE(trace.contains(QStringLiteral("> PASS ****")));
    EXPECT_TRUE(trace.contains(QStringLiteral("> USER gig")));
    // Encryption is asked for; this server does not offer it.
    EXPECT_FALSE(trace.filter(QStringLiteral("> AUTH")).isEmpty());
    // No trace line, sent or received, may contain the test password.
    for (const QString &line : std::as_const(trace))
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret"))) << line.toStdString();
}

TEST(NetFtpClient, MachineListingKeepsEntriesAndTheirKind)
{
    // Facts come before the first "; ", and the name is everything after it. The lines hold the
    // current and parent folder entries, a fact name in mixed case, and a name that contains "; ".
    const QByteArray listing = "type=cdir;perm=el; .\r\n"
                               "type=pdir;perm=el; ..\r\n"
                               "type=dir;modify=20240101000000; Old Gigs\r\n"
                               "size=12;type=file;modify=20240101000000; report.htm\r\n"
                               "Type=File;Size=3; name with ; semicolon.csv\r\n"
                               "type=OS.unix=slink:/x; link\r\n";
    const auto entries = NetFtpClient::parseMachineListing(listing);
    // Six lines give four entries: the cdir and pdir lines are dropped.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].name, QStringLiteral("Old Gigs"));
    EXPECT_FALSE(entries[0].isFile);
    EXPECT_EQ(entries[1].name, QStringLiteral("report.htm"));
    EXPECT_EQ(entries[1].size, 12);
    // The name is split off at the first "; " only, so the later semicolon stays in the name;
    // "Type=File" is read regardless of case.
    EXPECT_EQ(entries[2].name, QStringLiteral("name with ; semicolon.csv"));
    EXPECT_TRUE(entries[2].isFile);
    // A link entry, whose type is neither file nor folder, counts as not a file.
    EXPECT_FALSE(entries[3].isFile);
}

// A download small enough to wait in the write buffer until it is saved, on a disk that is full
// by then: a local-file error with the system's reason, and the older file stays whole.
TEST(NetFtpClient, ADownloadOnAFullDiskKeepsTheOlderFile)
{
    FtpPeer server;
    ASSERT_TRUE(server.start());
    // The remote file is 200 bytes, and a local file of the same name already holds "older".
    writeFile(server.path(QStringLiteral("Song List.csv")), QByteArray(200, 'x'));
    writeFile(QStringLiteral("Song List.csv"), "older");
    Driver ftp(server.port());
    bool fetched = true;
    {
        // FullDisk is in force only inside this block, so the checks below read the disk normally
        // again.
        const FullDisk full(16);
        fetched = ftp.run([&] { ftp.client.getRemoteFile(QStringLiteral("Song List.csv"), QStringLiteral("Song List.csv")); });
    }
    EXPECT_FALSE(fetched);
    EXPECT_EQ(ftp.m_error, NetFtpClient::Error::LocalFile);
    // The text must include the system's message for EFBIG.
    EXPECT_TRUE(ftp.m_text.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << ftp.m_text.toStdString();
    EXPECT_EQ(fileBytes(QStringLiteral("Song List.csv")), QByteArray("older"));
    // The current folder holds only the older file, hidden files included, so no temporary
    // download file is left behind.
    EXPECT_EQ(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Song List.csv")});
}
