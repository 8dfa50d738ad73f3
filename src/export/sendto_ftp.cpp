#include "export/sendto_ftp.h"

#include "export/ftp_files_procedure.h"
#include "export/sendto_settings.h"
#include "maintenance/styled_window.h"
#include "platform/errors/error_manager.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_manager.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Level;

namespace Control {
enum : int {
    Settings = 1, ServerPrompt, Server, UserPrompt, User, PasswordPrompt, Password, DirPrompt, Dir, ModePrompt, Mode,
    PortPrompt, Port, Send, Cancel,
};
}

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        " FTP Server Options",
        {
            {.number = Control::Settings, .use = "?SETTINGSGROUP", .kind = ControlKind::Group},
            {.number = Control::ServerPrompt, .use = "?SEN2TMP:FTP_SERVER:PROMPT", .kind = ControlKind::Prompt,
             .text = "FTP Server:", .parent = Control::Settings},
            {.number = Control::Server, .use = "?SEN2TMP:FTP_SERVER", .kind = ControlKind::Entry,
             .field = "SEN2TMP:FTP_SERVER", .picture = "@s255", .parent = Control::Settings},
            {.number = Control::UserPrompt, .use = "?SEN2TMP:FTP_USER:PROMPT", .kind = ControlKind::Prompt,
             .text = "FTP User:", .parent = Control::Settings},
            {.number = Control::User, .use = "?SEN2TMP:FTP_USER", .kind = ControlKind::Entry,
             .field = "SEN2TMP:FTP_USER", .picture = "@s255", .parent = Control::Settings},
            {.number = Control::PasswordPrompt, .use = "?SEN2TMP:FTP_PASSWORD:PROMPT", .kind = ControlKind::Prompt,
             .text = "FTP Password:", .parent = Control::Settings},
            {.number = Control::Password, .use = "?SEN2TMP:FTP_PASSWORD", .kind = ControlKind::Entry,
             .field = "SEN2TMP:FTP_PASSWORD", .picture = "@s255", .parent = Control::Settings},
            {.number = Control::DirPrompt, .use = "?SEN2TMP:FTP_DIR:PROMPT", .kind = ControlKind::Prompt,
             .text = "FTP Dir:", .parent = Control::Settings},
            {.number = Control::Dir, .use = "?SEN2TMP:FTP_DIR", .kind = ControlKind::Entry,
             .field = "SEN2TMP:FTP_DIR", .picture = "@s255", .parent = Control::Settings},
            {.number = Control::ModePrompt, .use = "?SEN2TMP:ACTIVEORPASSIVE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Active Or Passive:", .parent = Control::Settings},
            {.number = Control::Mode, .use = "?SEN2TMP:ACTIVEORPASSIVE", .kind = ControlKind::DropList,
             .field = "SEN2TMP:ActiveOrPassive", .parent = Control::Settings},
            {.number = Control::PortPrompt, .use = "?SEN2TMP:FTP_PORT:PROMPT", .kind = ControlKind::Prompt,
             .text = "FTP Port:", .parent = Control::Settings},
            {.number = Control::Port, .use = "?SEN2TMP:FTP_PORT", .kind = ControlKind::Spin,
             .field = "SEN2TMP:FTP_PORT", .picture = "@n-14", .parent = Control::Settings},
            {.number = Control::Send, .use = "?SEND", .kind = ControlKind::Button, .text = "&Send"},
            {.number = Control::Cancel, .use = "?CANCEL", .kind = ControlKind::Button, .text = "&Cancel"},
        },
    };
    return decl;
}

const char *const TextFields[] = {"SEN2TMP:FTP_SERVER", "SEN2TMP:FTP_USER", "SEN2TMP:FTP_PASSWORD",
                                  "SEN2TMP:FTP_DIR"};

