#pragma once

#include "platform/report/report_structure.h"

#include <QString>

namespace gig::platform {

class Picture;

// How wide a report's box must be, in report units, for what it shows to print whole: on paper
// at the control's font, and in the text output, which gives each character a column of the
// width below (see TextGenerator).

// A character of `font`: the width of a digit, which the letters of common words do not pass on
// average. A column of the text output is one character of the font most of its texts use.
int reportCharacterWidth(const ReportFont &font);
// `text` at `font`: its own width, and no less than a character of the font for each of its
// characters.
int reportTextWidth(const QString &text, const ReportFont &font);
// Every value that `picture` shows, at `font`: a text picture of width W as W characters,
// numbers, dates and times as their widest text.
int reportPictureWidth(const Picture &picture, const ReportFont &font);

} // namespace gig::platform
