/*
 * Runs a queue of FTP upload and download rows through one client inside a window, as a chain of
 * callbacks. Each client signal is posted back as a window event, takeEvent hands it to done or
 * failed, and those issue the next command from the row's state. A row goes through changing to
 * the job's folder, walking it part by part and making missing parts when the whole folder is
 * refused. It then lists the folder, clears stale temporary uploads or filters downloads, and
 * transfers one file at a time. Failures not handled in place abort the connection and press
 * ?SENDFILES again after ftpRestartDelayMs, spending one of three tries shared by the whole job.
 */
#include "export/ftp_files_procedure.h"

#include "common/styled_window.h"
#include "platform/errors/error_manager.h"
#include "platform/net/net_ftp_client.h"
#include "platform/ui/window_event.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_manager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Level;
using platform::NetFtpClient;

namespace Control {
enum : int { StatusString = 1, Progress, StringProgress, SendFiles, CloseFtp };
}

// What the client reports, and the restart timer, as events of the window.
enum FtpEvent : int { FtpDone = 310, FtpError, FtpProgress, RestartDue };

// Starts allowed for the whole job: m_triesLeft begins here and is never refilled, so every row
// that fails draws on the same count.
constexpr int Tries = 3;

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Upload files via FTP",
        {
            {.number = Control::StatusString, .use = "?STATUSSTRING", .kind = ControlKind::String},
            {.number = Control::Progress, .use = "?PROGRESS", .kind = ControlKind::Progress},
            {.number = Control::StringProgress, .use = "?STRINGPROGRESS", .kind = ControlKind::String},
            {.number = Control::SendFiles, .use = "?SENDFILES", .kind = ControlKind::Button, .text = "&SendFiles"},
            {.number = Control::CloseFtp, .use = "?CLOSEFTP", .kind = ControlKind::Button, .text = "&Close"},
        },
    };
    return decl;
}

// Case-blind, so a remote "set.csvTMP" also counts as a temporary when the job ignores
// temporaries.
bool endsWithTmp(const QString &name)
{
    return name.size() >= 3 && name.endsWith(QLatin1String("tmp"), Qt::CaseInsensitive);
}

class FtpFilesWindow : public StyledWindow<platform::WindowManager> {
public:
    FtpFilesWindow(FtpFilesQueue &rows, const FtpParameters &job)
        : StyledWindow(QStringLiteral("FTP_Files_Procedure"), windowDecl()),
          m_rows(rows),
          m_job(job)
    {
        // Single-shot: each failure arms one restart, and closeFtp or kill stopping the timer
        // cancels it.
        m_restartTimer.setSingleShot(true);
    }

    // m_givenUp counts rows that had nothing to send and rows that ran out of tries; any such row
    // makes the job answer false.
    bool allCarriedOut() const { return m_givenUp == 0; }

    Level init() override
    {
        nameProcedure();
        m_client.serverHost = m_job.server.trimmed();
        m_client.user = m_job.user.trimmed();
        m_client.password = m_job.password;
        if (m_job.port != 0)
            m_client.controlPort = m_job.port;
        // Passive data connections unless the job sets active to 1; transfers are set to binary.
        m_client.passiveMode = m_job.active == 0;
        m_client.binaryTransfer = true;
        // Each client signal becomes a posted window event instead of being handled inside the
        // signal, so done and failed run from takeEvent. For errors, the error kind travels as the
        // event's control and the rest as a list.
        QObject::connect(&m_client, &NetFtpClient::done, window(),
                         [this](const QString &command) { post(FtpDone, 0, command); });
        QObject::connect(&m_client, &NetFtpClient::errorTrap, window(),
                         [this](NetFtpClient::Error error, int ftpError, const QString &text, const QString &command) {
                             post(FtpError, int(error), QVariantList{ftpError, text, command});
                         });
        QObject::connect(&m_client, &NetFtpClient::progress, window(), [this] { post(FtpProgress); });
        QObject::connect(&m_restartTimer, &QTimer::timeout, window(), [this] { post(RestartDue); });
        setCloseControl(0, platform::RequestCompleted);
        setCancelControl(Control::CloseFtp);
        openWindow();
        applyStyle();
        // With hideWindow set to 1 the window is never shown; status then writes nothing, and only
        // the wait cursor shows that a transfer runs.
        if (m_job.hideWindow == 1)
            outerWindow()->hide();
        control(Control::StringProgress)->hide();
        // Selects row 0, since m_row starts at -1; with no row to carry out it presses ?CLOSEFTP
        // instead.
        prepareNextRow();
        restorePosition();
        if (!isClosing())
            press(Control::SendFiles);
        return Level::Ok;
    }

