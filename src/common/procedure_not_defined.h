#pragma once

#include <QString>

namespace gig::system {

// Stands for a procedure that is not built yet: reports message 27 ("The Procedure %Message has
// not been defined.") naming it, and answers cancelled.
void ProcedureNotDefined(const QString &name);

} // namespace gig::system
