/*
 * Walks an expression tree to a value. evaluate gives each node's value, while test gives its
 * truth directly, so AND and OR stop early and comparisons build no Value. The two call each
 * other, and a truth needed as a value becomes Integer 1 or 0. Numbers come in three kinds:
 * Integer (qint64), Real (double) and Decimal. Arithmetic keeps Integer while it fits, moves to
 * Decimal on overflow, and uses double as soon as either side is Real. Every failure, from
 * overflow to division by zero, is thrown as EvalError.
 */
#include "platform/expr/evaluator.h"

#include "platform/expr/builtins.h"
#include "platform/expr/eval_error.h"
#include "platform/expr/name_resolver.h"
#include "platform/expr/node.h"

#include <array>
#include <cmath>
#include <limits>

namespace gig::platform::detail {

namespace {

[[noreturn]] void tooLarge()
{
    throw EvalError{QStringLiteral("Number too large")};
}

// Infinities and NaN from double arithmetic become the "Number too large" error, so a result such
// as 1e308 * 10 is refused instead of being stored as infinity.
Value fromReal(double number)
{
    if (!std::isfinite(number))
        tooLarge();
    return Value(number);
}

bool isZero(const Value &number)
{
    switch (number.kind()) {
    case Value::Kind::Integer: return number.toInteger() == 0;
    case Value::Kind::Real: return number.toReal() == 0.0;
    default: return number.toDecimal().isZero();
    }
}

// A literal operand is used where it lies; anything else is evaluated into `scratch`.
const Value &operand(const Node &node, Value &scratch)
{
    // A literal is returned where it lies, with no copy. The returned reference is valid only
    // while the caller's scratch is.
    if (node.kind == NodeKind::Literal)
        return node.literal;
    scratch = Evaluator::evaluate(node);
    return scratch;
}

bool isComparison(Op op)
{
    return op == Op::Equal || op == Op::NotEqual || op == Op::Less || op == Op::Greater || op == Op::LessEqual
           || op == Op::GreaterEqual;
}

} // namespace

Value Evaluator::evaluate(const Node &node)
{
    switch (node.kind) {
    case NodeKind::Literal:
        return node.literal;
    case NodeKind::Field:
        return node.field->get();
    case NodeKind::Call:
        return call(node);
    case NodeKind::AllOf:
    case NodeKind::AnyOf:
        return Value(qint64(test(node)));
    case NodeKind::Unary:
        if (node.op == Op::Not)
            return Value(qint64(test(node)));
        if (node.op == Op::Subtract)
            return negate(evaluate(*node.args[0]));
        return asNumber(evaluate(*node.args[0]));
    case NodeKind::Binary:
        break;
    }
    // Xor and the comparisons answer a truth, so they go through test and come back as 1 or 0.
    // Only Concat and arithmetic are handled below.
    if (node.op == Op::Xor || isComparison(node.op))
        return Value(qint64(test(node)));
    Value leftScratch;
    Value rightScratch;
    const Value &left = operand(*node.args[0], leftScratch);
    const Value &right = operand(*node.args[1], rightScratch);
    // Concatenation joins the texts of both sides without turning either into a number.
    if (node.op == Op::Concat)
        return Value(left.toString() + right.toString());
    return arithmetic(node.op, left, right);
}

bool Evaluator::test(const Node &node)
{
    switch (node.kind) {
    case NodeKind::AllOf:
        // AllOf stops at the first false operand and AnyOf at the first true one, so later
        // operands are not evaluated at all.
        for (const auto &arg : node.args) {
            if (!test(*arg))
                return false;
        }
        return true;
    case NodeKind::AnyOf:
        for (const auto &arg : node.args) {
            if (test(*arg))
                return true;
        }
        return false;
    case NodeKind::Unary:
        if (node.op == Op::Not)
            return !test(*node.args[0]);
        break;
    case NodeKind::Binary:
        // Xor cannot stop early: both sides are always tested.
        if (node.op == Op::Xor)
            return test(*node.args[0]) != test(*node.args[1]);
        if (isComparison(node.op))
            return compare(node);
        break;
    default:
        break;
    }
    return isTrue(evaluate(node));
}

bool Evaluator::compare(const Node &node)
{
    Value leftScratch;
    Value rightScratch;
    const int order = Value::compare(operand(*node.args[0], leftScratch), operand(*node.args[1], rightScratch));
    switch (node.op) {
    case Op::Equal: return order == 0;
    case Op::NotEqual: return order != 0;
    case Op::Less: return order < 0;
    case Op::Greater: return order > 0;
    case Op::LessEqual: return order <= 0;
    // Only GreaterEqual reaches the default, because compare is called only for the six comparison
    // operators.
    default: return order >= 0;
    }
}

Value Evaluator::call(const Node &node)
{
    // Built-ins get their arguments in a fixed array of MaxBuiltinArgs, so a node carrying a
    // builtin must not have more arguments than that. All arguments are evaluated, left to right,
    // before the function runs. Bound functions get a vector of any length.
    if (node.builtin) {
        std::array<Value, MaxBuiltinArgs> args;
        for (std::size_t i = 0; i < node.args.size(); ++i)
            args[i] = evaluate(*node.args[i]);
        return node.builtin->call(node, args.data());
    }
    std::vector<Value> args;
    args.reserve(node.args.size());
    for (const auto &arg : node.args)
        args.push_back(evaluate(*arg));
    return node.function->call(args);
}

bool Evaluator::isTrue(const Value &value)
{
    // A string that reads as a number is judged by its numeric value rather than by its text.
    if (value.isString() && value.isNumeric())
        return Value::compare(value, Value(qint64(0))) != 0;
    return !value.isBlankOrZero();
}

Value Evaluator::asNumber(const Value &value)
{
    // Numbers pass through unchanged. Anything else goes through Decimal, and an invalid Decimal
    // raises "Number too large".
    if (value.isNumber())
        return value;
    const Decimal number = value.toDecimal();
    if (!number.isValid())
        tooLarge();
    return fromDecimal(number);
}

Value Evaluator::fromDecimal(const Decimal &number)
{
    if (!number.isValid())
        tooLarge();
    // A Decimal with no places becomes an Integer of its mantissa, so 42 with no places comes back
    // as Integer 42. A Decimal with any places stays Decimal.
    if (number.scale() == 0)
        return Value(number.mantissa());
    return Value(number);
}

Value Evaluator::arithmetic(Op op, const Value &leftValue, const Value &rightValue)
{
    const Value left = asNumber(leftValue);
    const Value right = asNumber(rightValue);
    if (op == Op::Divide)
        return divide(left, right);
    if (op == Op::Modulo)
        return modulo(left, right);
    if (op == Op::Power)
        return power(left, right);
    if (left.kind() == Value::Kind::Real || right.kind() == Value::Kind::Real) {
        const double a = left.toReal();
        const double b = right.toReal();
        return fromReal(op == Op::Add ? a + b : op == Op::Subtract ? a - b : a * b);
    }
    if (left.kind() == Value::Kind::Integer && right.kind() == Value::Kind::Integer) {
        qint64 result = 0;
        const qint64 a = left.toInteger();
        const qint64 b = right.toInteger();
        // These GCC/Clang builtins store the exact result when it fits and return true when it
        // does not. On overflow the operation is redone in Decimal below instead of wrapping.
        const bool overflow = op == Op::Add        ? __builtin_add_overflow(a, b, &result)
                              : op == Op::Subtract ? __builtin_sub_overflow(a, b, &result)
                                                   : __builtin_mul_overflow(a, b, &result);
        if (!overflow)
            return Value(result);
    }
    const Decimal a = left.toDecimal();
    const Decimal b = right.toDecimal();
    const Decimal result = op == Op::Add ? a + b : op == Op::Subtract ? a - b : a * b;
    if (!result.isValid())
        tooLarge();
    // A Decimal operand keeps the result Decimal. Otherwise fromDecimal picks Integer or Decimal
    // by the result's places.
    return left.kind() == Value::Kind::Decimal || right.kind() == Value::Kind::Decimal ? Value(result)
                                                                                       : fromDecimal(result);
}

Value Evaluator::negate(const Value &operand)
{
    const Value number = asNumber(operand);
    switch (number.kind()) {
    case Value::Kind::Integer:
        // The smallest qint64 has no positive counterpart, so negating it would overflow; it is
        // refused instead.
        if (number.toInteger() == std::numeric_limits<qint64>::min())
            tooLarge();
        return Value(-number.toInteger());
    case Value::Kind::Real:
        return Value(-number.toReal());
    default:
        return Value(-number.toDecimal());
    }
}

Value Evaluator::divide(const Value &left, const Value &right)
{
    if (isZero(right))
        throw EvalError{QStringLiteral("Division by zero")};
    if (left.kind() == Value::Kind::Real || right.kind() == Value::Kind::Real)
        return fromReal(left.toReal() / right.toReal());
    if (left.kind() == Value::Kind::Integer && right.kind() == Value::Kind::Integer) {
        const qint64 a = left.toInteger();
        const qint64 b = right.toInteger();
        // Integers that divide evenly stay Integer, so 12/4 gives 3, while 7/2 goes on to Decimal.
        // A divisor of -1 also goes to Decimal, because the smallest qint64 divided by -1 would
        // overflow.
        if (b != -1 && a % b == 0)
            return Value(a / b);
    }
    const Decimal a = left.toDecimal();
    const Decimal b = right.toDecimal();
    // As many places as the quotient leaves room for, up to DivisionPlaces.
    for (int places = std::max({DivisionPlaces, a.scale(), b.scale()}); places >= 0; --places) {
        const Decimal quotient = a.divided(b, places);
        if (quotient.isValid())
            return Value(quotient.normalized());
    }
    tooLarge();
}

Value Evaluator::modulo(const Value &left, const Value &right)
{
    if (isZero(right))
        throw EvalError{QStringLiteral("Division by zero")};
    if (left.kind() == Value::Kind::Real || right.kind() == Value::Kind::Real)
        return fromReal(std::fmod(left.toReal(), right.toReal()));
    if (left.kind() == Value::Kind::Integer && right.kind() == Value::Kind::Integer) {
        const qint64 b = right.toInteger();
        // Any integer modulo -1 is 0, and computing it directly would overflow for the smallest
        // qint64. The sign follows the dividend, as with std::fmod: -7 % 2 is -1.
        return Value(b == -1 ? qint64(0) : left.toInteger() % b);
    }
    return fromDecimal(left.toDecimal() % right.toDecimal());
}

Value Evaluator::power(const Value &left, const Value &right)
{
    const bool exact = left.kind() != Value::Kind::Real && right.kind() != Value::Kind::Real;
    const Decimal exponent = right.toDecimal();
    // Exact arithmetic is used only when neither side is Real and the exponent is a whole number.
    if (exact && exponent.isValid() && exponent.truncated() == exponent) {
        // Exact powers by repeated squaring; Decimal rounds places it cannot hold.
        qint64 n = exponent.toInteger();
        const bool reciprocal = n < 0;
        Decimal base = left.toDecimal();
        Decimal result = Decimal::fromInteger(1);
        // The exponent's bits are read from the lowest. For 3^5: m=5 sets result to 3 and base to
        // 9, m=2 squares base to 81, and m=1 makes result 243. 0 - quint64(n) takes the size of a
        // negative exponent without overflow, even for the smallest qint64.
        for (quint64 m = reciprocal ? 0 - quint64(n) : quint64(n); m != 0; m >>= 1) {
            if (m & 1)
                result = result * base;
            // The base is not squared after the last bit, where the square would go unused and
            // could overflow.
            if (m > 1)
                base = base * base;
            if (!result.isValid() || !base.isValid())
                tooLarge();
        }
        if (reciprocal)
            return divide(Value(qint64(1)), fromDecimal(result));
        return left.kind() == Value::Kind::Decimal ? Value(result) : fromDecimal(result);
    }
    const double result = std::pow(left.toReal(), right.toReal());
    // NaN means the power has no real value, as with a negative Real base and a fractional
    // exponent; an infinite result is refused by fromReal.
    if (std::isnan(result))
        throw EvalError{QStringLiteral("The power has no real result")};
    return fromReal(result);
}

} // namespace gig::platform::detail
