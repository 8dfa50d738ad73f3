#pragma once

#include <QString>

class QFontMetrics;

namespace gig::platform {

class Picture;

// The widest text a picture can produce, as the font in use draws it: every length of a number
// up to the picture's width with either sign, a date in each month, a time at every hour. A text
// picture of width W stands for W average characters. Answers pixels.
int widestPictureWidth(const Picture &picture, const QFontMetrics &metrics);

} // namespace gig::platform
