#pragma once

class QWidget;

namespace gig::platform {

// Window sizes are declared in dialog units of the window's font: a horizontal unit is a quarter
// of the font's average character width, a vertical one an eighth of its height.
int dialogUnitsToPixelsX(const QWidget *widget, int units);
int dialogUnitsToPixelsY(const QWidget *widget, int units);
// The other way, rounded to the nearest unit.
int pixelsToDialogUnitsX(const QWidget *widget, int pixels);

} // namespace gig::platform
