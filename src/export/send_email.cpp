/*
 * Sends one email through a NetEmailSend client inside a window that stays hidden unless sending
 * takes longer than ShowAfterMs. init posts the ?EMAILSEND press, and send fills the client from
 * the arguments and starts the show timer. The client's signals come back as posted events:
 * success closes the window, an error reports and closes, and progress updates the label and bar.
 * Closing or stopping asks for confirmation while the message is still going. SendEmail then reads
 * failed and stopped to tell the user and give its answer.
 */
#include "export/send_email.h"

#include "common/styled_window.h"
#include "platform/core/text.h"
#include "platform/errors/error_manager.h"
#include "platform/net/net_email_send.h"
#include "platform/ui/window_event.h"
#include "platform/ui/window_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Level;

namespace Control {
enum : int { EmailSend = 1, StringProgress, Progress, Stop };
}

// What the client reports, as events of the window, and the moment it shows itself.
enum NetEvent : int { MessageSent = 300, MailError, MailProgress, ShowDue };

// A message that goes out at once does so without a window; a longer one shows its progress
// and can be stopped, after this long.
constexpr int ShowAfterMs = 500;

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Sending Email",
        {
            {.number = Control::EmailSend, .use = "?EMAILSEND", .kind = ControlKind::Button, .text = "&Send",
             .tip = "Send Email Now"},
            {.number = Control::StringProgress, .use = "?STRINGPROGRESS", .kind = ControlKind::String},
            {.number = Control::Progress, .use = "?PROGRESS", .kind = ControlKind::Progress},
            {.number = Control::Stop, .use = "?STOPEMAIL", .kind = ControlKind::Button, .text = "&Stop",
             .tip = "Stop Sending the Email"},
        },
    };
    return decl;
}

