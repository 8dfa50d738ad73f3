#pragma once

#include <QByteArray>
#include <QString>

namespace gig::test {

// One part of a zip package (an .xlsx or .docx) as the unzip tool reads it; empty when the
// file or the part is missing.
QByteArray packagePart(const QString &file, const QString &part);

// The whole contents of a file; empty when it cannot be read.
QByteArray fileContents(const QString &file);

// Leaves a file of that name with these contents (a file an export is to replace).
bool writeFile(const QString &file, const QByteArray &contents);

} // namespace gig::test
