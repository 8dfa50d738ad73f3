/*
 * Implements the FTP client on libcurl. Each command builds a fresh easy handle with newTransfer,
 * whose URL carries the host, port, percent-encoded folder and file, and hands it to the CurlPump
 * together with a completion handler. run() turns the libcurl result into done(), or into
 * errorTrap() through errorOf and fail(), and keeps the open flag. Listings and downloads have
 * their own handlers. Static callbacks move bytes between libcurl and the open QFile, QSaveFile or
 * listing buffer, and transferInfo keeps the atomic progress counters. Errors found before any
 * transfer starts are posted with a zero-delay timer, so they too arrive after the call has
 * returned.
 */
#include "platform/net/net_ftp_client.h"

#include "platform/core/file_error.h"
#include "platform/net/curl_transfer.h"

#include <QTimer>
#include <QUrl>

namespace gig::platform {

namespace {

// True for any C0 control character or DEL. A CR or LF inside a quoted command line could end that
// FTP command early and begin another, so runQuoted refuses such lines.
bool hasControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// A folder with "\" read as "/", without empty parts; an absolute folder keeps its leading "/".
QString cleanFolder(const QString &folder)
{
    QString text = folder;
    text.replace(u'\\', u'/');
    const bool absolute = text.startsWith(u'/');
    // Example: "\pub//docs\" becomes "/pub/docs", and "x//y/" becomes "x/y". A lone "/" keeps "/",
    // and ".." parts stay as they are for the server to resolve.
    const QString parts = text.split(u'/', Qt::SkipEmptyParts).join(u'/');
    return absolute ? u'/' + parts : parts;
}

// Percent-encodes each folder part separately, so characters such as space, "#" or "?" cannot
// change the URL's meaning. Example: "/pub/a b" gives "%2Fpub/a%20b".
QByteArray encodedPath(const QString &path)
{
    QByteArrayList parts;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts))
        parts.append(QUrl::toPercentEncoding(part));
    // An encoded "/" before the first part makes libcurl change to the root folder first.
    if (path.startsWith(u'/')) {
        // The root folder alone has no parts, so an empty part is added to carry the "%2F", giving
        // "%2F".
        if (parts.isEmpty())
            parts.append(QByteArray());
        parts.front().prepend("%2F");
    }
    return parts.join('/');
}

// Sorts libcurl results into the client's error kinds. Any code not listed here, a timeout
// included, counts as ConnectionLost.
NetFtpClient::Error errorOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return NetFtpClient::Error::ConnectFailed;
    case CURLE_LOGIN_DENIED:
        return NetFtpClient::Error::LoginFailed;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
        return NetFtpClient::Error::ServerRefused;
    case CURLE_READ_ERROR:
    case CURLE_WRITE_ERROR:
        return NetFtpClient::Error::LocalFile;
    default:
        return NetFtpClient::Error::ConnectionLost;
    }
}

} // namespace

NetFtpClient::NetFtpClient(QObject *parent)
    : QObject(parent)
{
    // Polls are passed on as progress() only while a file is being sent or received, so listings
    // and folder commands show no progress.
    connect(&m_pump, &detail::CurlPump::polled, this, [this] {
        if (m_upload || m_download)
            emit progress();
    });
}

NetFtpClient::~NetFtpClient() = default;

