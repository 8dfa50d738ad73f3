/*
 * Builds the fixed trace lines written at start-up and at closing, and decides from the command
 * line whether they are wanted. Both sets begin with the same two heading lines, and every line
 * carries the same prefix.
 */
#include "app/net_start_up_trace.h"

#include "platform/core/text.h"

namespace gig::system {

namespace {

const QString kPrefix = QStringLiteral("[Netkit Template] ");
const QString kVersion = QStringLiteral("4.53");

bool carries(const QStringList &arguments, const QString &flag)
{
    // Starts at 1 to skip the program name; a switch must equal the flag whole, case aside.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).compare(flag, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The program's file name as the command line gives it, without trailing blanks, in lower case.
QString programName(const QStringList &arguments)
{
    // An empty argument list gives an empty program name in the lines.
    return arguments.isEmpty() ? QString() : platform::clip(arguments.first()).toLower();
}

QStringList headLines()
{
    return {kPrefix + QStringLiteral("NetKit Template version ") + kVersion,
            kPrefix + QStringLiteral("NetKit Template using Vantrel 7.2")};
}

} // namespace

bool NetStartUpTrace::wanted(const QStringList &arguments)
{
    // "/netnolog" wins over any enabling switch, in whatever order they appear.
    if (carries(arguments, QStringLiteral("/netnolog")))
        return false;
    for (const char *flag : {"/netkitlog", "/netkitlogerrors", "/neterrors", "/netall"}) {
        if (carries(arguments, QString::fromLatin1(flag)))
            return true;
    }
    return false;
}

QStringList NetStartUpTrace::startUpLines(const QStringList &arguments)
{
    return headLines()
        << kPrefix + QStringLiteral("NetKit Object version ") + kVersion + QStringLiteral(" in application ")
               + programName(arguments)
        << kPrefix + QStringLiteral("APPKIT Template Chain");
}

QStringList NetStartUpTrace::closingLines(const QStringList &arguments)
{
    return headLines()
        << kPrefix + QStringLiteral("Closing Down NetKit (Object) version ") + kVersion
               + QStringLiteral(" in application ") + programName(arguments);
}

} // namespace gig::system
