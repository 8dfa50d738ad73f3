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
#include <QWidget>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Level;

namespace Control {
enum : int { EmailSend = 1 };
}

// What the client reports, as events of the window.
enum NetEvent : int { MessageSent = 300, MailError };

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Sending Email",
        {
            {.number = Control::EmailSend, .use = "?EMAILSEND", .kind = ControlKind::Button, .text = "&Send",
             .tip = "Send Email Now"},
        },
    };
    return decl;
}

bool isHtmlFile(const QString &name)
{
    return name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

class SendEmailWindow : public StyledWindow<platform::WindowManager> {
public:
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

    Level init() override
    {
        nameProcedure();
        QObject::connect(&m_mail, &platform::NetEmailSend::messageSent, window(), [this] { post(MessageSent); });
        QObject::connect(&m_mail, &platform::NetEmailSend::errorTrap, window(),
                         [this](const QString &text, const QString &) { post(MailError, 0, text); });
        openWindow();
        outerWindow()->hide();
        post(platform::WindowEvent::Accepted, Control::EmailSend);
        restorePosition();
        return Level::Ok;
    }

    Level kill() override
    {
        m_mail.kill();
        return WindowManager::kill();
    }

    Level takeAccepted(int control) override
    {
        WindowManager::takeAccepted(control);
        if (control == Control::EmailSend)
            send();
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
        default:
            return WindowManager::takeEvent(event);
        }
    }

    Level takeCloseWindow() override
    {
        if (m_mail.sending()) {
            platform::PresentedMessage question;
            question.level = Level::Question;
            question.title = QStringLiteral("Email Sending");
            question.text = QStringLiteral("The email is still being sent.\nAre you sure you want to quit?");
            question.buttons = platform::MessageButtons::YesNo;
            if (platform::appErrors().present(question) != platform::MessageAnswer::Yes)
                return Level::Notify;
        }
        return WindowManager::takeCloseWindow();
    }

private:
    void send()
    {
        const QString attachments = platform::fitToWidth(m_arguments.attachments, 1024).trimmed();
        QString html;
        QString attach = attachments;
        if (isHtmlFile(attachments)) {
            QFile file(attachments);
            if (file.open(QIODevice::ReadOnly))
                html = QString::fromUtf8(file.readAll());
            else
                html = platform::fitToWidth(QStringLiteral("<html><head></head><body>Warning. Could not load: ") + attachments
                               + QStringLiteral("</body></html>"),
                           512);
            attach.clear();
        }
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
    }

    void report(const QString &error)
    {
        platform::PresentedMessage message;
        message.level = Level::Notify;
        message.title = QStringLiteral("Sending Email");
        message.text = QStringLiteral("The email could not be sent.\n") + error;
        const QFileInfo file(m_arguments.attachments.trimmed());
        if (!m_arguments.attachments.trimmed().isEmpty() && file.isFile())
            message.text += QStringLiteral("\nThe file is kept in: ") + QDir::toNativeSeparators(file.absolutePath());
        platform::appErrors().present(message);
    }

    Arguments m_arguments;
    platform::NetEmailSend m_mail;
    bool m_failed = false;
};

} // namespace

bool SendEmail(const QString &server, int port, const QString &sender, const QString &to,
               const QString &subject, const QString &cc, const QString &attachmentList,
               const QString &text)
{
    SendEmailWindow window({server, port, sender, to, subject, cc, attachmentList, text});
    window.run();
    return !window.failed();
}

} // namespace gig::system