// Example: ("a/", "b") and ("a", "b") both give "a/b"; ("", "b") gives "b".
QString NetFtpClient::joined(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

std::unique_ptr<detail::CurlTransfer> NetFtpClient::newTransfer(const QString &folder,
                                                                const QString &file)
{
    auto transfer = std::make_unique<detail::CurlTransfer>();
    CURL *easy = transfer->handle();
    // A host holding ":" is taken as an IPv6 literal and bracketed, so its colons are not read as
    // the port separator; "[]:" stay unencoded below. A port of 0 or less falls back to 21.
    const QString host = serverHost.trimmed().contains(u':') ? u'[' + serverHost.trimmed() + u']'
                                                             : serverHost.trimmed();
    QByteArray url = "ftp://" + QUrl::toPercentEncoding(host, "[]:") + ':'
                     + QByteArray::number(controlPort > 0 ? controlPort : 21) + '/';
    const QByteArray path = encodedPath(folder);
    if (!path.isEmpty())
        url += path + '/';
    if (!file.isEmpty())
        url += QUrl::toPercentEncoding(file);
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    // libcurl copies string options, so the temporary UTF-8 arrays may end with the statement.
    curl_easy_setopt(easy, CURLOPT_USERNAME, user.toUtf8().constData());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password.toUtf8().constData());
    // "-" makes libcurl use active mode on the address of the control connection; left unset,
    // transfers are passive.
    if (!passiveMode)
        curl_easy_setopt(easy, CURLOPT_FTPPORT, "-");
    // ASCII mode is used only when binaryTransfer is false.
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, binaryTransfer ? 0L : 1L);
    transfer->setTimeout(inactiveTimeoutSeconds);
    return transfer;
}

void NetFtpClient::fail(const QString &command, Error error, int ftpError, const QString &text)
{
    // These kinds leave no usable session, so the open flag drops. ServerRefused and LocalFile
    // keep it as it was.
    if (error == Error::ConnectFailed || error == Error::ConnectionLost || error == Error::LoginFailed)
        m_open = false;
    emit errorTrap(error, ftpError, text, command);
}

void NetFtpClient::run(const QString &command, std::unique_ptr<detail::CurlTransfer> transfer,
                       std::function<void()> succeeded)
{
    m_pump.start(std::move(transfer), [this, command, succeeded](CURLcode result) {
        detail::CurlTransfer *finished = m_pump.transfer();
        if (result == CURLE_OK) {
            m_open = true;
            // The success step runs before done(), so a listener already sees its effect, such as
            // the new m_dir.
            if (succeeded)
                succeeded();
            emit done(command);
            return;
        }
        const Error error = errorOf(result);
        // A refused command means the log-in had succeeded.
        if (error == Error::ServerRefused)
            m_open = true; // logged in: only the command was refused
        // Only replies of 400 or above count as the server's error code; anything else, including
        // no reply, is reported as 0.
        const long reply = finished->responseCode();
        m_upload.reset();
        fail(command, error, reply >= 400 ? int(reply) : 0, finished->failureText(result));
    });
}

void NetFtpClient::changeDir(const QString &folder)
{
    const QString cleaned = cleanFolder(folder);
    // Example: m_dir "pub" and folder "..\docs" give "pub/../docs". m_dir changes only once the
    // server has accepted the folder.
    const QString target = cleaned.startsWith(u'/') ? cleaned : cleanFolder(joined(m_dir, cleaned));
    auto transfer = newTransfer(target, {});
    // With no body, libcurl only logs in and changes folder, so success shows that the folder can
    // be entered.
    curl_easy_setopt(transfer->handle(), CURLOPT_NOBODY, 1L);
    run(QStringLiteral("changedir"), std::move(transfer), [this, target] { m_dir = target; });
}

void NetFtpClient::runQuoted(const QString &command, const QStringList &lines)
{
    for (const QString &line : lines) {
        if (hasControl(line)) {
            // Deferred so that errorTrap follows the call, as it does for commands that reach the
            // server.
            QTimer::singleShot(0, this, [this, command] {
                fail(command, Error::ServerRefused, 0, tr("The name holds characters a server cannot take."));
            });
            return;
        }
    }
    auto transfer = newTransfer(m_dir, {});
    curl_easy_setopt(transfer->handle(), CURLOPT_NOBODY, 1L);
    // The lines are sent after an empty transfer in m_dir. A failing reply gives
    // CURLE_QUOTE_ERROR, which errorOf counts as ServerRefused.
    curl_easy_setopt(transfer->handle(), CURLOPT_POSTQUOTE, transfer->list(lines));
    run(command, std::move(transfer));
}

void NetFtpClient::makeDir(const QString &name)
{
    runQuoted(QStringLiteral("makedir"), {QStringLiteral("MKD ") + name});
}

void NetFtpClient::deleteFile(const QString &name)
{
    runQuoted(QStringLiteral("deletefile"), {QStringLiteral("DELE ") + name});
}