    Level kill() override
    {
        // The timer and the client are stopped before the base kill so neither is left to post to
        // a window that is going; the override cursor is popped if this window pushed it.
        m_restartTimer.stop();
        m_client.abort();
        if (m_waitCursor)
            QApplication::restoreOverrideCursor();
        m_waitCursor = false;
        return WindowManager::kill();
    }

    Level takeAccepted(int control) override
    {
        // The base handling runs first; both buttons are also pressed by the code itself through
        // press.
        WindowManager::takeAccepted(control);
        if (control == Control::SendFiles)
            start();
        else if (control == Control::CloseFtp)
            closeFtp();
        return Level::Ok;
    }

    Level takeEvent(const platform::ThreadEvent &event) override
    {
        switch (event.code) {
        case FtpDone:
            done(event.payload.toString());
            return Level::Ok;
        case FtpError: {
            const QVariantList details = event.payload.toList();
            failed(NetFtpClient::Error(event.control), details.value(0).toInt(), details.value(1).toString(),
                   details.value(2).toString());
            return Level::Ok;
        }
        case FtpProgress:
            showProgress();
            return Level::Ok;
        case RestartDue:
            press(Control::SendFiles);
            return Level::Ok;
        default:
            return WindowManager::takeEvent(event);
        }
    }

private:
    // Which delete is in flight. Every delete completes or fails as the same "deletefile" command,
    // so this tells done and failed what comes next. That is: keep clearing stale temporaries,
    // rename over the removed final name, or go on to the next download.
    enum class Deleting { Nothing, Stale, FinalName, Downloaded };

    FtpFileRow &row() { return m_rows[std::size_t(m_row)]; }
    bool uploading() { return row().action == FtpFileRow::Upload; }
    // Presses are posted as Accepted events, not called, so a press issued inside a handler is
    // taken after the current event.
    void press(int control) { post(platform::WindowEvent::Accepted, control); }

    void status(const QString &text)
    {
        if (m_job.hideWindow != 1)
            control<QLabel>(Control::StatusString)->setText(text);
    }

