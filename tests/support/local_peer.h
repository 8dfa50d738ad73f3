#pragma once

// Real network peers for tests: an SMTP sink, an FTP server or a connection dropper (see
// tests/fixtures/net/net_peers.py), each on a free loopback port, stopped when the object goes.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

namespace gig::test {

inline QString netFixture(const QString &name)
{
    return QStringLiteral(GIG_FIXTURES_DIR "/net/") + name;
}

// Waits, running the main loop, until `done` holds or `seconds` have passed.
inline bool waitUntil(const std::function<bool()> &done, int seconds = 20)
{
    QDeadlineTimer deadline(qint64(seconds) * 1000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A loopback port with nobody listening on it.
inline int absentPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

class LocalPeer {
public:
    LocalPeer() = default;
    LocalPeer(const LocalPeer &) = delete;
    LocalPeer &operator=(const LocalPeer &) = delete;
    ~LocalPeer() { stop(); }

    // Starts the peer with these arguments (its kind first); answers whether it listens.
    bool start(const QStringList &arguments)
    {
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments(QStringList{netFixture(QStringLiteral("net_peers.py"))} + arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(20000))
            return false;
        QDeadlineTimer deadline(20000);
        while (!m_process.canReadLine() && !deadline.hasExpired()
               && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(200);
        m_port = m_process.readLine().trimmed().toInt();
        return m_port > 0;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

// An SMTP sink and the messages it has accepted.
class MailSink {
public:
    // `mode` is empty, "refuse", "slow" or "tls".
    bool start(const QString &mode = {})
    {
        QStringList arguments{QStringLiteral("smtp"), m_folder.path()};
        if (!mode.isEmpty())
            arguments.append(mode);
        if (mode == QLatin1String("tls"))
            arguments << netFixture(QStringLiteral("localhost.crt")) << netFixture(QStringLiteral("localhost.key"));
        return m_peer.start(arguments);
    }
    int port() const { return m_peer.port(); }

    struct Message {
        QString from;
        QStringList to;
        bool tls = false;
        QString data;
    };

    QList<Message> messages() const
    {
        QList<Message> result;
        const QStringList files = QDir(m_folder.path()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        for (const QString &name : files) {
            QFile file(m_folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            Message message;
            message.from = object.value(QStringLiteral("from")).toString();
            for (const QJsonValue &to : object.value(QStringLiteral("to")).toArray())
                message.to.append(to.toString());
            message.tls = object.value(QStringLiteral("tls")).toBool();
            message.data = object.value(QStringLiteral("data")).toString();
            result.append(message);
        }
        return result;
    }

private:
    QTemporaryDir m_folder;
    LocalPeer m_peer;
};

// An FTP server over a folder of its own, user "gig" with password "s3cret pass", who starts in
// the server's root folder or in `login` ("/home/gig") when one is given.
class FtpPeer {
public:
    static inline const QString User = QStringLiteral("gig");
    static inline const QString Password = QStringLiteral("s3cret pass");

    bool start(const QString &login = {})
    {
        QStringList arguments{QStringLiteral("ftp"), m_root.path(), User, Password};
        if (!login.isEmpty())
            arguments.append(login);
        return m_peer.start(arguments);
    }
    void stop() { m_peer.stop(); }
    int port() const { return m_peer.port(); }
    // A path inside the served folder.
    QString path(const QString &relative) const { return m_root.filePath(relative); }

private:
    QTemporaryDir m_root;
    LocalPeer m_peer;
};

} // namespace gig::test
