/*
 * Moves a finished file onto its target name, trying a plain rename first and, when that fails,
 * copying it through a QSaveFile so the target changes only once the copy is committed.
 */
#include "platform/office/put_in_place.h"

#include "platform/core/file_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace gig::platform {

QString putInPlace(const QString &written, const QString &target, QString &error)
{
    // On the same file system the finished file is simply renamed over the target.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(target).constData()) == 0)
        return QFileInfo(target).absoluteFilePath();

    QFile source(written);
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
        return {};
    }
    // QSaveFile writes to a temporary file beside the target, leaving any old target untouched
    // until commit.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        error = out.errorString();
        return {};
    }
    QByteArray chunk;
    // Copies 1 MiB (1 << 20 bytes) per read; an empty read ends the loop.
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            error = writeFailureText(out);
            return {};
        }
    }
    if (!commitWhole(out)) {
        error = writeFailureText(out);
        return {};
    }
    return QFileInfo(target).absoluteFilePath();
}

} // namespace gig::platform