// Case-blind, so "Setlist.HTML" counts.
bool isHtmlFile(const QString &name)
{
    return name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

class SendEmailWindow : public StyledWindow<platform::WindowManager> {
public:
    // SendEmail fills this by position, so the field order must match its argument order.
    struct Arguments {
        QString server;
        int port = 0;
        QString sender;
        QString to;
        QString subject;
        QString cc;
        QString attachments;
        QString text;
    };

    explicit SendEmailWindow(const Arguments &arguments)
        : StyledWindow(QStringLiteral("SendEmail"), windowDecl()),
          m_arguments(arguments)
    {
    }

    bool failed() const { return m_failed; }
    bool stopped() const { return m_stopped; }

    Level init() override
    {
        nameProcedure();
        QObject::connect(&m_mail, &platform::NetEmailSend::messageSent, window(), [this] { post(MessageSent); });
        // Only the error text is kept for the report; the second argument is dropped.
        QObject::connect(&m_mail, &platform::NetEmailSend::errorTrap, window(),
                         [this](const QString &text, const QString &) { post(MailError, 0, text); });
        QObject::connect(&m_mail, &platform::NetEmailSend::progress, window(),
                         [this](qint64 sent, qint64 total) { post(MailProgress, 0, QVariantList{sent, total}); });
        m_showTimer.setSingleShot(true);
        QObject::connect(&m_showTimer, &QTimer::timeout, window(), [this] { post(ShowDue); });
        setCancelControl(Control::Stop);
        openWindow();
        applyStyle();
        // Hidden from the start, so a message that goes out before ShowAfterMs never shows the
        // window.
        outerWindow()->hide();
        // Posted rather than called, so the send starts from the event loop once init has opened
        // and placed the window.
        post(platform::WindowEvent::Accepted, Control::EmailSend);
        restorePosition();
        return Level::Ok;
    }

    Level kill() override
    {
        m_showTimer.stop();
        m_mail.kill();
        return WindowManager::kill();
    }

    Level takeAccepted(int control) override
    {
        WindowManager::takeAccepted(control);
        if (control == Control::EmailSend)
            send();
        else if (control == Control::Stop)
            post(platform::WindowEvent::CloseWindow); // asks first, as closing the window does
        return Level::Ok;
    }

    Level takeEvent(const platform::ThreadEvent &event) override
    {
        switch (event.code) {
        case MessageSent:
            closeWindow();
            return Level::Ok;
        case MailError:
            m_failed = true;
            report(event.payload.toString());
            closeWindow();
            return Level::Ok;
        case MailProgress: {
            const QVariantList counts = event.payload.toList();
            showProgress(counts.value(0).toLongLong(), counts.value(1).toLongLong());
            return Level::Ok;
        }
        case ShowDue:
            // If the message has already gone, nothing is shown. Otherwise the Send button is
            // hidden and the progress window appears.
            if (m_mail.sending()) {
                control(Control::EmailSend)->hide();
                outerWindow()->show();
            }
            return Level::Ok;
        default:
            return WindowManager::takeEvent(event);
        }
    }

    Level takeCloseWindow() override
    {
        // Only a message still in flight needs the question. Any answer but Yes returns
        // Level::Notify without the base close.
        if (m_mail.sending()) {
            platform::PresentedMessage question;
            question.level = Level::Question;
            question.title = QStringLiteral("Email Sending");
            question.text = QStringLiteral("The email is still being sent.\nAre you sure you want to quit?");
            question.buttons = platform::MessageButtons::YesNo;
            if (platform::appErrors().present(question) != platform::MessageAnswer::Yes)
                return Level::Notify;
            // The message may have gone while the question was open.
            m_stopped = m_mail.sending();
        }
        return WindowManager::takeCloseWindow();
    }

private:
    void send()
    {
        // The attachment text is cut to 1024 characters and trimmed. A .htm or .html path becomes
        // the message's HTML body instead of an attachment.
        const QString attachments = platform::fitToWidth(m_arguments.attachments, 1024).trimmed();
        QString html;
        QString attach = attachments;
        if (isHtmlFile(attachments)) {
            QFile file(attachments);
            // Read as UTF-8. A file that will not open yields a short HTML warning naming the
            // path, so the message still goes out.
            if (file.open(QIODevice::ReadOnly))
                html = QString::fromUtf8(file.readAll());
            else
                html = platform::fitToWidth(QStringLiteral("<html><head></head><body>Warning. Could not load: ") + attachments
                               + QStringLiteral("</body></html>"),
                           512);
            attach.clear();
        }
        // Each field is cut to its width before trimming: 80 for the server, 252 for sender and
        // subject, 1024 for the address lists, and 16384 for the text, which is not trimmed.
        m_mail.server = platform::fitToWidth(m_arguments.server, 80).trimmed();
        m_mail.port = m_arguments.port;
        m_mail.from = platform::fitToWidth(m_arguments.sender, 252).trimmed();
        m_mail.toList = platform::fitToWidth(m_arguments.to, 1024).trimmed();
        m_mail.ccList = platform::fitToWidth(m_arguments.cc, 1024).trimmed();
        m_mail.bccList.clear();
        m_mail.subject = platform::fitToWidth(m_arguments.subject, 252).trimmed();
        m_mail.attachmentList = attach;
        m_mail.messageText = platform::fitToWidth(m_arguments.text, 16384);
        m_mail.messageHtml = html;
        m_mail.sendMail();
        // Started after sendMail, so the 500 ms run from the moment the send began.
        m_showTimer.start(ShowAfterMs);
    }

    void showProgress(qint64 sent, qint64 total)
    {
        // Example: 3145728 sent of 5242880 shows "3072 KB out of 5120 KB sent" and 60 on the bar.
        // std::min caps the bar at 100, and a total of 0 shows only the sent count.
        QString text = QString::number(sent / 1024) + QStringLiteral(" KB");
        if (total > 0) {
            text += QStringLiteral(" out of ") + QString::number(total / 1024) + QStringLiteral(" KB");
            control<QProgressBar>(Control::Progress)->setValue(int(std::min(sent, total) * 100 / total));
        }
        control<QLabel>(Control::StringProgress)->setText(text + QStringLiteral(" sent"));
    }

public:
    // Tells the user why the message was not sent (`why` follows the first line), and where the
    // file is kept.
    void report(const QString &why, const QString &firstLine = QStringLiteral("The email could not be sent."))
    {
        platform::PresentedMessage message;
        message.level = Level::Notify;
        message.title = QStringLiteral("Sending Email");
        message.text = firstLine;
        if (!why.isEmpty())
            message.text += u'\n' + why;
        const QFileInfo file(m_arguments.attachments.trimmed());
        // The folder line appears only when the whole trimmed attachment text names an existing
        // file.
        if (!m_arguments.attachments.trimmed().isEmpty() && file.isFile())
            message.text += QStringLiteral("\nThe file is kept in: ") + QDir::toNativeSeparators(file.absolutePath());
        platform::appErrors().present(message);
    }

private:
    Arguments m_arguments;
    platform::NetEmailSend m_mail;
    QTimer m_showTimer;
    bool m_failed = false;
    bool m_stopped = false;
};

} // namespace

bool SendEmail(const QString &server, int port, const QString &sender, const QString &to,
               const QString &subject, const QString &cc, const QString &attachmentList,
               const QString &text)
{
    SendEmailWindow window({server, port, sender, to, subject, cc, attachmentList, text});
    window.run();
    // A confirmed stop is reported once the window has closed, and the call answers false.
    if (window.stopped()) {
        window.report({}, QStringLiteral("Sending the email was stopped before the server had accepted it."));
        return false;
    }
    // Otherwise the answer is true unless the client reported an error.
    return !window.failed();
}

} // namespace gig::system
