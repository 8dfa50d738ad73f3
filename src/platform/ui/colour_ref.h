#pragma once

#include <QColor>
#include <QtGlobal>

namespace gig::platform {

// Colours are kept as 0x00BBGGRR numbers (red in the lowest byte), -1 meaning the control's
// default. An invalid QColor stands for that default.
QColor colourFromRef(qint32 ref);

} // namespace gig::platform
