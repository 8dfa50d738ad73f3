#pragma once

#include "platform/core/value.h"

#include <QString>

namespace gig::platform {

// What evaluating an expression gives: a value, or the text of what went wrong.
struct EvalResult {
    Value value;
    QString errorText;

    bool ok() const { return errorText.isEmpty(); }
    // The value's truth for a filter or condition; false when evaluating failed.
    bool isTrue() const;
};

} // namespace gig::platform
