#include "export/sendto_email.h"
#include "export/sendto_ftp.h"
#include "platform/data/secret_box.h"

#include "freeze_watch.h"
#include "scoped_home.h"
#include "transfer_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSpinBox>

namespace gig::system::test {

namespace {

class EmailTest : public TransferTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_sink.start()); }

    void completeSettings()
    {
        storeSettings({{"SEN2TMP:EMAILSERVER", "127.0.0.1"},
                       {"SEN2TMP:EMAILPORT", m_sink.port()},
                       {"SEN2TMP:EMAILFROM", "band@example.org"}});
    }

    // Sends through the procedure on a thread of its own; waits for it to return.
    bool sendTo(bool configure, const QString &file, const std::function<void()> &whileRunning = {})
    {
        bool finished = false;
        bool sent = false;
        start([&, configure, file] { sent = SendTo_Email(configure, file, QStringLiteral("Song List"),
                                                         QStringLiteral("booker@example.org")); },
              finished);
        if (whileRunning)
            whileRunning();
        EXPECT_TRUE(finishes(finished));
        return sent;
    }

    // Settings for a sink of the test's own.
    static void settingsFor(const MailSink &sink)
    {
        storeSettings({{"SEN2TMP:EMAILSERVER", "127.0.0.1"},
                       {"SEN2TMP:EMAILPORT", sink.port()},
                       {"SEN2TMP:EMAILFROM", "band@example.org"}});
    }

    MailSink m_sink;
};

// The attachment as it arrived: the base64 lines after its part's headers, decoded.
QByteArray arrivedAttachment(const QString &message)
{
    const qsizetype part = message.indexOf(QStringLiteral("filename=\"Song List.csv\""));
    const qsizetype start = message.indexOf(QStringLiteral("\r\n\r\n"), part);
    const qsizetype end = message.indexOf(QStringLiteral("\r\n--"), start);
    if (part < 0 || start < 0 || end < 0)
        return {};
    return QByteArray::fromBase64(message.mid(start, end - start).toLatin1());
}

// About `bytes` of rows as the song list's CSV export writes them.
QByteArray songRows(qsizetype bytes)
{
    QByteArray csv = "Title,Artist,Notes\r\n";
    for (int i = 0; csv.size() < bytes; ++i)
        csv += "\"Song " + QByteArray::number(i) + "\",\"Artist " + QByteArray::number(i % 97) + "\",\"Notes, "
               + QByteArray::number(i) + "\"\r\n";
    return csv;
}

} // namespace

// Complete settings and no configuring: no window at all; a CSV export travels as an attachment
// named after the list, an HTML export (any case of its extension) as the HTML body.
TEST_F(EmailTest, SendsAtOnceWithCompleteSettings)
{
    run([&] {
        completeSettings();
        writeFile(QStringLiteral("Song List.csv"), "Title\r\nYesterday\r\n");
        writeFile(QStringLiteral("Song List.HTML"), "<html><body><table><tr><td>Yesterday</td></tr></table></body></html>");
        EXPECT_TRUE(sendTo(false, QStringLiteral("Song List.csv")));
        EXPECT_FALSE(shownWindow(QStringLiteral(" SMTP Server Options ")));
        EXPECT_TRUE(sendTo(false, QStringLiteral("Song List.HTML")));
    });
    ASSERT_TRUE(waitUntil([&] { return m_sink.messages().size() == 2; }));
    const auto messages = m_sink.messages();
    const QString &csv = messages[0].data;
    EXPECT_EQ(messages[0].to, QStringList{QStringLiteral("booker@example.org")});
    EXPECT_TRUE(csv.contains(QStringLiteral("Subject: Song List\r\n")));
    EXPECT_TRUE(csv.contains(QStringLiteral("Please find the attached file.")));
    EXPECT_TRUE(csv.contains(QStringLiteral("filename=\"Song List.csv\"")));
    const QString &html = messages[1].data;
    EXPECT_TRUE(html.contains(QStringLiteral("Content-Type: text/html")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Yesterday</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("filename=")));
    EXPECT_TRUE(m_messages->shown().isEmpty());
}

