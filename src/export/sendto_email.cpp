/*
 * Builds the e-mail target of Send To: a window, declared as a table of controls, edits the SMTP
 * settings and the message, and a send step passes both to SendEmail. SendTo_Email seeds a Message
 * from its arguments and hands runTransferTarget four things: a completeness test on the settings,
 * a function that shows the window and answers whether Send was pressed, a function that sends,
 * and a text for incomplete settings. The window's fill copies the settings and the message into
 * its controls, and its store copies them back. Because the window holds the caller's Message by
 * reference, the message that is sent carries the user's edits.
 */
#include "export/sendto_email.h"

#include "export/send_email.h"
#include "export/sendto_settings.h"
#include "export/sendto_settings_window.h"
#include "platform/core/text.h"
#include "platform/errors/error_manager.h"
#include "platform/ui/input_limit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace gig::system {

namespace {

using platform::ControlKind;

namespace Control {
// Control numbers start at 1 and run in declaration order. The declaration, the lookups in the
// window and the window options (first field, Send, Cancel) all refer to controls by these
// numbers.
enum : int {
    ServerGroup = 1, ServerPrompt, Server, PortPrompt, Port,
    OptionsGroup, FromPrompt, From, ToPrompt, To, SubjectPrompt, Subject, FileListPrompt, FileList,
    TextPrompt, Text, Send, Cancel,
};
}

// Built once, as a function-local static, on the first call. Only the server, port and sender
// entries are bound to settings fields; To, Subject, File List and Text have none and live only in
// the Message.
const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        " SMTP Server Options ",
        {
            {.number = Control::ServerGroup, .use = "?SERVERGROUP", .kind = ControlKind::Group,
             .text = " SMTP Server Options"},
            {.number = Control::ServerPrompt, .use = "?SEN2TMP:EMAILSERVER:PROMPT", .kind = ControlKind::Prompt,
             .text = "Email Ser&ver:", .parent = Control::ServerGroup},
            {.number = Control::Server, .use = "?SEN2TMP:EMAILSERVER", .kind = ControlKind::Entry,
             .field = "SEN2TMP:EMAILSERVER", .picture = "@s80", .parent = Control::ServerGroup},
            {.number = Control::PortPrompt, .use = "?SEN2TMP:EMAILPORT:PROMPT", .kind = ControlKind::Prompt,
             .text = "Email &Port:", .parent = Control::ServerGroup},
            {.number = Control::Port, .use = "?SEN2TMP:EMAILPORT", .kind = ControlKind::Spin,
             .field = "SEN2TMP:EMAILPORT", .picture = "@n6", .parent = Control::ServerGroup},
            {.number = Control::OptionsGroup, .use = "?OPTIONSGROUP", .kind = ControlKind::Group,
             .text = " Email Options"},
            {.number = Control::FromPrompt, .use = "?SEN2TMP:EMAILFROM:PROMPT", .kind = ControlKind::Prompt,
             .text = "Email &From:", .parent = Control::OptionsGroup},
            {.number = Control::From, .use = "?SEN2TMP:EMAILFROM", .kind = ControlKind::Entry,
             .field = "SEN2TMP:EMAILFROM", .picture = "@s255", .parent = Control::OptionsGroup},
            {.number = Control::ToPrompt, .use = "?LOC:EMAILTO:PROMPT", .kind = ControlKind::Prompt,
             .text = "Email &To:", .parent = Control::OptionsGroup},
            {.number = Control::To, .use = "?LOC:EMAILTO", .kind = ControlKind::Entry, .picture = "@s255",
             .parent = Control::OptionsGroup},
            {.number = Control::SubjectPrompt, .use = "?LOC:SUBJECT:PROMPT", .kind = ControlKind::Prompt,
             .text = "Sub&ject:", .parent = Control::OptionsGroup},
            {.number = Control::Subject, .use = "?LOC:SUBJECT", .kind = ControlKind::Entry, .picture = "@s255",
             .parent = Control::OptionsGroup},
            {.number = Control::FileListPrompt, .use = "?LOC:FILELIST:PROMPT", .kind = ControlKind::Prompt,
             .text = "File &List:", .parent = Control::OptionsGroup},
            {.number = Control::FileList, .use = "?LOC:FILELIST", .kind = ControlKind::Entry, .picture = "@s255",
             .parent = Control::OptionsGroup},
            {.number = Control::TextPrompt, .use = "?LOC:TEXT:PROMPT", .kind = ControlKind::Prompt,
             .text = "&Text:", .parent = Control::OptionsGroup},
            {.number = Control::Text, .use = "?LOC:TEXT", .kind = ControlKind::Text, .parent = Control::OptionsGroup},
            {.number = Control::Send, .use = "?SEND", .kind = ControlKind::Button, .text = "&Send"},
            {.number = Control::Cancel, .use = "?CANCEL", .kind = ControlKind::Button, .text = "&Cancel"},
        },
    };
    return decl;
}

