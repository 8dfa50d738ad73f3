/*
 * Works out how many button columns the output choice window lays out, and opens a written file
 * through the desktop's file associations.
 */
#include "platform/report/report_target_chooser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace gig::platform {

// Example with horizontal 6 and stretching: 4 buttons give 4 columns, 7 give 7, 8 stay at 6, and 2
// are raised to the floor of 3.
int ReportTargetChooser::columns(int buttons) const
{
    int result = horizontal;
    if (stretch) {
        if (buttons < result)
            result = buttons;
        else if (buttons == result + 1)
            ++result;
    }
    return qMax(3, result);
}

bool shellOpenFile(const QString &fileName)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}

} // namespace gig::platform
