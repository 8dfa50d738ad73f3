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

} // namespace gig::platform
