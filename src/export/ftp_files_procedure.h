#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace gig::system {

// One FTP job's settings.
struct FtpParameters {
    QString server;
    int port = 0;   // 0: the standard port 21
    int active = 0; // data connections: 0 passive, 1 active
    QString user;
    QString password;
    QString ftpDir;     // remote folder, parts separated by "/" or "\"
    int hideWindow = 0; // no window, only the wait cursor
    int ignoreTempFiles = 0; // downloads skip remote names ending in "tmp"
};

// One transfer of a job.
struct FtpFileRow {
    enum Action : int { Upload = 0, Download = 1 };
    int action = Upload;
    QString dir;        // local folder
    QString localFile;  // upload: a local name or pattern (blank: every file of the folder)
    QString remoteFile; // download: a remote name or pattern
    int deleteAfter = 0; // remove the source once it has been transferred
    int useTempFile = 0; // upload under the name followed by "tmp", then rename
};

using FtpFilesQueue = std::vector<FtpFileRow>;

// The window "Upload files via FTP": carries out the rows one after the other over one
// connection, starting a failed job again up to three times, a few seconds apart. Answers
// true when every row was carried out. When a row is given up the user is told why and where
// its files are kept.
bool FTP_Files_Procedure(FtpFilesQueue &rows, const FtpParameters &job);

// The wait before a failed job starts again, in milliseconds (5000 unless changed).
int &ftpRestartDelayMs();

// The local files an upload row sends, by name: the file `name` in `folder` when there is one,
// otherwise the files its pattern takes ("*" any text, "?" any one character, case-blind; a
// blank name takes every file).
QStringList ftpLocalFiles(const QString &folder, const QString &name);

// Whether a remote name (lower case) is taken by a download row's pattern.
bool ftpNameMatches(const QString &name, const QString &pattern);

} // namespace gig::system
