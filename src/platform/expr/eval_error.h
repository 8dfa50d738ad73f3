#pragma once

#include <QString>

namespace gig::platform::detail {

// Thrown inside the evaluator only; Expression turns it into an error text at its boundary.
struct EvalError {
    QString text;
};

} // namespace gig::platform::detail
