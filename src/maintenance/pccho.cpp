/*
 * Reports through ProcedureNotDefined that PCCho has no procedure defined.
 */
#include "maintenance/pccho.h"

#include "common/procedure_not_defined.h"

namespace gig::system {

void PCCho()
{
    ProcedureNotDefined(QStringLiteral("PCCho"));
}

} // namespace gig::system
