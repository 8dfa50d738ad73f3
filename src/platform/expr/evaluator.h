#pragma once

#include "platform/core/value.h"
#include "platform/expr/lexer.h"

namespace gig::platform::detail {

struct Node;

// Walks a compiled tree. Throws EvalError (and lets exceptions of bound getters and functions
// pass) — Expression catches them at its boundary.
//
// Arithmetic: a string operand counts as the number it spells (0 when it is not numeric).
// Integers stay integers while the result fits; otherwise the result is an exact Decimal; a
// real operand makes the result real. Division is exact when it comes out even, else it keeps
// up to DivisionPlaces places. Dividing by zero, and numbers too large to hold, are errors.
// Truth: a number (or numeric-looking string) is true when not zero, other text when not blank.
class Evaluator {
public:
    static constexpr int DivisionPlaces = 15;

    static Value evaluate(const Node &node);
    // The node's truth, worked out without building values for comparisons and logic.
    static bool test(const Node &node);
    static bool isTrue(const Value &value);
    // The operand as a number (integer, Decimal or real).
    static Value asNumber(const Value &value);
    static Value fromDecimal(const Decimal &number);
    static Value arithmetic(Op op, const Value &left, const Value &right);
    static Value negate(const Value &operand);

private:
    static bool compare(const Node &node);
    static Value call(const Node &node);
    static Value divide(const Value &left, const Value &right);
    static Value modulo(const Value &left, const Value &right);
    static Value power(const Value &left, const Value &right);
};

} // namespace gig::platform::detail
