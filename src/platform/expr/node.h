#pragma once

#include "platform/core/picture.h"
#include "platform/core/value.h"
#include "platform/expr/lexer.h"

#include <QString>

#include <memory>
#include <vector>

namespace gig::platform {
struct BoundField;
struct BoundFunction;
} // namespace gig::platform

namespace gig::platform::detail {

struct Builtin;

enum class NodeKind { Literal, Field, Call, Unary, Binary, AllOf, AnyOf };

// One node of a compiled expression. The parser fills kind, op, position, name, literal and
// args; compiling resolves field, builtin or function, so that evaluating looks nothing up.
// AllOf and AnyOf are chains of AND and OR kept flat, so long filters stay shallow.
struct Node {
    NodeKind kind = NodeKind::Literal;
    Op op = Op::None;
    int position = 0;
    int height = 1; // longest path to a leaf, this node included
    QString name;
    Value literal;
    std::vector<std::unique_ptr<Node>> args;

    const BoundField *field = nullptr;
    const Builtin *builtin = nullptr;
    const BoundFunction *function = nullptr;
    // A picture given as a literal, parsed once when compiled.
    std::unique_ptr<Picture> picture;
};

} // namespace gig::platform::detail