// First use: a blank record is made and the window asks, showing port 25; what the user edits
// there is sent as edited, and the settings are kept with port 25.
TEST_F(EmailTest, FirstUseAsksForTheSettings)
{
    run([&] {
        writeFile(QStringLiteral("Song List.csv"), "Title\r\n");
        const bool sent = sendTo(false, QStringLiteral("Song List.csv"), [&] {
            QWidget *window = awaitWindow(QStringLiteral(" SMTP Server Options "));
            ASSERT_TRUE(window);
            EXPECT_EQ(child<QSpinBox>(window, "?SEN2TMP:EMAILPORT")->value(), 25);
            EXPECT_EQ(child<QLineEdit>(window, "?LOC:EMAILTO")->text(), QStringLiteral("booker@example.org"));
            EXPECT_EQ(child<QLineEdit>(window, "?LOC:SUBJECT")->text(), QStringLiteral("Song List"));
            EXPECT_EQ(child<QPlainTextEdit>(window, "?LOC:TEXT")->toPlainText(),
                      QStringLiteral("Please find the attached file."));
            fill(window, "?SEN2TMP:EMAILSERVER", QStringLiteral("127.0.0.1"));
            fill(window, "?SEN2TMP:EMAILFROM", QStringLiteral("band@example.org"));
            fill(window, "?LOC:SUBJECT", QStringLiteral("Songs for Friday"));
            child<QPlainTextEdit>(window, "?LOC:TEXT")->setPlainText(QStringLiteral("Here they are."));
            child<QSpinBox>(window, "?SEN2TMP:EMAILPORT")->setValue(m_sink.port());
            click(window, "?SEND");
        });
        EXPECT_TRUE(sent);
        const auto record = storedSettings();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->value(u"SEN2TMP:EMAILSERVER").toString(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(record->value(u"SEN2TMP:EMAILPORT").toInteger(), m_sink.port());
    });
    ASSERT_TRUE(waitUntil([&] { return m_sink.messages().size() == 1; }));
    const QString data = m_sink.messages().front().data;
    EXPECT_TRUE(data.contains(QStringLiteral("Subject: Songs for Friday")));
    EXPECT_TRUE(data.contains(QStringLiteral("Here they are.")));
}

// Send with incomplete settings keeps what was entered, says so, and sends nothing; Cancel
// keeps nothing; a port of 0 is written back as 25.
TEST_F(EmailTest, IncompleteSettingsAreNotedAndCancelWritesNothing)
{
    run([&] {
        storeSettings({{"SEN2TMP:EMAILSERVER", "old.example.org"}, {"SEN2TMP:EMAILPORT", 0}});
        // Nothing was tried, so the file may go.
        EXPECT_TRUE(sendTo(true, QStringLiteral("x.csv"), [&] {
            QWidget *window = awaitWindow(QStringLiteral(" SMTP Server Options "));
            ASSERT_TRUE(window);
            fill(window, "?SEN2TMP:EMAILSERVER", QStringLiteral("changed.example.org"));
            click(window, "?CANCEL");
        }));
        EXPECT_EQ(storedSettings()->value(u"SEN2TMP:EMAILSERVER").toString(), QStringLiteral("old.example.org"));
        EXPECT_TRUE(m_messages->shown().isEmpty());

        EXPECT_TRUE(sendTo(false, QStringLiteral("x.csv"), [&] {
            QWidget *window = awaitWindow(QStringLiteral(" SMTP Server Options "));
            ASSERT_TRUE(window);
            fill(window, "?SEN2TMP:EMAILSERVER", QStringLiteral("mail.example.org"));
            click(window, "?SEND");
        }));
        const auto record = storedSettings();
        EXPECT_EQ(record->value(u"SEN2TMP:EMAILSERVER").toString(), QStringLiteral("mail.example.org"));
        EXPECT_EQ(record->value(u"SEN2TMP:EMAILPORT").toInteger(), 25);
    });
    ASSERT_EQ(m_messages->shown().size(), 1);
    EXPECT_EQ(m_messages->shown().front().title, QStringLiteral("Note"));
    EXPECT_EQ(m_messages->shown().front().text,
              QStringLiteral("You need to enter the correct Email settings\nin order to Email the output."));
    EXPECT_TRUE(m_sink.messages().isEmpty());
}

// A server that refuses: the user is told, with the server's own answer and where the file is
// kept, and the file is to be kept.
TEST_F(EmailTest, RefusalIsReportedWithTheServersAnswer)
{
    MailSink refusing;
    ASSERT_TRUE(refusing.start(QStringLiteral("refuse")));
    run([&] {
        storeSettings({{"SEN2TMP:EMAILSERVER", "127.0.0.1"},
                       {"SEN2TMP:EMAILPORT", refusing.port()},
                       {"SEN2TMP:EMAILFROM", "band@example.org"}});
        writeFile(QStringLiteral("Song List.csv"), "Title\r\n");
        EXPECT_FALSE(sendTo(false, QStringLiteral("Song List.csv")));
    });
    ASSERT_EQ(m_messages->shown().size(), 1);
    EXPECT_EQ(m_messages->shown().front().title, QStringLiteral("Sending Email"));
    const QString text = m_messages->shown().front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("Recipient address rejected: nobody here"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("The file is kept in: ") + QDir::currentPath())) << text.toStdString();
}

