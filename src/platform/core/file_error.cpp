#include "platform/core/file_error.h"

#include <QFileDevice>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace gig::platform {

QString writeFailureText(const QFileDevice &file)
{
    // The failed system call left its reason behind.
    const int code = errno;
    return code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : file.errorString();
}

bool commitWhole(QSaveFile &file)
{
    return file.flush() && file.commit();
}

QString saveWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !commitWhole(file))
        return writeFailureText(file);
    return {};
}

} // namespace gig::platform
