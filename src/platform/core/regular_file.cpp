#include "platform/core/regular_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gig::platform {

namespace {

// Opens `path` for reading without waiting, as `file`, when it is a regular file.
FileRead openRegular(const QString &path, QFile *file, qint64 *size, QString *errorText)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errorText)
            *errorText = QString::fromLocal8Bit(std::strerror(errno));
        return FileRead::Failed;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return FileRead::NotRegular;
    }
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (errorText)
            *errorText = file->errorString();
        return FileRead::Failed;
    }
    *size = qint64(status.st_size);
    return FileRead::Ok;
}

} // namespace

FileRead readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *errorText)
{
    QFile file;
    qint64 size = 0;
    const FileRead opened = openRegular(path, &file, &size, errorText);
    if (opened != FileRead::Ok)
        return opened;
    if (size > maxBytes)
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
    const FileRead opened = openRegular(path, &file, size, errorText);
    if (opened == FileRead::Ok)
        *bytes = file.read(headBytes);
    return opened;
}

} // namespace gig::platform
