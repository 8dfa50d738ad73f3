#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace gig::platform {

// The zip container of the office file formats.

// Reads one part of a package; false (with a reason) when the file or the part is missing.
bool readPackagePart(const QString &path, const QString &part, QByteArray &content, QString &error);

// Writes a package of parts, in the order given, to the file (replacing it). Large parts are
// deflated at a fast level: office files are written often and read once.
bool writePackage(const QString &path, const std::vector<std::pair<QString, QByteArray>> &parts,
                  QString &error);

} // namespace gig::platform
