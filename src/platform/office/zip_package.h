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

// A change to one part of a package: new contents (from memory, or from a file), or its removal.
struct PackageChange {
    QString part;
    QByteArray content;
    QString file;
    bool remove = false;

    static PackageChange replaced(const QString &part, const QByteArray &content) { return {part, content, {}, false}; }
    static PackageChange fromFile(const QString &part, const QString &file) { return {part, {}, file, false}; }
    static PackageChange removed(const QString &part) { return {part, {}, {}, true}; }
};

// Writes a copy of the package `from` to `to` with the changes made; every other part is copied
// as it is stored, byte for byte.
bool rewritePackage(const QString &from, const QString &to, const std::vector<PackageChange> &changes,
                    QString &error);

} // namespace gig::platform
