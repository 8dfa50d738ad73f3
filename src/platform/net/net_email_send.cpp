/*
 * Checks a message's server, addresses and attachments, then builds an SMTP transfer from them and
 * hands it to the pump. Every recipient, Bcc included, goes into the envelope, while only To and
 * Cc are written as headers. The bodies become MIME parts (text alone, or text and HTML as
 * alternatives), followed by base64 attachments. Failures found before sending and failures of the
 * transfer both reach the caller as errorTrap.
 */
#include "platform/net/net_email_send.h"

#include "platform/net/curl_transfer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cstring>

namespace gig::platform {

namespace {

bool hasControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// Control characters (line breaks among them) become blanks: a header value stays one line.
QString oneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    }
    return line;
}

bool plainAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        // Bytes above 0x7e fail, so any UTF-8 multibyte sequence makes the text not plain.
        if (static_cast<unsigned char>(c) > 0x7e)
            return false;
    }
    return true;
}

// An address that can go into an SMTP command and a header as it is.
bool usableAddress(const QString &address)
{
    // Angle brackets, commas and semicolons are refused because the address is later wrapped in <
    // > and joined into comma-separated headers; an address without @ is refused too.
    return address.contains(u'@') && !hasControl(address) && !address.contains(u'<')
           && !address.contains(u'>') && !address.contains(u',') && !address.contains(u';');
}

bool longLines(const QByteArray &text)
{
    qsizetype start = 0;
    // Each line is measured without its newline; start may run one past the last newline, so the
    // final line is checked too.
    while (start <= text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        // A single line over 990 bytes is enough to send the part quoted-printable.
        if (end - start > 990)
            return true;
        start = end + 1;
    }
    return false;
}

void addBodyPart(curl_mime *mime, const QString &body, const char *type)
{
    const QByteArray bytes = body.toUtf8();
    curl_mimepart *part = curl_mime_addpart(mime);
    curl_mime_data(part, bytes.constData(), size_t(bytes.size()));
    curl_mime_type(part, type);
    // Plain 7-bit text travels as it is; anything else (and HTML always) quoted-printable.
    const bool sevenBit = std::strcmp(type, "text/plain; charset=utf-8") == 0 && plainAscii(bytes)
                          && !longLines(bytes);
    curl_mime_encoder(part, sevenBit ? "7bit" : "quoted-printable");
}

// A message identifier no other message has: random, in the sender's own domain.
QString messageId(const QString &sender)
{
    QString domain = sender.mid(sender.lastIndexOf(u'@') + 1);
    domain.remove(u' ');
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");
    return u'<' + QUuid::createUuid().toString(QUuid::Id128) + u'@' + domain + u'>';
}

} // namespace

NetEmailSend::NetEmailSend(QObject *parent)
    : QObject(parent)
{
}

int NetEmailSend::transferInfo(void *self, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent)
{
    // libcurl calls this within a turn, as the message goes and while it waits for the server's
    // acceptance; a change is passed on to the main loop.
    auto *mail = static_cast<NetEmailSend *>(self);
    // exchange records the new count and returns the old one in one step, so repeated calls with
    // the same count, as while waiting for acceptance, emit nothing.
    if (mail->m_sentShown.exchange(qint64(sent)) != qint64(sent))
        emit mail->progress(qint64(sent), qint64(std::max<curl_off_t>(total, 0)));
    return 0;
}

NetEmailSend::~NetEmailSend() = default;

QStringList NetEmailSend::splitAddresses(const QString &list)
{
    QStringList addresses;
    for (const QString &part : list.split(QRegularExpression(QStringLiteral("[,;]")))) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            addresses.append(address);
    }
    return addresses;
}

QByteArray NetEmailSend::encodedSubject(const QString &subject)
{
    const QByteArray bytes = oneLine(subject).toUtf8();
    if (plainAscii(bytes))
        return bytes;
    // Encoded words of at most 45 bytes each, never splitting a UTF-8 sequence, folded onto
    // continuation lines.
    QByteArrayList words;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = std::min(start + 45, bytes.size());
        // Backs off while the byte at end is a UTF-8 continuation byte (10xxxxxx): with a 2-byte
        // character at bytes 44 and 45, end moves from 45 to 44.
        while (end < bytes.size() && (static_cast<unsigned char>(bytes.at(end)) & 0xc0) == 0x80)
            --end;
        words.append("=?UTF-8?B?" + bytes.mid(start, end - start).toBase64() + "?=");
        start = end;
    }
    return words.join("\r\n ");
}

