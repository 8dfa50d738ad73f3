/*
 * Turns Qt font metrics into widths in report units. A text counts at least one digit's width for
 * each of its characters, and a picture counts as its width in characters or as its widest sample
 * text.
 */
#include "platform/report/report_measure.h"

#include "platform/core/picture.h"
#include "platform/report/page_painter.h"
#include "platform/ui/column_width.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace gig::platform {

int reportCharacterWidth(const ReportFont &font)
{
    return int(std::ceil(QFontMetricsF(reportQFont(font)).horizontalAdvance(QLatin1Char('0'))));
}

int reportTextWidth(const QString &text, const ReportFont &font)
{
    const int own = int(std::ceil(QFontMetricsF(reportQFont(font)).horizontalAdvance(text)));
    // Example: with a digit 7 units wide, "iii" measuring 9 gives max(9, 3 × 7) = 21.
    return std::max(own, int(text.size()) * reportCharacterWidth(font));
}

int reportPictureWidth(const Picture &picture, const ReportFont &font)
{
    if (picture.kind() == Picture::Kind::String)
        return picture.width() * reportCharacterWidth(font);
    int widest = 0;
    for (const QString &text : pictureSampleTexts(picture))
        widest = std::max(widest, reportTextWidth(text, font));
    return widest;
}

} // namespace gig::platform
