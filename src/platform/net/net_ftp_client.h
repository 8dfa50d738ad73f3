#pragma once

#include "platform/net/curl_pump.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QSaveFile>
#include <QString>

#include <atomic>
#include <memory>

namespace gig::platform {

// An FTP client that runs one command at a time without blocking the window that waits for it.
// Each command ends with done(name) ("changedir", "getdirlisting", "putfile", "getremotefile",
// "makedir", "deletefile", "rename", "quit") or with errorTrap(), always from the main loop.
// The control connection opens with the first command and stays open until quit() or abort().
// The remote folder is followed by the client: names are relative to the folder it is in.
// Encryption is used whenever the server offers it. The password goes only to the log-in
// command, which every trace masks.
class NetFtpClient : public QObject {
    Q_OBJECT
public:
    enum class Error {
        None,
        ConnectFailed, // no connection: refused, unknown host, nobody listening
        ServerRefused, // the server answered a command with an error reply (see ftpError)
        LoginFailed,
        ConnectionLost, // dropped, timed out or otherwise failed on the way
        LocalFile,      // the local file could not be read or written
    };

    struct DirEntry {
        QString name;
        bool isFile = true;
        qint64 size = -1;
    };

    explicit NetFtpClient(QObject *parent = nullptr);
    ~NetFtpClient() override;

    QString serverHost;
    int controlPort = 21;
    QString user;
    QString password;
    bool passiveMode = true;
    bool binaryTransfer = true;
    int inactiveTimeoutSeconds = 30;

    void changeDir(const QString &folder);
    void getDirListing();
    void putFile(const QString &localPath, const QString &remoteName);
    void getRemoteFile(const QString &remoteName, const QString &localPath);
    void makeDir(const QString &name);
    void deleteFile(const QString &name);
    void rename(const QString &from, const QString &to);
    // Closes the connection politely; done("quit") follows.
    void quit();
    // Drops the command in progress and the connection; nothing is reported. The next command
    // connects again, in the log-in folder.
    void abort();

    bool openFlag() const { return m_open; }
    bool busy() const { return m_pump.busy(); }
    // The folder the client is in, "/"-separated, relative to the log-in folder unless it
    // starts with "/"; empty for the log-in folder.
    const QString &currentDir() const { return m_dir; }
    const QList<DirEntry> &dirListing() const { return m_listing; }

    // Sizes of the transfer in progress, for a progress display.
    qint64 expectedFileSize() const { return m_expected; }
    qint64 bytesLeftToSend() const { return m_leftToSend; }
    qint64 bytesLeftToReceive() const { return m_leftToReceive; }

    // Parses a machine listing (one "facts; name" line per entry).
    static QList<DirEntry> parseMachineListing(const QByteArray &listing);

signals:
    void done(const QString &command);
    // `error` says what went wrong; `ftpError` is the server's reply code when it answered with
    // one (0 otherwise); `text` says it in words, with the server's answer.
    void errorTrap(gig::platform::NetFtpClient::Error error, int ftpError, const QString &text,
                   const QString &command);
    void progress();

private:
    enum class Listing { Machine, NamesOnly };

    std::unique_ptr<detail::CurlTransfer> newTransfer(const QString &folder, const QString &file);
    void run(const QString &command, std::unique_ptr<detail::CurlTransfer> transfer,
             std::function<void()> succeeded = {});
    // A command run by itself after changing to the current folder.
    void runQuoted(const QString &command, const QStringList &lines);
    void listDir(Listing kind);
    void fail(const QString &command, Error error, int ftpError, const QString &text);
    static QString joined(const QString &folder, const QString &name);

    static size_t readUpload(char *buffer, size_t size, size_t count, void *self);
    static size_t writeDownload(char *data, size_t size, size_t count, void *self);
    static size_t writeListing(char *data, size_t size, size_t count, void *self);
    static int transferInfo(void *self, curl_off_t downTotal, curl_off_t downNow,
                            curl_off_t upTotal, curl_off_t upNow);

    detail::CurlPump m_pump;
    bool m_open = false;
    QString m_dir;
    QList<DirEntry> m_listing;
    QByteArray m_listingBytes;
    std::unique_ptr<QFile> m_upload;
    std::unique_ptr<QSaveFile> m_download;
    // Moved by libcurl's progress callback during a turn, read between and during turns.
    std::atomic<qint64> m_expected = 0;
    std::atomic<qint64> m_leftToSend = 0;
    std::atomic<qint64> m_leftToReceive = 0;
};

} // namespace gig::platform
