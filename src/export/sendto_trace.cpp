/*
 * Reads the exporters' command-line switches and writes their trace lines. Each of these uses a
 * function-local static that the test setters replace.
 */
#include "export/sendto_trace.h"
#include "platform/core/text.h"

#include <QCoreApplication>

#include <cstdio>

namespace gig::system {

namespace {

std::optional<QStringList> &commandLine()
{
    static std::optional<QStringList> arguments;
    return arguments;
}

std::function<void(const QString &)> &traceSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

} // namespace

bool sendToSwitch(const QString &name)
{
    // With no override set, the program's own arguments are used, so a switch must be one whole
    // argument: "/stdebug" matches "/STDebug", "/STDebugDeep" does not.
    const QStringList arguments = commandLine().value_or(QCoreApplication::arguments());
    for (const QString &argument : arguments) {
        if (argument.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void sendToTrace(const QString &text)
{
    // The prefix counts toward the 1023 characters.
    const QString line = platform::fitToWidth(QStringLiteral("[SendTo] ") + text, 1023);
    if (traceSink()) {
        // A sink set for tests takes the line in place of standard error.
        traceSink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    // Flushed at once, so every line is out even if the program stops right after.
    std::fflush(stderr);
}

void setSendToCommandLine(std::optional<QStringList> arguments)
{
    commandLine() = std::move(arguments);
}

void setSendToTraceSink(std::function<void(const QString &)> sink)
{
    traceSink() = std::move(sink);
}

} // namespace gig::system
