#pragma once

#include <QString>

class QFontMetricsF;

namespace gig::platform {

class Picture;

// The widest text a picture can produce, as the font in use draws it: every length of a number
// up to the picture's width with either sign, a date in each month, a time at every hour. A text
// picture of width W stands for W average characters. Answers whole pixels, rounded up: the
// style elides a text whose exact width passes its cell by a fraction of a pixel.
int widestPictureWidth(const Picture &picture, const QFontMetricsF &metrics);

} // namespace gig::platform
