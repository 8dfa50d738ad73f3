#pragma once

#include "platform/core/value.h"

#include <QString>

namespace gig::platform::detail {

struct Node;

// A function every expression knows. `call` gets the evaluated arguments (as many as the node
// has) and throws EvalError on a bad argument.
struct Builtin {
    const char16_t *name;
    int minArgs;
    int maxArgs;
    Value (*call)(const Node &node, const Value *args);
    // Same arguments, same result, no side effects: may be worked out once, before any record.
    bool pure;
    // Index of an argument that is a picture, parsed once when given as a literal; -1: none.
    int pictureArg;
};

// The built-in function of that name (case-blind), or null.
const Builtin *findBuiltin(const QString &name);
// The most arguments any built-in takes.
constexpr int MaxBuiltinArgs = 4;

} // namespace gig::platform::detail