void NetFtpClient::rename(const QString &from, const QString &to)
{
    // RNFR and RNTO go in this order on one connection, as the rename pair needs.
    runQuoted(QStringLiteral("rename"), {QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to});
}

void NetFtpClient::getDirListing()
{
    listDir(Listing::Machine);
}

void NetFtpClient::listDir(Listing kind)
{
    // Cleared so that a names-only retry does not append to a failed machine listing.
    m_listingBytes.clear();
    auto transfer = newTransfer(m_dir, {});
    CURL *easy = transfer->handle();
    if (kind == Listing::Machine)
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "MLSD");
    else
        curl_easy_setopt(easy, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &NetFtpClient::writeListing);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    const QString command = QStringLiteral("getdirlisting");
    m_pump.start(std::move(transfer), [this, kind, command](CURLcode result) {
        detail::CurlTransfer *finished = m_pump.transfer();
        const long reply = finished->responseCode();
        if (result == CURLE_OK) {
            m_open = true;
            if (kind == Listing::Machine) {
                m_listing = parseMachineListing(m_listingBytes);
            } else {
                m_listing.clear();
                // A names-only listing says nothing about type or size, so each non-blank line
                // becomes a file of size -1. Trimming also drops a trailing "\r".
                for (const QByteArray &line : m_listingBytes.split('\n')) {
                    const QString name = QString::fromUtf8(line).trimmed();
                    if (!name.isEmpty())
                        m_listing.append({name, true, -1});
                }
            }
            emit done(command);
            return;
        }
        // A server without machine listings (command unknown or not implemented) still lists
        // names.
        if (kind == Listing::Machine && (reply == 500 || reply == 501 || reply == 502 || reply == 504))
            return listDir(Listing::NamesOnly);
        fail(command, errorOf(result), reply >= 400 ? int(reply) : 0, finished->failureText(result));
    });
}

QList<NetFtpClient::DirEntry> NetFtpClient::parseMachineListing(const QByteArray &listing)
{
    QList<DirEntry> entries;
    // Example: "type=file;size=1024; report.txt" gives {"report.txt", true, 1024}, and "type=dir;
    // docs" gives a folder of size -1. The name keeps everything after the first space.
    for (const QByteArray &raw : listing.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            continue;
        DirEntry entry;
        entry.name = QString::fromUtf8(line.mid(space + 1));
        if (entry.name.isEmpty())
            continue;
        QByteArray type;
        for (const QByteArray &fact : line.left(space).split(';')) {
            const qsizetype equals = fact.indexOf('=');
            const QByteArray key = fact.left(equals).toLower();
            if (key == "type")
                type = fact.mid(equals + 1).toLower();
            else if (key == "size")
                entry.size = fact.mid(equals + 1).toLongLong();
        }
        // The listed folder itself and its parent are skipped. Any other type but "file", such as
        // a link, counts as not a file.
        if (type == "cdir" || type == "pdir")
            continue;
        entry.isFile = type.isEmpty() || type == "file";
        entries.append(entry);
    }
    return entries;
}

void NetFtpClient::putFile(const QString &localPath, const QString &remoteName)
{
    const QString command = QStringLiteral("putfile");
    m_upload = std::make_unique<QFile>(localPath);
    if (!m_upload->open(QIODevice::ReadOnly)) {
        const QString text = tr("Could not open %1: %2").arg(localPath, m_upload->errorString());
        m_upload.reset();
        QTimer::singleShot(0, this, [this, command, text] { fail(command, Error::LocalFile, 0, text); });
        return;
    }
    // Upload counters start from the whole local size, so bytesLeftToSend is the full file before
    // the first callback.
    m_expected = m_upload->size();
    m_leftToSend = m_expected.load();
    m_leftToReceive = 0;
    auto transfer = newTransfer(m_dir, remoteName);
    CURL *easy = transfer->handle();
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &NetFtpClient::readUpload);
    curl_easy_setopt(easy, CURLOPT_READDATA, this);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(m_expected));
    // Progress reporting must be switched on for transferInfo to be called.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &NetFtpClient::transferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    run(command, std::move(transfer), [this] {
        m_leftToSend = 0;
        m_upload.reset();
    });
}

