/*
 * Opens a file by path only when it is a regular file, then reads all of it within a size limit or
 * just its head. openRegularFile opens the descriptor itself and checks its kind with fstat on
 * that same descriptor. It then hands the descriptor to QFile, which closes it from then on. Both
 * readers build on openRegularFile and return its result when it is not Ok.
 */
#include "platform/core/regular_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gig::platform {

FileRead openRegularFile(const QString &path, QFile *file, QString *errorText)
{
    // Without waiting: a named pipe with no writer would hold the opening until one came.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errorText)
            *errorText = QString::fromLocal8Bit(std::strerror(errno));
        return FileRead::Failed;
    }
    struct stat status {};
    // The check is made on the descriptor already open, so the file checked is the file that gets
    // read. NotRegular leaves *errorText untouched.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return FileRead::NotRegular;
    }
    // The descriptor is closed here only because QFile did not take it over.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (errorText)
            *errorText = file->errorString();
        return FileRead::Failed;
    }
    return FileRead::Ok;
}

FileRead readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *errorText)
{
    QFile file;
    const FileRead opened = openRegularFile(path, &file, errorText);
    if (opened != FileRead::Ok)
        return opened;
    // An oversized file is refused before any read. Reading one byte past the limit then catches a
    // file that grew after the size was taken.
    if (file.size() > maxBytes)
        return FileRead::TooLarge;
    *bytes = file.read(maxBytes + 1);
    if (bytes->size() > maxBytes) { // it grew meanwhile
        bytes->clear();
        return FileRead::TooLarge;
    }
    return FileRead::Ok;
}

FileRead readRegularFileHead(const QString &path, qint64 headBytes, QByteArray *bytes, qint64 *size,
                             QString *errorText)
{
    QFile file;
    const FileRead opened = openRegularFile(path, &file, errorText);
    if (opened == FileRead::Ok) {
        *size = file.size();
        *bytes = file.read(headBytes);
    }
    return opened;
}

} // namespace gig::platform
