#pragma once

#include <QByteArray>
#include <QString>

namespace gig::test {

// One part of a zip package (an .xlsx or .docx) as the unzip tool reads it; empty when the
// file or the part is missing.
QByteArray packagePart(const QString &file, const QString &part);

} // namespace gig::test
