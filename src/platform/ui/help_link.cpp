#include "platform/ui/help_link.h"

#include "platform/errors/error_manager.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace gig::platform {

bool openHelp(const HelpAddress &help)
{
    const QUrl url = QUrl::fromUserInput(help.address);
    // A handler given a local file that is not there fails only in its own window, if at all.
    const bool opened = (!url.isLocalFile() || QFileInfo::exists(url.toLocalFile())) && QDesktopServices::openUrl(url);
    if (!opened)
        appErrors().raise(Message::HelpNotOpened, {.file = help.address, .message = help.setting});
    return opened;
}

HelpLink::HelpLink(QWidget *control, HelpAddress help)
    : m_help(std::move(help))
{
    control->setCursor(Qt::PointingHandCursor);
    control->setToolTip(m_help.address);
}

} // namespace gig::platform
