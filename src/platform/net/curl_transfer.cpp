/*
 * Wraps one libcurl easy handle and owns the string lists and MIME structure its options point at,
 * freeing them with it. The debug callback receives every reply line and every outgoing command:
 * replies become the last reply until QUIT has been sent, and both are traced with log-in secrets
 * masked. failureText joins libcurl's error text with that last reply when it is an error reply.
 */
#include "platform/net/curl_transfer.h"

#include "platform/net/net_trace.h"

#include <QUrl>

namespace gig::platform::detail {

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

} // namespace

CurlTransfer::CurlTransfer()
{
    // A function-local static is built once, on the first transfer, so curl_global_init runs
    // before any easy handle is made.
    static CurlGlobal global;
    m_easy = curl_easy_init();
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_error);
    // The pump drives this handle from threads other than the main one, so libcurl must not use
    // signals for its time-outs.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    // Verbose only feeds our debug callback, which keeps the server's answers and traces.
    curl_easy_setopt(m_easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(m_easy, CURLOPT_DEBUGFUNCTION, &CurlTransfer::debug);
    curl_easy_setopt(m_easy, CURLOPT_DEBUGDATA, this);
    // Encryption whenever the server offers it; a plain server is still served.
    curl_easy_setopt(m_easy, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
}

CurlTransfer::~CurlTransfer()
{
    // The easy handle goes first, before the MIME structure and lists its options still point at.
    curl_easy_cleanup(m_easy);
    curl_mime_free(m_mime);
    for (curl_slist *list : m_lists)
        curl_slist_free_all(list);
}

curl_slist *CurlTransfer::list(const QStringList &items)
{
    curl_slist *list = nullptr;
    for (const QString &item : items)
        list = curl_slist_append(list, item.toUtf8().constData());
    m_lists.push_back(list);
    return list;
}

curl_mime *CurlTransfer::mime()
{
    if (!m_mime)
        m_mime = curl_mime_init(m_easy);
    return m_mime;
}

void CurlTransfer::setTimeout(int seconds)
{
    // A zero or negative value becomes one second: setTimeout(0) gives 1-second limits.
    const long limit = seconds > 0 ? seconds : 1;
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, limit);
    curl_easy_setopt(m_easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, limit);
    // With the next line, a transfer that moves less than one byte a second for `limit` seconds is
    // ended as stalled.
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, limit);
}

long CurlTransfer::responseCode() const
{
    long code = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

QString CurlTransfer::serverName() const
{
    char *address = nullptr;
    curl_easy_getinfo(m_easy, CURLINFO_EFFECTIVE_URL, &address);
    const QUrl url(QString::fromUtf8(address));
    long port = url.port();
    if (port < 0)
        curl_easy_getinfo(m_easy, CURLINFO_PRIMARY_PORT, &port);
    return port > 0 ? QStringLiteral("%1 (port %2)").arg(url.host()).arg(port) : url.host();
}

QString CurlTransfer::failureText(CURLcode code) const
{
    QString text = QString::fromUtf8(m_error).trimmed();
    // m_error stays empty when libcurl left no detail, so the generic text for the code is used
    // instead.
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
    // Encryption stays verified; the user is told what was refused and what would mend it.
    if (code == CURLE_PEER_FAILED_VERIFICATION)
        return QStringLiteral("The certificate of the server %1 could not be verified (%2), so nothing was sent "
                              "to it. If you trust this server, install the server's certificate as trusted on "
                              "this computer (the server's administrator can give it to you), then try again.")
            .arg(serverName(), text);
    // Only replies starting with 4 or 5 are error replies in SMTP and FTP: "550 Mailbox
    // unavailable" is appended, "250 OK" is not.
    const QChar first = m_lastReply.isEmpty() ? QChar() : m_lastReply.front();
    if (first == u'4' || first == u'5')
        text += QStringLiteral(" (server answered: %1)").arg(m_lastReply);
    return text;
}

int CurlTransfer::debug(CURL *, curl_infotype type, char *data, size_t size, void *self)
{
    auto *transfer = static_cast<CurlTransfer *>(self);
    const QByteArray bytes(data, qsizetype(size));
    if (type == CURLINFO_HEADER_IN) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (!line.isEmpty()) {
            // The answer to a closing QUIT would hide the one that made the transfer fail.
            if (!transfer->m_quitting)
                transfer->m_lastReply = line;
            NetTrace::line(QStringLiteral("< ") + line);
        }
    } else if (type == CURLINFO_HEADER_OUT) {
        // Once QUIT has gone, later incoming lines are still traced but no longer replace
        // m_lastReply.
        if (bytes.startsWith("QUIT"))
            transfer->m_quitting = true;
        transfer->traceOut(bytes);
    }
    return 0;
}

void CurlTransfer::traceOut(const QByteArray &bytes) const
{
    if (!NetTrace::enabled())
        return;
    // A mail header block arrives in one piece; commands arrive one at a time.
    for (const QByteArray &line : bytes.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            NetTrace::line(QStringLiteral("> ") + maskedCommand(trimmed));
    }
}

QString maskedCommand(const QByteArray &line)
{
    const QList<QByteArray> words = line.split(' ');
    // Upper-cased so that "pass x" is masked as well, as "PASS ****".
    const QByteArray verb = words.front().toUpper();
    if ((verb == "PASS" || verb == "ACCT") && words.size() > 1)
        return QString::fromLatin1(verb) + QStringLiteral(" ****");
    // "AUTH TLS" asks for encryption and is worth seeing; a mechanism's credentials are not.
    if (verb == "AUTH" && words.size() > 2)
        return QStringLiteral("AUTH %1 ****").arg(QString::fromLatin1(words.at(1)));
    // Anything else, "AUTH TLS" included since it has only two words, is shown as sent.
    return QString::fromUtf8(line);
}

} // namespace gig::platform::detail
