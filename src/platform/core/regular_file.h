#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace gig::platform {

enum class FileRead { Ok, NotRegular, TooLarge, Failed };

// Reads a whole file named by outside data (a report file, the picture a report names) only
// when it is a regular file of at most `maxBytes`. A named pipe, a device or a folder is never
// read: opening is done without waiting, so a pipe with no writer cannot block the reader. On
// Failed, *errorText (when given) says why.
FileRead readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *errorText = nullptr);
// The first `headBytes` of such a file (all of a shorter one), whatever its size, which goes to
// *size.
FileRead readRegularFileHead(const QString &path, qint64 headBytes, QByteArray *bytes, qint64 *size,
                             QString *errorText = nullptr);
// Opens such a file for reading as `file` (whatever its size), for a reader that reads it its
// own way; `file` stays closed unless Ok.
FileRead openRegularFile(const QString &path, QFile *file, QString *errorText = nullptr);

} // namespace gig::platform