    // Only the hidden mode uses the override cursor; m_waitCursor keeps each set matched by
    // exactly one restore, as Qt stacks override cursors.
    void waitCursor(bool on)
    {
        if (m_job.hideWindow != 1 || on == m_waitCursor)
            return;
        m_waitCursor = on;
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

    // Takes the next row to carry out; closes when none is left.
    void prepareNextRow()
    {
        int next = m_row + 1;
        // Once a download has found the folder missing, every later download row is skipped.
        while (next < int(m_rows.size()) && m_downloadFolderMissing
               && m_rows[std::size_t(next)].action == FtpFileRow::Download)
            ++next;
        if (next >= int(m_rows.size())) {
            m_row = int(m_rows.size());
            press(Control::CloseFtp);
            return;
        }
        m_row = next;
        m_rowFailed = false;
        FtpFileRow &r = row();
        // Lowered once here because filterDownloads compares lower-cased remote names with it.
        r.remoteFile = r.remoteFile.toLower();
        m_localFiles.clear();
        // Example: "C:\gigs" becomes "C:/gigs/", so dir + name is a path. A folder of fewer than
        // two characters, such as "." or "/", is cleared and means the current folder.
        r.dir.replace(u'\\', u'/');
        if (r.dir.size() < 2)
            r.dir.clear();
        else if (!r.dir.endsWith(u'/'))
            r.dir += u'/';
        if (r.action == FtpFileRow::Upload)
            m_localFiles = ftpLocalFiles(r.dir, r.localFile);
    }

    // ?SENDFILES: starts (or starts again) the current row from its folder.
    void start()
    {
        waitCursor(true);
        // Past the last row there is nothing to start, for instance when a restart timer fires
        // after the queue has ended.
        if (m_row >= int(m_rows.size()))
            return;
        // A download can always run; an upload needs at least one local file.
        const bool canRun = !uploading() || !m_localFiles.isEmpty();
        if (canRun && m_triesLeft > 0) {
            // Missing server, user or password stops here without spending a try.
            if (m_job.server.trimmed().isEmpty() || m_job.user.trimmed().isEmpty() || m_job.password.isEmpty()) {
                status(QStringLiteral("Server details missing"));
                return;
            }
            status(QStringLiteral("Changing Dir to: ") + m_job.ftpDir);
            m_walk.clear();
            m_walkIndex = 0;
            m_deleting = Deleting::Nothing;
            m_finalExists = false;
            m_finalDeleted = false;
            m_uploadedName.clear();
            m_listing.clear();
            // The try is spent before the folder change. After three failures m_triesLeft is 0, so
            // the restart that follows gives the row up.
            --m_triesLeft;
            control(Control::SendFiles)->hide();
            m_client.changeDir(m_job.ftpDir);
            return;
        }
        // Reached with nothing to send or with the tries spent. A row that only lacked files is
        // reported as empty and a failed one as given up; either way the queue moves on.
        if (m_localFiles.isEmpty() && !m_rowFailed) {
            status(QStringLiteral("No files to transfer"));
            nothingToSend();
        }
        if (m_rowFailed)
            giveUp();
        nextRow();
    }

    // The current upload row's folder and file name, as the user is told them.
    QString localFolder()
    {
        return QDir::toNativeSeparators(QDir(row().dir.isEmpty() ? QStringLiteral(".") : row().dir).absolutePath());
    }
    QString localName()
    {
        return row().localFile.trimmed().isEmpty() ? QStringLiteral("*") : row().localFile.trimmed();
    }

    // An upload row that found no file to send is not carried out, and the user is told so.
    void nothingToSend()
    {
        ++m_givenUp;
        waitCursor(false);
        platform::PresentedMessage message;
        message.title = windowDecl().title;
        message.text = QStringLiteral("Nothing was sent via FTP to %1: there is no file %2 in %3.")
                           .arg(m_job.server.trimmed(), localName(), localFolder());
        platform::appErrors().present(message);
    }

    // Tells the user that the row could not be carried out, and where its files stay.
    void giveUp()
    {
        ++m_givenUp;
        waitCursor(false);
        platform::PresentedMessage message;
        message.title = windowDecl().title;
        const QString files = uploading() ? localName() : row().remoteFile;
        message.text = QStringLiteral("Could not transfer %1 via FTP to %2 after %3 tries.\n%4")
                           .arg(files, m_job.server.trimmed())
                           .arg(Tries)
                           .arg(m_lastError);
        if (uploading())
            message.text += QStringLiteral("\nThe file is kept in: ") + localFolder();
        platform::appErrors().present(message);
    }

    // Carries a completed command on: the command name, together with m_walkIndex, m_deleting and
    // the row's action, decides the next step.
    void done(const QString &command)
    {
        if (command == QLatin1String("changedir")) {
            // A walk is running. After the last part (m_walkIndex equals the part count) the
            // folder is reached and listed. Otherwise the part at index m_walkIndex, the one after
            // the part just entered, comes next.
            if (m_walkIndex > 0) {
                if (m_walkIndex >= int(m_walk.size())) {
                    m_walkIndex = 0;
                    list();
                } else {
                    changeToPart(m_walkIndex);
                }
            } else if (!uploading() || row().useTempFile) {
                list();
            } else {
                nextUpload();
            }
        } else if (command == QLatin1String("makedir")) {
            // A refused part has been made; now it is entered. m_walkIndex - 1 is the part that
            // was refused.
            if (m_walkIndex > 0) {
                status(QStringLiteral("Changing Dir to: ") + m_walk[std::size_t(m_walkIndex - 1)]);
                m_client.changeDir(walkPart(m_walkIndex - 1));
            }
        } else if (command == QLatin1String("getdirlisting")) {
            m_listing.clear();
            for (const NetFtpClient::DirEntry &entry : m_client.dirListing())
                m_listing.append(entry);
            if (uploading()) {
                deleteStale();
            } else {
                filterDownloads();
                nextDownload();
            }
        } else if (command == QLatin1String("deletefile")) {
            const Deleting was = m_deleting;
            m_deleting = Deleting::Nothing;
            if (was == Deleting::Stale) {
                deleteStale();
            } else if (was == Deleting::FinalName) {
                m_finalDeleted = true;
                m_client.rename(m_remoteName, m_uploadedName);
            } else {
                nextDownload();
            }
        } else if (command == QLatin1String("putfile")) {
            // A plain upload is finished at this point, while one sent under its temporary name
            // still needs its rename.
            if (!m_remoteName.endsWith(QLatin1String("tmp")))
                nextUpload();
            else
                // Renaming over the final name replaces it in one step: the server is never
                // left without the file.
                m_client.rename(m_remoteName, m_uploadedName);
        } else if (command == QLatin1String("rename")) {
            nextUpload();
        } else if (command == QLatin1String("getremotefile")) {
            // The remote file is deleted only after it has arrived; the delete's completion then
            // continues with the next download.
            if (row().deleteAfter) {
                m_deleting = Deleting::Downloaded;
                m_client.deleteFile(m_downloading);
            } else {
                nextDownload();
            }
        } else if (command == QLatin1String("quit")) {
            closeWindow();
        }
    }

    void failed(NetFtpClient::Error error, int ftpError, const QString &text, const QString &command)
    {
        // The text is kept for giveUp's message; the command then decides between recovering in
        // place and restarting.
        waitCursor(false);
        m_lastError = text;
        if (command == QLatin1String("changedir") && !uploading()) {
            // A download whose folder is refused with 550 does not restart. The flag skips this
            // and every later download row, and the queue moves on.
            if (error == NetFtpClient::Error::ServerRefused && ftpError == 550) {
                m_downloadFolderMissing = true;
                nextRow();
            } else {
                restart();
            }
        } else if (command == QLatin1String("changedir")) {
            if (error == NetFtpClient::Error::ConnectFailed) {
                // This line is shown only once the tries are spent; the restart then gives the row
                // up.
                if (m_triesLeft == 0)
                    status(QStringLiteral("Retrying: Error connecting to server: ") + m_job.server.trimmed()
                           + QStringLiteral("\n User: ") + m_job.user.trimmed());
                restart();
            } else if (error != NetFtpClient::Error::ServerRefused) {
                restart();
            } else if (m_walkIndex > 0) {
                m_client.makeDir(m_walk[std::size_t(m_walkIndex - 1)]);
            } else {
                // The first refusal of the whole folder starts the part-by-part walk instead of a
                // restart.
                beginWalk();
            }
        } else if (command == QLatin1String("deletefile")) {
            const Deleting was = m_deleting;
            m_deleting = Deleting::Nothing;
            // A downloaded file that cannot be removed from the server stays there, and the
            // downloads go on.
            if (was == Deleting::Downloaded) {
                nextDownload();
            } else if (was == Deleting::Stale) {
                status(QStringLiteral("Retrying: Could not find the file: ") + row().dir + row().localFile);
                restart();
            } else {
                // The final name could not be deleted, so the rename is tried anyway.
                // m_finalDeleted keeps a second refusal from coming back here, so that refusal
                // restarts instead.
                m_finalDeleted = true;
                m_client.rename(m_remoteName, m_uploadedName);
            }
        } else if (command == QLatin1String("rename") && m_finalExists && !m_finalDeleted
                   && error == NetFtpClient::Error::ServerRefused) {
            // A server that will not rename over an existing file: the final name goes first.
            m_deleting = Deleting::FinalName;
            m_client.deleteFile(m_uploadedName);
        } else if (command == QLatin1String("quit")) {
            // A failed quit still closes; the connection is dropped without waiting.
            m_client.abort();
            closeWindow();
        } else {
            status(text);
            restart();
        }
    }

    // The folder could not be changed to as a whole: change to it (making what is missing)
    // part by part.
    void beginWalk()
    {
        m_walk.clear();
        // Example: "/pub/gigs" splits into "", "pub" and "gigs". The walk enters "/", then "pub",
        // then "gigs", making any part the server refuses, and lists once all three are entered.
        for (const QString &part : m_job.ftpDir.split(QRegularExpression(QStringLiteral("[/\\\\]"))))
            m_walk.push_back(part);
        m_walkIndex = 1;
        changeToPart(0);
    }

    // An empty first part (the folder starts with a separator) is the server's root.
    QString walkPart(int index) const
    {
        const QString &part = m_walk[std::size_t(index)];
        return index == 0 && part.isEmpty() ? QStringLiteral("/") : part;
    }

    void changeToPart(int index)
    {
        // m_walkIndex is set before the change is sent, so done and failed know which part the
        // reply is about.
        m_walkIndex = index + 1;
        status(QStringLiteral("Changing Dir to: ") + m_walk[std::size_t(index)]);
        m_client.changeDir(walkPart(index));
    }

    void list()
    {
        status(QStringLiteral("Getting Dir Listing"));
        m_client.getDirListing();
    }

    // Deletes, one at a time, the temporary files an interrupted upload of the row's files left.
    void deleteStale()
    {
        // Each call deletes at most one match and returns; the delete's completion runs the scan
        // again. The match is removed from m_listing so it is not deleted twice. Example: local
        // "set.csv" matches a remote "SET.CSVtmp".
        for (qsizetype i = m_listing.size() - 1; i >= 0; --i) {
            const QString name = m_listing.at(i).name;
            for (const QString &local : std::as_const(m_localFiles)) {
                if (name.compare(local + QStringLiteral("tmp"), Qt::CaseInsensitive) == 0) {
                    m_listing.removeAt(i);
                    m_deleting = Deleting::Stale;
                    m_client.deleteFile(name);
                    return;
                }
            }
        }
        nextUpload();
    }

    void nextUpload()
    {
        waitCursor(true);
        // m_uploadedName still names the file just sent, after its rename if any; with deleteAfter
        // the local copy goes now that the server has it.
        if (!m_uploadedName.isEmpty() && row().deleteAfter)
            QFile::remove(row().dir + m_uploadedName);
        m_uploadedName.clear();
        // Every file of the row has been sent.
        if (m_localFiles.isEmpty()) {
            status(QStringLiteral("Done"));
            waitCursor(false);
            nextRow();
            return;
        }
        const QString name = m_localFiles.takeFirst();
        m_finalExists = false;
        m_finalDeleted = false;
        // Example: "set.csv" goes up as "set.csvtmp". m_finalExists records that the listing
        // already holds "set.csv", which lets failed delete that name when the server will not
        // rename over it.
        if (row().useTempFile) {
            m_remoteName = name.trimmed() + QStringLiteral("tmp");
            for (const NetFtpClient::DirEntry &entry : std::as_const(m_listing)) {
                if (entry.name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                    m_finalExists = true;
            }
        } else {
            m_remoteName = name;
        }
        m_uploadedName = name;
        m_client.putFile(row().dir + name, m_remoteName);
        status(QStringLiteral("Uploading ") + name);
    }

    // Names are compared in lower case and saved in lower case; the server is asked for a
    // file by its own name, which a server that tells case apart needs.
    void filterDownloads()
    {
        QList<NetFtpClient::DirEntry> kept;
        for (const NetFtpClient::DirEntry &entry : std::as_const(m_listing)) {
            // Only files are kept, so folders in the listing are never downloaded.
            if (entry.isFile && ftpNameMatches(entry.name.toLower(), row().remoteFile))
                kept.append(entry);
        }
        m_listing = kept;
    }

    void nextDownload()
    {
        while (!m_listing.isEmpty()) {
            const QString name = m_listing.takeFirst().name;
            if (m_job.ignoreTempFiles && endsWithTmp(name))
                continue;
            m_downloading = name;
            status(QStringLiteral("Downloading: ") + name.toLower());
            // The file is saved under its lower-cased name in the row's folder; m_downloading
            // keeps the server's own name for a later delete.
            m_client.getRemoteFile(name, row().dir + name.toLower());
            return;
        }
        status(QStringLiteral("Done"));
        nextRow();
    }

    void nextRow()
    {
        // At the last row the job ends by pressing ?CLOSEFTP, which quits the connection if it is
        // open.
        if (m_row + 1 >= int(m_rows.size())) {
            m_row = int(m_rows.size());
            press(Control::CloseFtp);
            return;
        }
        control(Control::SendFiles)->hide();
        const bool wasDownloadFolderMissing = m_downloadFolderMissing;
        // prepareNextRow may skip every remaining download row and press ?CLOSEFTP itself, leaving
        // nothing to start.
        prepareNextRow();
        if (m_row >= int(m_rows.size()))
            return;
        if (uploading() && m_localFiles.isEmpty()) {
            status(QStringLiteral("No files to transfer"));
            nothingToSend();
            // An empty upload row is reported and passed over at once; the recursion continues
            // until it finds a row with work or the end.
            nextRow();
        } else if (!uploading()) {
            // A download row reuses an open connection and its current folder. Without an open
            // connection, the row starts through ?SENDFILES while tries remain.
            if (m_client.openFlag())
                list();
            else
                press(m_triesLeft > 0 ? Control::SendFiles : Control::CloseFtp);
        } else if (wasDownloadFolderMissing) {
            status(QStringLiteral("Changing Dir to: ") + m_job.ftpDir);
            m_client.changeDir(m_job.ftpDir);
        } else {
            nextUpload();
        }
    }

    // A failure not handled in place: drop the connection and start the row again shortly.
    void restart()
    {
        waitCursor(false);
        m_client.abort();
        // The row is marked failed so start gives it up once the tries are spent. The button is
        // shown so a restart can be pressed before the timer fires.
        m_rowFailed = true;
        status(QStringLiteral("Error - Restarting Send/Receive"));
        control(Control::SendFiles)->show();
        m_restartTimer.start(ftpRestartDelayMs());
    }

    void closeFtp()
    {
        m_restartTimer.stop();
        // An open connection is quit first, and done("quit") closes the window; a failed quit
        // closes it as well.
        if (m_client.openFlag())
            m_client.quit();
        else
            closeWindow();
    }

    void showProgress()
    {
        const qint64 expected = m_client.expectedFileSize();
        // Nothing is shown before the client knows the size, which also keeps the percentage from
        // dividing by zero.
        if (expected == 0)
            return;
        const bool upload = uploading();
        // Example: 2048000 bytes expected with 512000 left gives 1536000 done, shown as "1500 KB
        // out of 2000 KB" and 75 on the bar.
        const qint64 doneBytes = expected - (upload ? m_client.bytesLeftToSend() : m_client.bytesLeftToReceive());
        // Unchanged counts skip the repaint.
        if (doneBytes == m_shownDone && expected == m_shownExpected)
            return;
        m_shownDone = doneBytes;
        m_shownExpected = expected;
        auto *text = control<QLabel>(Control::StringProgress);
        text->setText(QString::number(doneBytes / 1024) + QStringLiteral(" KB out of ")
                      + QString::number(expected / 1024)
                      + (upload ? QStringLiteral(" KB uploaded") : QStringLiteral(" KB downloaded")));
        text->show();
        control<QProgressBar>(Control::Progress)->setValue(int(doneBytes * 100 / expected));
        window()->setWindowTitle(upload ? QStringLiteral("Uploading Files via FTP")
                                        : QStringLiteral("Downloading Files via FTP"));
    }

    // A reference to the caller's queue: prepareNextRow rewrites each row's dir and remoteFile in
    // it.
    FtpFilesQueue &m_rows;
    const FtpParameters m_job;
    NetFtpClient m_client;
    QTimer m_restartTimer;
    // -1 before the first row and m_rows.size() once the queue is done; row() is only valid in
    // between.
    int m_row = -1;
    int m_triesLeft = Tries;
    int m_givenUp = 0;
    bool m_rowFailed = false;
    QString m_lastError;
    QStringList m_localFiles;
    QList<NetFtpClient::DirEntry> m_listing;
    // The job's folder split at its separators, filled only when the whole folder was refused.
    std::vector<QString> m_walk;
    int m_walkIndex = 0; // 1 + the part being changed to; 0 when no walk runs
    Deleting m_deleting = Deleting::Nothing;
    bool m_finalExists = false;
    bool m_finalDeleted = false;
    bool m_downloadFolderMissing = false;
    QString m_uploadedName;
    QString m_remoteName;
    QString m_downloading;
    qint64 m_shownDone = -1;
    qint64 m_shownExpected = -1;
    bool m_waitCursor = false;
};

} // namespace

// A function-local static shared by every job; callers can change the wait through the returned
// reference.
int &ftpRestartDelayMs()
{
    static int delay = 5000;
    return delay;
}

QStringList ftpLocalFiles(const QString &folder, const QString &name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QString wanted = name.trimmed();
    // An existing file of exactly this name is sent alone, even when the name contains "*" or "?".
    if (!wanted.isEmpty() && QFileInfo(dir.filePath(wanted)).isFile())
        return {wanted};
    // Only "*" and "?" are wildcards: "[" and "]" stand for themselves.
    QString expression;
    // Example: "set?.csv" becomes the anchored, case-blind expression "set.\.csv", which takes
    // "SET1.csv" but not "set12.csv".
    for (const QChar c : wanted.isEmpty() ? QStringLiteral("*") : wanted) {
        if (c == u'*')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(expression),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList files;
    // Hidden files are included, and the list is sorted by name, which sets the upload order.
    for (const QString &file : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (pattern.match(file).hasMatch())
            files.append(file);
    }
    return files;
}

bool ftpNameMatches(const QString &name, const QString &pattern)
{
    const QString p = pattern.trimmed().toLower();
    // A blank pattern, "*.*" and "." take every name.
    if (p.isEmpty() || p == QLatin1String("*.*") || p == QLatin1String("."))
        return true;
    // With a star, the text before the first star must begin the name, and a pattern without a dot
    // then matches. Otherwise the pattern from its first dot up to the next star is compared with
    // the name's extension, taken from the name's first dot. Example: "gig*.csv" takes "gig01.csv"
    // but not "gig.01.csv", whose extension is ".01.csv".
    if (p.contains(u'*')) {
        const qsizetype star = p.indexOf(u'*');
        if (!name.startsWith(p.left(star)))
            return false;
        const qsizetype dot = p.indexOf(u'.');
        if (dot < 0)
            return true;
        const qsizetype nextStar = p.indexOf(u'*', dot);
        const QString wanted = p.mid(dot, nextStar < 0 ? -1 : nextStar - dot);
        if (wanted == QLatin1String("."))
            return true;
        const qsizetype nameDot = name.indexOf(u'.');
        const QString extension = nameDot < 0 ? QString() : name.mid(nameDot);
        // A star after the extension makes it a prefix: "gig*.cs*" takes "gig01.csv".
        return nextStar < 0 ? extension == wanted : extension.startsWith(wanted);
    }
    // With "?" but no star, the name must have the pattern's length, and each "?" stands for any
    // one character.
    if (p.contains(u'?')) {
        if (name.size() != p.size())
            return false;
        for (qsizetype i = 0; i < p.size(); ++i) {
            if (p.at(i) != u'?' && p.at(i) != name.at(i))
                return false;
        }
        return true;
    }
    // Otherwise the name, trimmed, must equal the lower-cased pattern exactly.
    return name.trimmed() == p;
}

bool FTP_Files_Procedure(FtpFilesQueue &rows, const FtpParameters &job)
{
    FtpFilesWindow window(rows, job);
    // The window drives the whole job; its count of given-up rows decides the answer.
    window.run();
    return window.allCarriedOut();
}

} // namespace gig::system
