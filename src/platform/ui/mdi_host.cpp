/*
 * Keeps the frame's child-window area in one process-wide QPointer, so mdiHost() returns null once
 * that area is destroyed.
 */
#include "platform/ui/mdi_host.h"

#include <QMdiArea>
#include <QPointer>

namespace gig::platform {

namespace {
QPointer<QMdiArea> &host()
{
    static QPointer<QMdiArea> area;
    return area;
}
} // namespace

void setMdiHost(QMdiArea *area)
{
    host() = area;
}

QMdiArea *mdiHost()
{
    return host().data();
}

} // namespace gig::platform
