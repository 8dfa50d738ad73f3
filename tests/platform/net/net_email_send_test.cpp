#include "platform/net/net_email_send.h"
#include "platform/net/net_trace.h"

#include "local_peer.h"

#include <QFile>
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
    QFile csv(QStringLiteral("Song List.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    const QByteArray content = "Title,Artist\r\nOne,Two\r\n";
    csv.write(content);
    csv.close();

    NetEmailSend mail;
    address(mail, sink.port());
    mail.toList = QStringLiteral("booker@example.org; agent@example.org");
    mail.subject = QStringLiteral("Song List");
    mail.messageText = QStringLiteral("Please find the attached file.");
    mail.attachmentList = QStringLiteral("Song List.csv");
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
    EXPECT_TRUE(message.data.contains(QString::fromLatin1(content.toBase64())));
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

TEST(NetEmailSend, NonAsciiSubjectIsEncodedOnOneLogicalLine)
{
    const QByteArray encoded = NetEmailSend::encodedSubject(QStringLiteral("Caf\u00e9 \u00e9t\u00e9 songs\nBcc: x@y"));
    EXPECT_FALSE(encoded.contains("\nBcc"));
    QByteArray decoded;
    for (const QByteArray &word : encoded.split(' ')) {
        const QByteArray trimmed = word.trimmed();
        ASSERT_TRUE(trimmed.startsWith("=?UTF-8?B?") && trimmed.endsWith("?=")) << trimmed.constData();
        decoded += QByteArray::fromBase64(trimmed.mid(10, trimmed.size() - 12));
    }
    EXPECT_EQ(QString::fromUtf8(decoded), QStringLiteral("Caf\u00e9 \u00e9t\u00e9 songs Bcc: x@y"));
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
}
