/*
 * Shows the FTP settings and builds the upload for Send To. A settings object loaded for FTP use
 * is copied into the window's controls by fill and copied back by store. runTransferTarget
 * receives the completeness check, a prompt that shows the window, and the job, and decides which
 * of them to run. runJob copies the settings into FtpParameters and queues a single row for the
 * file, split into its folder and bare name. The procedure name is pushed on the error manager for
 * the length of SendTo_FTP.
 */
#include "export/sendto_ftp.h"

#include "export/ftp_files_procedure.h"
#include "export/sendto_settings.h"
#include "export/sendto_settings_window.h"
#include "platform/errors/error_manager.h"
#include "platform/ui/input_limit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <array>

namespace gig::system {

namespace {

using platform::ControlKind;

namespace Control {
// Each prompt comes just before its control, so the four text entries sit two numbers apart from
// Server. fill and store reach them as Server + 2 * i: i = 0 gives 3 (Server), 1 gives 5 (User), 2
// gives 7 (Password), 3 gives 9 (Dir).
enum : int {
    Settings = 1, ServerPrompt, Server, UserPrompt, User, PasswordPrompt, Password, DirPrompt, Dir, ModePrompt, Mode,
    PortPrompt, Port, Send, Cancel,
};
}

const platform::WindowDecl &windowDecl()
{
    // Built once, on the first call, and shared by every window made afterwards.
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

// The text fields in the order of their entries: server, user, password, folder.
std::array<platform::FieldId, 4> textFields(const SendToSettings::Fields &f)
{
    // This order must match the Server + 2 * i layout of the controls, or values land in the wrong
    // entries.
    return {f.ftpServer, f.ftpUser, f.ftpPassword, f.ftpDir};
}

// Only server, user and password must be non-empty. The folder and port may be left as they are.
bool settingsComplete(const SendToSettings &settings)
{
    const SendToSettings::Fields &f = settings.fields();
    return !settings.text(f.ftpServer).isEmpty() && !settings.text(f.ftpUser).isEmpty()
           && !settings.text(f.ftpPassword).isEmpty();
}

class SendToFtpWindow : public SendToSettingsWindow {
public:
    explicit SendToFtpWindow(SendToSettings &settings)
        : SendToSettingsWindow(QStringLiteral("SendTo_FTP"), windowDecl(), settings,
                               {.firstField = Control::ServerPrompt, .send = Control::Send, .cancel = Control::Cancel})
    {
    }

private:
    void fill() override
    {
        const SendToSettings::Fields &f = m_settings.fields();
        const auto fields = textFields(f);
        for (int i = 0; i < 4; ++i) {
            auto *entry = control<QLineEdit>(Control::Server + 2 * i);
            // Each entry is capped at 255 characters before its stored text is put in.
            platform::limitInput(entry, 255);
            entry->setText(m_settings.text(fields[std::size_t(i)]));
        }
        control<QLineEdit>(Control::Password)->setEchoMode(QLineEdit::Password);
        auto *mode = control<QComboBox>(Control::Mode);
        mode->addItems({QStringLiteral("Passive"), QStringLiteral("Active")});
        // A stored 1 selects Active (index 1). Any other value, 0 included, shows Passive.
        mode->setCurrentIndex(m_settings.number(f.activeOrPassive) == 1 ? 1 : 0);
        auto *port = control<QSpinBox>(Control::Port);
        // The spin box's range is set before its value, so a stored port outside 0 to 65535 is
        // shown clamped.
        port->setRange(0, 65535);
        port->setValue(int(m_settings.number(f.ftpPort)));
    }

    void store() override
    {
        const SendToSettings::Fields &f = m_settings.fields();
        const auto fields = textFields(f);
        for (int i = 0; i < 4; ++i)
            m_settings.set(fields[std::size_t(i)], control<QLineEdit>(Control::Server + 2 * i)->text());
        // The combo index is stored as it stands (0 Passive, 1 Active), the same mapping fill
        // reads back.
        m_settings.set(f.activeOrPassive, control<QComboBox>(Control::Mode)->currentIndex());
        m_settings.set(f.ftpPort, control<QSpinBox>(Control::Port)->value());
    }
};

bool runJob(const SendToSettings &settings, const QString &fileName)
{
    const SendToSettings::Fields &f = settings.fields();
    FtpParameters job;
    job.server = settings.text(f.ftpServer);
    job.user = settings.text(f.ftpUser);
    job.password = settings.text(f.ftpPassword);
    job.port = int(settings.number(f.ftpPort));
    job.active = int(settings.number(f.activeOrPassive));
    job.ftpDir = settings.text(f.ftpDir);
    FtpFileRow row;
    QString name = fileName;
    // Backslashes become slashes, so either separator splits the name. For example,
    // "C:\out\list.csv" gives dir "C:/out" and localFile "list.csv".
    name.replace(u'\\', u'/');
    const qsizetype slash = name.lastIndexOf(u'/');
    // A slash at position 0 gives an empty dir and the name after it. With no slash, dir is empty
    // and localFile is the whole name.
    row.dir = slash > 0 ? name.left(slash) : QString();
    row.localFile = slash >= 0 ? name.mid(slash + 1) : name;
    row.useTempFile = 32;
    FtpFilesQueue rows{row};
    // The answer is the procedure's own result for this one-row queue.
    return FTP_Files_Procedure(rows, job);
}

} // namespace

bool SendTo_FTP(bool configure, const QString &fileName)
{
    platform::appErrors().pushProcedure(QStringLiteral("SendTo_FTP"));
    SendToSettings settings(SendToSettings::Use::Ftp);
    // The prompt lambda answers whether Send was pressed, and the message is handed over for
    // runTransferTarget to use.
    const bool fileMayGo = runTransferTarget(
        settings, configure, settingsComplete,
        [&] {
            SendToFtpWindow window(settings);
            window.run();
            return window.sendPressed();
        },
        [&] { return runJob(settings, fileName); },
        QStringLiteral("You need to enter the correct FTP settings\nin order to FTP the output."));
    // Popped after runTransferTarget returns, matching the push above.
    platform::appErrors().popProcedure();
    return fileMayGo;
}

} // namespace gig::system
