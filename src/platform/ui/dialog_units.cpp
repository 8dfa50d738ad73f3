/*
 * Converts between dialog units and pixels from the widget's font, rounding to nearest.
 */
#include "platform/ui/dialog_units.h"

#include <QFontMetrics>
#include <QWidget>

namespace gig::platform {

int dialogUnitsToPixelsX(const QWidget *widget, int units)
{
    // Average width 7 px and 10 units give (70 + 2) / 4 = 18 px.
    return (units * widget->fontMetrics().averageCharWidth() + 2) / 4;
}

int dialogUnitsToPixelsY(const QWidget *widget, int units)
{
    return (units * widget->fontMetrics().height() + 4) / 8;
}

int pixelsToDialogUnitsX(const QWidget *widget, int pixels)
{
    const int average = widget->fontMetrics().averageCharWidth();
    // A zero average width answers 0 rather than dividing by zero.
    return average > 0 ? (pixels * 4 + average / 2) / average : 0;
}

} // namespace gig::platform