// Stands in for a stored or entered port of 0, both when the window fills and when it stores.
constexpr int DefaultPort = 25;

// What the message goes out with: the settings and the window's own values.
struct Message {
    // These four start from the recipient, the header, the file name and a fixed greeting (see
    // SendTo_Email), and store overwrites them with what the window shows.
    QString to;
    QString subject;
    QString fileList;
    QString text;
};

// Complete means a non-empty server, a non-zero port and a non-empty sender. The recipient is not
// checked here.
bool settingsComplete(const SendToSettings &settings)
{
    const SendToSettings::Fields &f = settings.fields();
    return !settings.text(f.emailServer).isEmpty() && settings.number(f.emailPort) != 0
           && !settings.text(f.emailFrom).isEmpty();
}

// The sixth argument of SendEmail is always an empty string here. The result is SendEmail's
// answer.
bool send(const SendToSettings &settings, const Message &message)
{
    const SendToSettings::Fields &f = settings.fields();
    return SendEmail(settings.text(f.emailServer), int(settings.number(f.emailPort)),
                     settings.text(f.emailFrom), message.to, message.subject, QString(),
                     message.fileList, message.text);
}

class SendToEmailWindow : public SendToSettingsWindow {
public:
    // The window keys its settings under "SendTo_Email". Its first field is the server prompt, so
    // the two groups' own controls are left out of that range.
    SendToEmailWindow(SendToSettings &settings, Message &message)
        : SendToSettingsWindow(QStringLiteral("SendTo_Email"), windowDecl(), settings,
                               {.firstField = Control::ServerPrompt, .send = Control::Send, .cancel = Control::Cancel}),
          m_message(message)
    {
    }

private:
    // A stored port of 0 is first replaced by 25 in the settings, so the spin box never opens
    // showing 0. The input limits of 80 and 255 match the @s80 and @s255 pictures in the
    // declaration.
    void fill() override
    {
        const SendToSettings::Fields &f = m_settings.fields();
        if (m_settings.number(f.emailPort) == 0)
            m_settings.set(f.emailPort, DefaultPort);
        entry(Control::Server)->setText(m_settings.text(f.emailServer));
        platform::limitInput(entry(Control::Server), 80);
        control<QSpinBox>(Control::Port)->setRange(0, 65535);
        control<QSpinBox>(Control::Port)->setValue(int(m_settings.number(f.emailPort)));
        entry(Control::From)->setText(m_settings.text(f.emailFrom));
        entry(Control::To)->setText(m_message.to);
        entry(Control::Subject)->setText(m_message.subject);
        entry(Control::FileList)->setText(m_message.fileList);
        control<QPlainTextEdit>(Control::Text)->setPlainText(m_message.text);
        for (const int c : {Control::From, Control::To, Control::Subject, Control::FileList})
            platform::limitInput(entry(c), 255);
    }

    // A port read back as 0 is stored as 25, so a 0 never reaches the settings from the window.
    // The message text passes through fitToWidth with 16384.
    void store() override
    {
        const SendToSettings::Fields &f = m_settings.fields();
        m_settings.set(f.emailServer, entry(Control::Server)->text());
        const int port = control<QSpinBox>(Control::Port)->value();
        m_settings.set(f.emailPort, port == 0 ? DefaultPort : port);
        m_settings.set(f.emailFrom, entry(Control::From)->text());
        m_message.to = entry(Control::To)->text();
        m_message.subject = entry(Control::Subject)->text();
        m_message.fileList = entry(Control::FileList)->text();
        m_message.text = platform::fitToWidth(control<QPlainTextEdit>(Control::Text)->toPlainText(), 16384);
    }

    QLineEdit *entry(int number) const { return control<QLineEdit>(number); }

    // Refers to the caller's Message, which outlives the window, so the edits are still there when
    // send runs.
    Message &m_message;
};

} // namespace

bool SendTo_Email(bool configure, const QString &fileName, const QString &header, const QString &recipient)
{
    // Every path reaches popProcedure, because there is no early return between the push and the
    // pop.
    platform::appErrors().pushProcedure(QStringLiteral("SendTo_Email"));
    SendToSettings settings(SendToSettings::Use::Email);
    // For example, a call with "out.csv", "Sales" and "a@b" gives a file list "out.csv", the
    // subject "Sales" and the recipient "a@b".
    Message message{recipient, header, fileName, QStringLiteral("Please find the attached file.")};
    const bool fileMayGo = runTransferTarget(
        settings, configure, settingsComplete,
        [&] {
            SendToEmailWindow window(settings, message);
            window.run();
            return window.sendPressed();
        },
        [&] { return send(settings, message); },
        QStringLiteral("You need to enter the correct Email settings\nin order to Email the output."));
    platform::appErrors().popProcedure();
    return fileMayGo;
}

} // namespace gig::system
