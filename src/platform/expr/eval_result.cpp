/*
 * A failed evaluation counts as false even if value holds something.
 */
#include "platform/expr/eval_result.h"

#include "platform/expr/evaluator.h"

namespace gig::platform {

bool EvalResult::isTrue() const
{
    return ok() && detail::Evaluator::isTrue(value);
}

} // namespace gig::platform
