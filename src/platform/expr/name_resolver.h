#pragma once

#include "platform/core/value.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace gig::platform {

// A name bound for expressions: a field (or any variable) read through its getter each time the
// expression is evaluated, so the expression always sees the current value.
struct BoundField {
    QString name;
    std::function<Value()> get;
};

// A function bound for expressions, called with minArgs..maxArgs evaluated arguments. It may
// throw a std::exception to report a failure; the evaluator turns it into an error text.
struct BoundFunction {
    QString name;
    int minArgs = 0;
    int maxArgs = 0;
    std::function<Value(const std::vector<Value> &)> call;
};

// Where compiling looks names up (case-blind). A compiled expression keeps what it found alive.
class NameResolver {
public:
    virtual ~NameResolver() = default;
    virtual std::shared_ptr<const BoundField> findField(const QString &name) const = 0;
    virtual std::shared_ptr<const BoundFunction> findFunction(const QString &name) const = 0;
};

} // namespace gig::platform
