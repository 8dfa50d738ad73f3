#include "export/sendto_trace.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace gig::system {

bool sendToSwitch(const QString &name)
{
    const QStringList arguments = QCoreApplication::arguments();
    for (const QString &argument : arguments) {
        if (argument.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void sendToTrace(const QString &text)
{
    const QString line = (QStringLiteral("[SendTo] ") + text).left(1023);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace gig::system