bool settingsComplete(const SendToSettings &settings)
{
    return !settings.text("SEN2TMP:FTP_SERVER").isEmpty() && !settings.text("SEN2TMP:FTP_USER").isEmpty()
           && !settings.text("SEN2TMP:FTP_PASSWORD").isEmpty();
}

class SendToFtpWindow : public StyledWindow<platform::WindowManager> {
public:
    explicit SendToFtpWindow(SendToSettings &settings)
        : StyledWindow(QStringLiteral("SendTo_FTP"), windowDecl()),
          m_settings(settings)
    {
    }

    bool sendPressed() const { return m_sendPressed; }

    Level init() override
    {
        for (int i = 0; i < 4; ++i) {
            auto *entry = control<QLineEdit>(Control::Server + 2 * i);
            entry->setMaxLength(255);
            entry->setText(m_settings.text(TextFields[i]));
        }
        control<QLineEdit>(Control::Password)->setEchoMode(QLineEdit::Password);
        auto *mode = control<QComboBox>(Control::Mode);
        mode->addItems({QStringLiteral("Passive"), QStringLiteral("Active")});
        mode->setCurrentIndex(m_settings.number("SEN2TMP:ActiveOrPassive") == 1 ? 1 : 0);
        auto *port = control<QSpinBox>(Control::Port);
        port->setRange(0, 65535);
        port->setValue(int(m_settings.number("SEN2TMP:FTP_PORT")));
        setFirstField(Control::ServerPrompt);
        setCloseControl(Control::Cancel, platform::RequestCancelled);
        openWindow();
        applyStyle();
        restorePosition();
        return Level::Ok;
    }

    Level takeAccepted(int control) override
    {
        WindowManager::takeAccepted(control);
        if (control != Control::Send)
            return Level::Ok;
        for (int i = 0; i < 4; ++i)
            m_settings.set(TextFields[i], this->control<QLineEdit>(Control::Server + 2 * i)->text());
        m_settings.set("SEN2TMP:ActiveOrPassive", this->control<QComboBox>(Control::Mode)->currentIndex());
        m_settings.set("SEN2TMP:FTP_PORT", this->control<QSpinBox>(Control::Port)->value());
        m_settings.save();
        m_sendPressed = true;
        setResponse(platform::RequestCompleted);
        closeWindow();
        return Level::Ok;
    }

private:
    SendToSettings &m_settings;
    bool m_sendPressed = false;
};

bool runJob(const SendToSettings &settings, const QString &fileName)
{
    FtpParameters job;
    job.server = settings.text("SEN2TMP:FTP_SERVER");
    job.user = settings.text("SEN2TMP:FTP_USER");
    job.password = settings.text("SEN2TMP:FTP_PASSWORD");
    job.port = int(settings.number("SEN2TMP:FTP_PORT"));
    job.active = int(settings.number("SEN2TMP:ActiveOrPassive"));
    job.ftpDir = settings.text("SEN2TMP:FTP_DIR");
    FtpFileRow row;
    QString name = fileName;
    name.replace(u'\\', u'/');
    const qsizetype slash = name.lastIndexOf(u'/');
    row.dir = slash > 0 ? name.left(slash) : QString();
    row.localFile = slash >= 0 ? name.mid(slash + 1) : name;
    row.useTempFile = 32;
    FtpFilesQueue rows{row};
    return FTP_Files_Procedure(rows, job);
}

} // namespace

bool SendTo_FTP(bool configure, const QString &fileName)
{
    platform::appErrors().pushProcedure(QStringLiteral("SendTo_FTP"));
    SendToSettings settings;
    const bool fileMayGo = runTransferTarget(
        settings, configure, settingsComplete,
        [&] {
            SendToFtpWindow window(settings);
            window.run();
            return window.sendPressed();
        },
        [&] { return runJob(settings, fileName); },
        QStringLiteral("You need to enter the correct FTP settings\nin order to FTP the output."));
    platform::appErrors().popProcedure();
    return fileMayGo;
}

} // namespace gig::system
