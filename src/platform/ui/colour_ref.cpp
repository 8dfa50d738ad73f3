/*
 * Unpacks a 0x00BBGGRR number into a QColor; negatives give an invalid colour.
 */
#include "platform/ui/colour_ref.h"

namespace gig::platform {

QColor colourFromRef(qint32 ref)
{
    if (ref < 0)
        return {};
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

} // namespace gig::platform
