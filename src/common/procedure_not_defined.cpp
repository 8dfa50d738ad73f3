/*
 * Raises the not-defined message naming the procedure, then sets the last response to cancelled,
 * so the caller reads the request as cancelled.
 */
#include "common/procedure_not_defined.h"

#include "platform/errors/error_manager.h"
#include "platform/threads/handover.h"
#include "platform/ui/response_code.h"

namespace gig::system {

void ProcedureNotDefined(const QString &name)
{
    platform::appErrors().raise(platform::Message::ProcedureNotDefined, {.message = name});
    platform::lastResponse() = platform::RequestCancelled;
}

} // namespace gig::system