// While a message goes out, and while the server takes its time before it accepts it (a large
// message is checked first), every window answers; the message arrives whole.
TEST_F(EmailTest, TheWindowsAnswerWhileTheServerTakesItsTimeToAcceptTheMessage)
{
    MailSink slow;
    ASSERT_TRUE(slow.start(QStringLiteral("slow")));
    const QByteArray csv = songRows(2 << 20);
    FreezeWatch freeze;
    run([&] {
        settingsFor(slow);
        writeFile(QStringLiteral("Song List.csv"), csv);
        freeze.start();
        EXPECT_TRUE(sendTo(false, QStringLiteral("Song List.csv")));
    });
    // Held up for the server, the windows would wait its 2 seconds; half of that leaves room
    // for a slow, busy machine.
    EXPECT_LT(freeze.longestMs(), 1000.0);
    ASSERT_TRUE(waitUntil([&] { return slow.messages().size() == 1; }));
    EXPECT_TRUE(arrivedAttachment(slow.messages().front().data) == csv);
    EXPECT_TRUE(m_messages->shown().isEmpty()) << shownTexts().join(u" / ").toStdString();
}

// A message that takes a while shows how much of it has gone; Stop asks first, then abandons
// it, even while the server has yet to accept it: the user is told it was stopped and where the
// file is kept, and the file is to be kept.
TEST_F(EmailTest, ASendThatTakesAWhileShowsItsProgressAndCanBeStopped)
{
    MailSink slow;
    ASSERT_TRUE(slow.start(QStringLiteral("slow")));
    run([&] {
        settingsFor(slow);
        writeFile(QStringLiteral("Song List.csv"), songRows(64 << 10));
        EXPECT_FALSE(sendTo(false, QStringLiteral("Song List.csv"), [&] {
            QWidget *window = awaitWindow(QStringLiteral("Sending Email"));
            ASSERT_TRUE(window);
            // All of it goes; the server then looks at it for a while.
            ASSERT_TRUE(yieldUntil([&] { return child<QProgressBar>(window, "?PROGRESS")->value() == 100; }));
            const QString shown = child<QLabel>(window, "?STRINGPROGRESS")->text();
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^(\\d+) KB out of \\1 KB sent$")).match(shown).hasMatch())
                << shown.toStdString();
            click(window, "?STOPEMAIL");
        }));
    });
    ASSERT_EQ(titles(), (QStringList{QStringLiteral("Email Sending"), QStringLiteral("Sending Email")}));
    EXPECT_EQ(m_messages->shown().back().text,
              QStringLiteral("Sending the email was stopped before the server had accepted it.\nThe file is kept in: ")
                  + QDir::toNativeSeparators(QDir::currentPath()));
}

// The e-mail target has no use for the FTP password: a missing protection key is neither made
// anew nor told about when mailing, settings window or not, nor is the kept password lost. It
// is told where the password is used: by the FTP target.
TEST_F(EmailTest, TheProtectionKeyIsToldAboutWhereTheFtpPasswordIsUsedOnly)
{
    const gig::test::ScopedHome home(QDir::current().absoluteFilePath(QStringLiteral("home")));
    const QString key = platform::SecretBox::keyFilePath();
    run([&] {
        completeSettings();
        storeSettings({{"SEN2TMP:FTP_SERVER", "127.0.0.1"}, {"SEN2TMP:FTP_PASSWORD", "secret"}});
        ASSERT_TRUE(QFile::remove(key));
        writeFile(QStringLiteral("Song List.csv"), "Title\r\n");
        EXPECT_TRUE(sendTo(false, QStringLiteral("Song List.csv")));
        EXPECT_TRUE(sendTo(true, QStringLiteral("Song List.csv"), [&] {
            QWidget *window = awaitWindow(QStringLiteral(" SMTP Server Options "));
            ASSERT_TRUE(window);
            click(window, "?SEND");
        }));
        EXPECT_FALSE(QFile::exists(key));
        EXPECT_TRUE(m_messages->shown().isEmpty()) << shownTexts().join(u" / ").toStdString();

        bool finished = false;
        start([] { SendTo_FTP(false, QStringLiteral("Song List.csv")); }, finished);
        QWidget *window = awaitWindow(QStringLiteral(" FTP Server Options"));
        ASSERT_TRUE(window); // the password kept cannot be read: it is asked for
        click(window, "?CANCEL");
        EXPECT_TRUE(finishes(finished));
    });
    ASSERT_EQ(m_messages->shown().size(), 1);
    const QString text = m_messages->shown().front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("The protection key %1 was missing").arg(key))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("The FTP password kept with the old key cannot be read"))) << text.toStdString();
    EXPECT_TRUE(waitUntil([&] { return m_sink.messages().size() == 2; }));
}

} // namespace gig::system::test
