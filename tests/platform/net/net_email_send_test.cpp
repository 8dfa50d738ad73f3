#include "platform/net/net_email_send.h"
#include "platform/net/net_trace.h"

#include "local_peer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUtf8StringView>
#include <QRegularExpression>
#include <gtest/gtest.h>

using gig::platform::NetEmailSend;
using namespace gig::test;

namespace {

struct Outcome {
    bool sent = false;
    bool failed = false;
    QString error;
};

// Sends the message and waits for its outcome.
Outcome send(NetEmailSend &mail)
{
    Outcome outcome;
    QObject::connect(&mail, &NetEmailSend::messageSent, [&] { outcome.sent = true; });
    QObject::connect(&mail, &NetEmailSend::errorTrap, [&](const QString &text, const QString &) {
        outcome.failed = true;
        outcome.error = text;
    });
    mail.sendMail();
    waitUntil([&] { return outcome.sent || outcome.failed; }, 60);
    return outcome;
}

void address(NetEmailSend &mail, int port)
{
    mail.server = QStringLiteral("127.0.0.1");
    mail.port = port;
    mail.from = QStringLiteral("band@example.org");
    mail.toList = QStringLiteral("booker@example.org");
    mail.inactiveTimeoutSeconds = 10;
}

// The header block of a received message: its lines up to the first empty one.
QStringList headerLines(const QString &data)
{
    const QString head = data.left(data.indexOf(QStringLiteral("\r\n\r\n")));
    return head.split(QStringLiteral("\r\n"));
}

bool hasHeader(const QString &data, const QString &name)
{
    const QRegularExpression line(QStringLiteral("^%1:").arg(name),
                                  QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    return data.contains(line);
}

} // namespace

TEST(NetEmailSend, TextAndAttachmentArrive)
{
    MailSink sink;
    ASSERT_TRUE(sink.start());
    QTemporaryDir folder;
    QFile csv(folder.filePath(QStringLiteral("Song List.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    const QByteArray content = "Title,Artist\r\nOne,Two\r\n";
    csv.write(content);
    csv.close();

    NetEmailSend mail;
    address(mail, sink.port());
    mail.toList = QStringLiteral("booker@example.org; agent@example.org");
    mail.subject = QStringLiteral("Song List");
    mail.messageText = QStringLiteral("Please find the attached file.");
    // Given by its absolute path, the file is named by its file name alone.
    mail.attachmentList = csv.fileName();
    const Outcome outcome = send(mail);
    ASSERT_TRUE(outcome.sent) << outcome.error.toStdString();

    ASSERT_TRUE(waitUntil([&] { return sink.messages().size() == 1; }));
    const auto message = sink.messages().front();
    EXPECT_EQ(message.from, QStringLiteral("band@example.org"));
    EXPECT_EQ(message.to, (QStringList{QStringLiteral("booker@example.org"), QStringLiteral("agent@example.org")}));
    const QStringList head = headerLines(message.data);
    EXPECT_TRUE(head.contains(QStringLiteral("Subject: Song List")));
    EXPECT_TRUE(head.contains(QStringLiteral("To: booker@example.org, agent@example.org")));
    EXPECT_TRUE(message.data.contains(QStringLiteral("Please find the attached file.")));
    EXPECT_TRUE(message.data.contains(QStringLiteral("filename=\"Song List.csv\"")));
    EXPECT_FALSE(message.data.contains(folder.path()));
    EXPECT_TRUE(message.data.contains(QString::fromLatin1(content.toBase64())));
}

// Every message carries an identifier of its own, in the sender's domain.
TEST(NetEmailSend, EachMessageHasItsOwnMessageId)
{
    MailSink sink;
    ASSERT_TRUE(sink.start());
    for (int i = 0; i < 2; ++i) {
        NetEmailSend mail;
        address(mail, sink.port());
        mail.messageText = QStringLiteral("text");
        const Outcome outcome = send(mail);
        ASSERT_TRUE(outcome.sent) << outcome.error.toStdString();
    }
    ASSERT_TRUE(waitUntil([&] { return sink.messages().size() == 2; }));
    QStringList ids;
    const QRegularExpression id(QStringLiteral("^Message-ID: <[^<>@\\s]+@example\\.org>$"));
    for (const auto &message : sink.messages()) {
        const QStringList found = headerLines(message.data).filter(QStringLiteral("Message-ID:"), Qt::CaseInsensitive);
        ASSERT_EQ(found.size(), 1) << message.data.toStdString();
        EXPECT_TRUE(id.match(found.front()).hasMatch()) << found.front().toStdString();
        ids.append(found.front());
    }
    EXPECT_NE(ids[0], ids[1]);
}

TEST(NetEmailSend, HtmlBodyGoesAsQuotedPrintableAlternative)
{
    MailSink sink;
    ASSERT_TRUE(sink.start());
    NetEmailSend mail;
    address(mail, sink.port());
    mail.subject = QStringLiteral("Gigs");
    mail.messageText = QStringLiteral("Please find the attached file.");
    mail.messageHtml = QStringLiteral("<html><body><p style=\"color:red\">Caf\u00e9 gig</p></body></html>");
    const Outcome outcome = send(mail);
    ASSERT_TRUE(outcome.sent) << outcome.error.toStdString();

    ASSERT_TRUE(waitUntil([&] { return sink.messages().size() == 1; }));
    const QString data = sink.messages().front().data;
    EXPECT_TRUE(data.contains(QStringLiteral("multipart/alternative")));
    EXPECT_TRUE(data.contains(QStringLiteral("Content-Type: text/html; charset=utf-8")));
    EXPECT_TRUE(data.contains(QStringLiteral("Content-Transfer-Encoding: quoted-printable")));
    // "=" and the accented letter are encoded, so the HTML survives any mail relay.
    EXPECT_TRUE(data.contains(QStringLiteral("style=3D\"color:red\">Caf=C3=A9 gig")));
    EXPECT_FALSE(data.contains(QStringLiteral("filename=")));
}

// No value the user or a file name supplies can add a header or a recipient.
TEST(NetEmailSend, ValuesCannotAddHeadersOrRecipients)
{
    MailSink sink;
    ASSERT_TRUE(sink.start());
    const QString fileName = QStringLiteral("list\r\nX-Injected: file.csv");
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a,b\n");
    file.close();

    NetEmailSend mail;
    address(mail, sink.port());
    mail.subject = QStringLiteral("Songs\r\nBcc: thief@example.net\nX-Injected: yes");
    mail.messageText = QStringLiteral("Please find the attached file.");
    mail.attachmentList = fileName;
    const Outcome outcome = send(mail);
    ASSERT_TRUE(outcome.sent) << outcome.error.toStdString();
    ASSERT_TRUE(waitUntil([&] { return sink.messages().size() == 1; }));
    const auto message = sink.messages().front();
    EXPECT_EQ(message.to, QStringList{QStringLiteral("booker@example.org")});
    EXPECT_FALSE(hasHeader(message.data, QStringLiteral("Bcc")));
    EXPECT_FALSE(hasHeader(message.data, QStringLiteral("X-Injected")));
    EXPECT_TRUE(headerLines(message.data).contains(QStringLiteral("Subject: Songs  Bcc: thief@example.net X-Injected: yes")));

    // An address with a line break in it is refused before anything is sent.
    const struct {
        const char *field;
        QString value;
    } unusable[] = {
        {"to", QStringLiteral("booker@example.org\r\nRCPT TO:<thief@example.net>")},
        {"from", QStringLiteral("band@example.org>\r\nRCPT TO:<thief@example.net")},
    };
    for (const auto &row : unusable) {
        NetEmailSend refused;
        address(refused, sink.port());
        (std::strcmp(row.field, "to") == 0 ? refused.toList : refused.from) = row.value;
        const Outcome rejected = send(refused);
        EXPECT_TRUE(rejected.failed) << row.field;
        EXPECT_TRUE(rejected.error.contains(QStringLiteral("cannot be used"))) << row.field;
    }
    EXPECT_EQ(sink.messages().size(), 1);
}

// A subject that is not plain ASCII goes as encoded words on one logical line; each word holds
// whole characters (a reader decodes each word by itself), however the characters fall.
TEST(NetEmailSend, NonAsciiSubjectIsEncodedOnOneLogicalLine)
{
    const struct {
        QString subject;
        QString decoded;
    } cases[] = {
        {QStringLiteral("Caf\u00e9 \u00e9t\u00e9 songs\nBcc: x@y"), QStringLiteral("Caf\u00e9 \u00e9t\u00e9 songs Bcc: x@y")},
        // 60 bytes of two-byte letters, and of three-byte signs after one byte.
        {QString(30, QChar(0x00e9)), QString(30, QChar(0x00e9))},
        {QStringLiteral("x") + QString(19, QChar(0x20ac)) + QStringLiteral("yz"),
         QStringLiteral("x") + QString(19, QChar(0x20ac)) + QStringLiteral("yz")},
    };
    for (const auto &row : cases) {
        const QByteArray encoded = NetEmailSend::encodedSubject(row.subject);
        EXPECT_FALSE(encoded.contains("\nBcc"));
        QByteArray decoded;
        const QByteArrayList words = encoded.split(' ');
        for (const QByteArray &word : words) {
            const QByteArray trimmed = word.trimmed();
            ASSERT_TRUE(trimmed.startsWith("=?UTF-8?B?") && trimmed.endsWith("?=")) << trimmed.constData();
            EXPECT_LE(trimmed.size(), 75);
            const QByteArray text = QByteArray::fromBase64(trimmed.mid(10, trimmed.size() - 12));
            EXPECT_TRUE(QUtf8StringView(text).isValidUtf8()) << trimmed.constData();
            decoded += text;
        }
        if (row.subject.toUtf8().size() == 60) {
            EXPECT_GE(words.size(), 2);
        }
        EXPECT_EQ(QString::fromUtf8(decoded), row.decoded);
    }
    EXPECT_EQ(NetEmailSend::encodedSubject(QStringLiteral("Song List")), QByteArray("Song List"));
}

// A failure carries the server's own answer where it gave one.
TEST(NetEmailSend, FailuresAreReportedWithTheServersAnswer)
{
    MailSink refusing;
    ASSERT_TRUE(refusing.start(QStringLiteral("refuse")));
    LocalPeer dropping;
    ASSERT_TRUE(dropping.start({QStringLiteral("drop")}));
    const struct {
        const char *server;
        int port;
        const char *expected;
    } cases[] = {
        {"refusing", refusing.port(), "550 5.1.1 <booker@example.org>: Recipient address rejected: nobody here"},
        {"dropping", dropping.port(), ""},
        {"absent", absentPort(), ""},
    };
    for (const auto &row : cases) {
        NetEmailSend mail;
        address(mail, row.port);
        mail.messageText = QStringLiteral("text");
        const Outcome outcome = send(mail);
        EXPECT_TRUE(outcome.failed) << row.server;
        EXPECT_FALSE(outcome.sent) << row.server;
        EXPECT_FALSE(outcome.error.isEmpty()) << row.server;
        EXPECT_TRUE(outcome.error.contains(QString::fromLatin1(row.expected))) << row.server << ": " << outcome.error.toStdString();
    }
    EXPECT_TRUE(refusing.messages().isEmpty());
}

// A server that offers encryption gets it: the client never falls back to clear text with it,
// and refuses a certificate it cannot verify.
TEST(NetEmailSend, EncryptsWhenTheServerOffersIt)
{
    MailSink sink;
    ASSERT_TRUE(sink.start(QStringLiteral("tls")));
    QStringList trace;
    gig::platform::NetTrace::setSink([&](const QString &line) { trace.append(line); });
    gig::platform::NetTrace::setEnabled(true);
    NetEmailSend mail;
    address(mail, sink.port());
    mail.messageText = QStringLiteral("text");
    const Outcome outcome = send(mail);
    gig::platform::NetTrace::setEnabled(false);
    gig::platform::NetTrace::setSink(nullptr);

    EXPECT_TRUE(trace.contains(QStringLiteral("> STARTTLS")));
    EXPECT_FALSE(trace.filter(QStringLiteral("MAIL FROM")).size() > 0);
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(sink.messages().isEmpty());
    // The user is told in plain words which server it was and what can be done about it.
    const QString &error = outcome.error;
    EXPECT_TRUE(error.contains(QStringLiteral("certificate of the server 127.0.0.1 (port %1) could not be verified")
                                   .arg(sink.port())))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("install the server's certificate")) && error.contains(QStringLiteral("trusted")))
        << error.toStdString();
}

// A message abandoned part way is cut off where it stands, at once: the server never sees its
// end, so nothing cut short is delivered, and nothing is reported.
TEST(NetEmailSend, AMessageAbandonedPartWayIsNeitherEndedNorWaitedFor)
{
    MailSink sink;
    ASSERT_TRUE(sink.start());
    QTemporaryDir folder;
    QFile csv(folder.filePath(QStringLiteral("songs.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(QByteArray(24 << 20, 'x'));
    csv.close();

    NetEmailSend mail;
    address(mail, sink.port());
    mail.attachmentList = csv.fileName();
    bool reported = false;
    QObject::connect(&mail, &NetEmailSend::messageSent, [&] { reported = true; });
    QObject::connect(&mail, &NetEmailSend::errorTrap, [&] { reported = true; });
    qint64 sentSoFar = 0;
    qint64 whole = 0;
    QObject::connect(&mail, &NetEmailSend::progress, [&](qint64 sent, qint64 total) {
        sentSoFar = sent;
        whole = total;
    });
    mail.sendMail();
    ASSERT_TRUE(waitUntil([&] { return sentSoFar > 0 || reported; }, 60));
    ASSERT_LT(sentSoFar, whole);
    QElapsedTimer stopping;
    stopping.start();
    mail.kill();
    // At once, not after the rest of the message and the server's answer; the bound leaves room
    // for a slow, busy machine.
    EXPECT_LT(stopping.elapsed(), 1000);
    EXPECT_FALSE(mail.sending());

    // A message sent after it arrives alone.
    NetEmailSend next;
    address(next, sink.port());
    next.messageText = QStringLiteral("Sent after.");
    ASSERT_TRUE(send(next).sent);
    ASSERT_TRUE(waitUntil([&] { return !sink.messages().isEmpty(); }));
    const auto arrived = sink.messages();
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_TRUE(arrived.front().data.contains(QStringLiteral("Sent after.")));
    EXPECT_FALSE(reported);
}
