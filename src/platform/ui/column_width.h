#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;
class QFontMetricsF;
class QHeaderView;
class QWidget;

namespace gig::platform {

class Picture;

// The widest text a picture can produce, as the font in use draws it: every length of a number
// up to the picture's width with either sign, a date in each month, a time at every hour. A text
// picture of width W stands for W average characters. Answers whole pixels, rounded up: the
// style elides a text whose exact width passes its cell by a fraction of a pixel.
int widestPictureWidth(const Picture &picture, const QFontMetricsF &metrics);

// The texts among which the widest of a number, date or time picture is found, as above; none
// for a text picture, whose width counts characters, or for no picture.
QStringList pictureSampleTexts(const Picture &picture);

// The blank a list's style keeps between a cell's edge and its text, on either side, in pixels:
// the style of `list`, or the application's when there is none.
int listCellTextMargin(const QWidget *list);

// The narrowest a column (from 0) of a list may be, in pixels: its header whole, and the widest
// text of its picture inside the cell's text margins and `indent` pixels, at the list's font.
int listColumnFloor(const QAbstractItemView &list, const QHeaderView &header, int column, const Picture &picture,
                    int indent);

} // namespace gig::platform