void NetFtpClient::getRemoteFile(const QString &remoteName, const QString &localPath)
{
    const QString command = QStringLiteral("getremotefile");
    // Written beside its final place and renamed when whole: a failed download leaves no part file.
    m_download = std::make_unique<QSaveFile>(localPath);
    if (!m_download->open(QIODevice::WriteOnly)) {
        const QString text = tr("Could not write %1: %2").arg(localPath, m_download->errorString());
        m_download.reset();
        QTimer::singleShot(0, this, [this, command, text] { fail(command, Error::LocalFile, 0, text); });
        return;
    }
    // The size is unknown (0) until the server reports a total through transferInfo.
    m_expected = 0;
    m_leftToSend = 0;
    m_leftToReceive = 0;
    auto transfer = newTransfer(m_dir, remoteName);
    CURL *easy = transfer->handle();
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &NetFtpClient::writeDownload);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &NetFtpClient::transferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    m_pump.start(std::move(transfer), [this, command](CURLcode result) {
        detail::CurlTransfer *finished = m_pump.transfer();
        // Success needs both the transfer and commitWhole. If the transfer succeeded but
        // committing did not, the failure is LocalFile with the save file's own text.
        if (result == CURLE_OK && commitWhole(*m_download)) {
            m_open = true;
            m_leftToReceive = 0;
            m_download.reset();
            emit done(command);
            return;
        }
        const QString text = result == CURLE_OK ? writeFailureText(*m_download) : finished->failureText(result);
        // A QSaveFile destroyed without commit discards its temporary file.
        m_download.reset();
        const long reply = finished->responseCode();
        fail(command, result == CURLE_OK ? Error::LocalFile : errorOf(result),
             reply >= 400 ? int(reply) : 0, text);
    });
}

void NetFtpClient::quit()
{
    // Closing the connections sends QUIT on an open control connection.
    abort();
    // Deferred so that done("quit") arrives after quit() has returned.
    QTimer::singleShot(0, this, [this] { emit done(QStringLiteral("quit")); });
}

void NetFtpClient::abort()
{
    // The pump is reset first; readUpload and writeDownload use m_upload and m_download without
    // checking them.
    m_pump.reset();
    m_open = false;
    m_dir.clear(); // a new connection starts in the log-in folder
    m_upload.reset();
    m_download.reset();
}

size_t NetFtpClient::readUpload(char *buffer, size_t size, size_t count, void *self)
{
    auto *client = static_cast<NetFtpClient *>(self);
    const qint64 read = client->m_upload->read(buffer, qint64(size * count));
    // A read error aborts the transfer. A return of 0 at end of file ends the upload normally.
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

size_t NetFtpClient::writeDownload(char *data, size_t size, size_t count, void *self)
{
    auto *client = static_cast<NetFtpClient *>(self);
    const qint64 written = client->m_download->write(data, qint64(size * count));
    // Any count short of what was offered makes libcurl stop with a write error, which errorOf
    // counts as LocalFile.
    return written < 0 ? 0 : size_t(written);
}

size_t NetFtpClient::writeListing(char *data, size_t size, size_t count, void *self)
{
    static_cast<NetFtpClient *>(self)->m_listingBytes.append(data, qsizetype(size * count));
    return size * count;
}

int NetFtpClient::transferInfo(void *self, curl_off_t downTotal, curl_off_t downNow, curl_off_t,
                               curl_off_t upNow)
{
    auto *client = static_cast<NetFtpClient *>(self);
    if (client->m_upload) {
        // Example: with 1000 bytes expected and 400 sent, 600 are left. A download is counted only
        // once the server has given a total: 5000 total and 1200 received give an expected 5000
        // and 3800 left. Returning 0 lets the transfer go on.
        client->m_leftToSend = client->m_expected - qint64(upNow);
    } else if (downTotal > 0) {
        client->m_expected = qint64(downTotal);
        client->m_leftToReceive = qint64(downTotal - downNow);
    }
    return 0;
}

} // namespace gig::platform