void NetEmailSend::fail(const QString &text)
{
    // Deferred to the event loop, so the error arrives after sendMail returns, just as a transfer
    // failure does.
    QTimer::singleShot(0, this, [this, text] { emit errorTrap(text, QStringLiteral("SendMail")); });
}

void NetEmailSend::kill()
{
    // Cuts the running transfer and closes the pump's connections; no messageSent or errorTrap
    // follows.
    m_pump.reset();
}

void NetEmailSend::sendMail()
{
    const QStringList to = splitAddresses(toList);
    const QStringList cc = splitAddresses(ccList);
    const QStringList bcc = splitAddresses(bccList);
    const QString sender = from.trimmed();
    if (server.trimmed().isEmpty() || hasControl(server))
        return fail(tr("No usable mail server is set."));
    if (!usableAddress(sender))
        return fail(tr("The sender address \"%1\" cannot be used.").arg(oneLine(sender)));
    if (to.isEmpty() && cc.isEmpty() && bcc.isEmpty())
        return fail(tr("The message has no recipient."));
    // Bcc addresses join the envelope here but never a header below, so other recipients do not
    // see them.
    QStringList recipients = to + cc + bcc;
    for (const QString &address : std::as_const(recipients)) {
        if (!usableAddress(address))
            return fail(tr("The address \"%1\" cannot be used.").arg(oneLine(address)));
    }
    QStringList files;
    for (const QString &name : attachmentList.split(u';')) {
        const QString file = name.trimmed();
        if (file.isEmpty())
            continue;
        // Checked now, so an unreadable attachment is reported before any connection is made.
        if (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable())
            return fail(tr("The attachment \"%1\" cannot be read.").arg(oneLine(file)));
        files.append(file);
    }

    auto transfer = std::make_unique<detail::CurlTransfer>();
    CURL *easy = transfer->handle();
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(server.trimmed());
    url.setPort(port > 0 ? port : 25);
    curl_easy_setopt(easy, CURLOPT_URL, url.toEncoded().constData());
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, ('<' + sender + '>').toUtf8().constData());
    QStringList envelope;
    for (const QString &address : std::as_const(recipients))
        envelope.append(u'<' + address + u'>');
    curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, transfer->list(envelope));
    transfer->setTimeout(inactiveTimeoutSeconds);

    QStringList headers{
        QStringLiteral("Date: ") + QDateTime::currentDateTime().toString(Qt::RFC2822Date),
        QStringLiteral("Message-ID: ") + messageId(sender),
        QStringLiteral("From: <%1>").arg(sender),
        QStringLiteral("Subject: ") + QString::fromUtf8(encodedSubject(subject)),
    };
    if (!to.isEmpty())
        headers.append(QStringLiteral("To: ") + to.join(QStringLiteral(", ")));
    if (!cc.isEmpty())
        headers.append(QStringLiteral("Cc: ") + cc.join(QStringLiteral(", ")));
    // With a MIME post, libcurl sends this list as the message's header block.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->list(headers));

    curl_mime *message = transfer->mime();
    if (messageHtml.isEmpty()) {
        addBodyPart(message, messageText, "text/plain; charset=utf-8");
    } else {
        // The alternatives, plain text first, become the subparts of one multipart/alternative
        // part; libcurl then owns them with that part.
        curl_mime *alternatives = curl_mime_init(easy);
        if (!messageText.isEmpty())
            addBodyPart(alternatives, messageText, "text/plain; charset=utf-8");
        addBodyPart(alternatives, messageHtml, "text/html; charset=utf-8");
        curl_mimepart *part = curl_mime_addpart(message);
        curl_mime_subparts(part, alternatives);
        curl_mime_type(part, "multipart/alternative");
    }
    const QMimeDatabase types;
    for (const QString &file : std::as_const(files)) {
        curl_mimepart *part = curl_mime_addpart(message);
        curl_mime_filedata(part, QFile::encodeName(file).constData());
        // Only the file's name, without its folder, is given, made one line so it cannot break the
        // part's header.
        curl_mime_filename(part, oneLine(QFileInfo(file).fileName()).toUtf8().constData());
        curl_mime_type(part, types.mimeTypeForFile(file).name().toUtf8().constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, message);
    // -1 never matches a real byte count, so the first progress call, even at 0 bytes, emits.
    m_sentShown = -1;
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &NetEmailSend::transferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);

    // The callback runs from the main loop while transfer() still holds this message, so
    // failureText can read its last reply.
    m_pump.start(std::move(transfer), [this](CURLcode result) {
        if (result == CURLE_OK)
            emit messageSent();
        else
            emit errorTrap(m_pump.transfer()->failureText(result), QStringLiteral("SendMail"));
    });
}

} // namespace gig::platform
