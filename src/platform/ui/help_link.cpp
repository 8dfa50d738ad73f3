#include "platform/ui/help_link.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace gig::platform {

HelpLink::HelpLink(QWidget *control, const QString &address)
    : m_address(address)
{
    control->setCursor(Qt::PointingHandCursor);
    control->setToolTip(address);
}

void HelpLink::open() const
{
    QDesktopServices::openUrl(QUrl::fromUserInput(m_address));
}

} // namespace gig::platform
