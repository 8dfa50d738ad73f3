/*
 * Turns file write failures into messages and saves files atomically through QSaveFile. saveWhole
 * opens the file, lets a writer fill it, then flushes and commits. On a failure it reports the
 * system's text for errno, falling back to the device's own error string when errno is 0.
 */
#include "platform/core/file_error.h"

#include <QDir>
#include <QFileDevice>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <utility>

namespace gig::platform {

QString writeFailureText(const QFileDevice &file)
{
    // The failed system call left its reason behind.
    const int code = errno;
    return code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : file.errorString();
}

QString temporaryFolderFailureText(QString reason)
{
    return temporaryFolderFailureText(std::move(reason), QDir::tempPath());
}

QString temporaryFolderFailureText(QString reason, const QString &folder)
{
    // Trailing periods are dropped so the message ends with exactly one: "Disk full." gives "...:
    // Disk full.".
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return QStringLiteral("The temporary folder (%1) could not take the work files: %2.")
        .arg(QDir::toNativeSeparators(folder), reason);
}

bool commitWhole(QSaveFile &file)
{
    return file.flush() && file.commit();
}

QString saveWhole(const QString &path, const QByteArray &bytes)
{
    return saveWhole(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

QString saveWhole(const QString &path, const std::function<bool(QIODevice &file)> &write)
{
    QSaveFile file(path);
    // A failed open reports the device's own message rather than errno text.
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!write(file) || !commitWhole(file))
        return writeFailureText(file);
    return {};
}

} // namespace gig::platform
