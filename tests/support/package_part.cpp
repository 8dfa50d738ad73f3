/*
 * Reads one part of a zip package through the unzip tool, and reads or writes a whole file; each
 * helper answers empty or false on failure instead of failing the test.
 */
#include "package_part.h"

#include <QFile>
#include <QProcess>

namespace gig::test {

QByteArray packagePart(const QString &file, const QString &part)
{
    QProcess unzip;
    // -p sends the part's bytes to standard output without extracting anything.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
    // A run past 60 seconds or a nonzero exit gives an empty result, just like an empty part.
    if (!unzip.waitForFinished(60'000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

QByteArray fileContents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool writeFile(const QString &file, const QByteArray &contents)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(contents) == contents.size();
}

} // namespace gig::test
