/*
 * Helpers that window procedures call for the user's files folder, for reading a whole file, for
 * an icon linked into the program and for keeping a window on its desktop. ds_VisibleOnDesktop
 * chooses the area a window has to lie in and hands the frame to detail::pulledInto, which works
 * out the new corner one axis at a time.
 */
#include "platform/ui/window_events.h"

#include "platform/ui/linked_resource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

namespace gig::platform {

QString ds_GetFolderPath()
{
    // A new account (a fresh server account, many small desktops) may have no documents folder;
    // its files then go to the home folder, which every account has.
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        path = QDir::homePath();
    // Trailing separators are dropped, but a lone "/" (the root) stays, because the loop stops at
    // size 1.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

int ds_File2String(const QString &fileName, QByteArray &contents)
{
    contents.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.error() != QFileDevice::NoError ? file.error() : QFileDevice::OpenError;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.error();
    contents = std::move(data);
    return 0;
}

QIcon ds_GetHIcon(const QString &name)
{
    const QString path = linkedResourcePath(name);
    // The image is read once as a test, so a path with no readable image answers a null icon.
    if (QImageReader(path).read().isNull())
        return {};
    return QIcon(path);
}

namespace detail {

QPoint pulledInto(const QRect &rect, const QRect &area)
{
    const auto pull = [](int at, int length, int first, int areaLength) {
        if (length >= areaLength)
            return first;
        // Example: at 90, length 30, area from 0 with length 100: the highest start is 70, so 90
        // becomes 70. A length of 120 goes to 0 whatever its start.
        return std::clamp(at, first, first + areaLength - length);
    };
    return {pull(rect.x(), rect.width(), area.x(), area.width()),
            pull(rect.y(), rect.height(), area.y(), area.height())};
}

} // namespace detail

void ds_VisibleOnDesktop(QWidget *window)
{
    if (window->isMaximized() || window->isMinimized())
        return;
    QRect area;
    if (window->isWindow()) {
        const QRect frame = window->frameGeometry();
        QScreen *screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    } else if (window->parentWidget()) {
        area = window->parentWidget()->rect();
    } else {
        return;
    }
    // The shift is worked out on the frame, so the title bar counts, and is then added to pos(),
    // so it holds whichever corner pos() names.
    const QRect frame = window->frameGeometry();
    const QPoint to = detail::pulledInto(frame, area);
    if (to != frame.topLeft())
        window->move(window->pos() + (to - frame.topLeft()));
}

} // namespace gig::platform
