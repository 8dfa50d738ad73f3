#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

namespace gig::platform {

// The path of the user's documents folder, or of the home folder when the account has no
// documents folder, without a trailing separator.
QString ds_GetFolderPath();

// Reads the whole file into contents. Answers 0 when it was read, else non-zero (a
// QFileDevice::FileError) with contents left empty.
int ds_File2String(const QString &fileName, QByteArray &contents);

// The icon linked into the program under name ("~b_Ok.ICO"), or a file's icon; a null icon
// when it cannot be loaded.
QIcon ds_GetHIcon(const QString &name);

// Moves a window that lies wholly or partly off its desktop back onto it: a top-level window
// onto the screen it is on (or the primary screen), a window inside another (an MDI child)
// into its parent's area. A maximised or minimised window is left alone.
void ds_VisibleOnDesktop(QWidget *window);

namespace detail {
// Where a window at rect goes to lie inside area: moved as little as possible, and to the
// area's left or top edge where it is wider or taller than the area.
QPoint pulledInto(const QRect &rect, const QRect &area);
} // namespace detail

} // namespace gig::platform
