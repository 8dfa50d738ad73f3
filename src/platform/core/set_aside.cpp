#include "platform/core/set_aside.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace gig::platform {

namespace {

// Renames without replacing: a file system that cannot refuse an existing name in the rename
// itself gets a second link under the new name (which refuses one) and loses the first.
bool moveUnlessTaken(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

} // namespace

QString setAside(const QString &path, const QString &suffix, QString *errorText)
{
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1;; ++n) {
        const QString aside = path + suffix + (n == 1 ? QString() : QString::number(n));
        if (moveUnlessTaken(from, QFile::encodeName(aside)))
            return aside;
        if (errno != EEXIST) {
            if (errorText)
                *errorText = QString::fromLocal8Bit(std::strerror(errno));
            return {};
        }
    }
}

} // namespace gig::platform
