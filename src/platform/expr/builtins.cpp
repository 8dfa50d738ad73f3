/*
 * Implements the functions every expression knows and the table that names them. Each function
 * gets the call node and its arguments already evaluated. The node's argument count shows which
 * optional arguments were given. Numbers pass through Evaluator::asNumber, lengths are bounded by
 * lengthArg, and every failure is thrown as EvalError. findBuiltin finds a table row by name.
 */
#include "platform/expr/builtins.h"

#include "platform/core/date.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/expr/eval_error.h"
#include "platform/expr/evaluator.h"
#include "platform/expr/node.h"
#include "platform/expr/wildcard.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gig::platform::detail {

namespace {

// Longest text a length argument may ask for; more would only exhaust memory.
constexpr qint64 MaxTextLength = 65535;

// Turns an argument into a whole number for positions, steps and modes. A Real is cut toward zero,
// so 3.9 gives 3 and -3.9 gives -3. A Real of magnitude 9.2e18 or more would not fit qint64, whose
// limit is about 9.22e18, so it is refused rather than converted.
qint64 integerArg(const Value &value)
{
    const Value number = Evaluator::asNumber(value);
    if (number.kind() == Value::Kind::Real) {
        const double real = std::trunc(number.toReal());
        if (std::fabs(real) >= 9.2e18)
            throw EvalError{QStringLiteral("Number too large")};
        return qint64(real);
    }
    return number.toInteger();
}

// The error names the function, as in "LEFT: length -1 is out of range", so the user sees which
// call was at fault.
int lengthArg(const Value &value, const char16_t *function)
{
    const qint64 length = integerArg(value);
    if (length < 0 || length > MaxTextLength)
        throw EvalError{QStringLiteral("%1: length %2 is out of range").arg(QStringView(function)).arg(length)};
    return int(length);
}

Value truth(bool value)
{
    return Value(qint64(value));
}

QStringView withoutLeadingBlanks(QStringView text)
{
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ')
        ++first;
    return text.mid(first);
}

// The result is exactly width characters: leading blanks, then the text, then blanks to fill, or a
// cut at width. padded("ab", 1, 5) gives " ab  " and padded("abcdef", 0, 3) gives "abc".
QString padded(QStringView text, int leading, int width)
{
    QString result(leading, u' ');
    result += text;
    result.resize(width, u' ');
    return result;
}

// A picture given as a literal is already parsed on the node. Otherwise the argument's text is
// parsed on every call into scratch, which the caller declares so that the returned reference
// outlives this call.
const Picture &pictureOf(const Node &node, const Value &text, Picture &scratch)
{
    if (node.picture)
        return *node.picture;
    scratch = Picture(text.toString());
    return scratch;
}

Value fnUpper(const Node &, const Value *args)
{
    return Value(upper(args[0].toString()));
}

Value fnLower(const Node &, const Value *args)
{
    return Value(lower(args[0].toString()));
}

Value fnClip(const Node &, const Value *args)
{
    return Value(clip(args[0].toString()));
}

Value fnLeft(const Node &node, const Value *args)
{
    const QString text = args[0].toString();
    const int width = node.args.size() > 1 ? lengthArg(args[1], u"LEFT") : int(text.size());
    return Value(padded(fitToWidth(withoutLeadingBlanks(text), width), 0, width));
}

Value fnRight(const Node &node, const Value *args)
{
    const QString text = args[0].toString();
    const int width = node.args.size() > 1 ? lengthArg(args[1], u"RIGHT") : int(text.size());
    const QStringView body = fitToWidth(clipped(text), width);
    // The spare room, width less the body's length, goes in front, so the body ends at the right
    // edge: width 6 with body "abc" puts three blanks first.
    return Value(padded(body, width - int(body.size()), width));
}

Value fnCenter(const Node &node, const Value *args)
{
    const QString text = args[0].toString();
    const int width = node.args.size() > 1 ? lengthArg(args[1], u"CENTER") : int(text.size());
    const QStringView body = fitToWidth(clipped(withoutLeadingBlanks(text)), width);
    // Half the spare room, rounded down, goes in front and the rest behind: width 6 with body
    // "abc" gives one blank before and two after.
    return Value(padded(body, (width - int(body.size())) / 2, width));
}

// SUB(text, position, length): a position below 0 counts from the end (-1 is the last
// character); characters outside the text are simply not there.
Value fnSub(const Node &, const Value *args)
{
    const QString text = args[0].toString();
    const qint64 size = text.size();
    // Farther out than this the result is empty all the same; the bounds keep sums exact.
    qint64 start = std::clamp(integerArg(args[1]), -(size + MaxTextLength + 2), size + 1);
    qint64 length = lengthArg(args[2], u"SUB");
    // Worked on "HELLO" (size 5): SUB(t, -2, 2) turns start -2 into 4 and gives "LO". Start 0 acts
    // as 1. SUB(t, -7, 3) makes start -1; the length then shrinks by the two places before the
    // text to 1, giving "H".
    if (start < 0)
        start += size + 1;
    else if (start == 0)
        start = 1;
    if (start < 1) {
        length += start - 1;
        start = 1;
    }
    if (length <= 0 || start > size)
        return Value(QString());
    return Value(text.mid(start - 1, std::min(length, size - start + 1)));
}

// INSTRING(needle, haystack, step, start): the first place at or after start, going by step,
// where the haystack holds the needle, counted in steps from the start of the text; 0 when
// there is none or the needle is empty.
Value fnInstring(const Node &node, const Value *args)
{
    const QString needle = args[0].toString();
    const QString haystack = args[1].toString();
    qint64 step = node.args.size() > 2 ? integerArg(args[2]) : 1;
    qint64 start = node.args.size() > 3 ? integerArg(args[3]) : 1;
    if (step < 1)
        throw EvalError{QStringLiteral("INSTRING: the step must be 1 or more")};
    if (needle.isEmpty())
        return Value(qint64(0));
    // A step or start beyond the text finds the same as one just past it, without overflow.
    const qint64 size = haystack.size();
    step = std::min(step, size + 1);
    start = std::clamp<qint64>(start, 1, size + 1);
    // last is the farthest position where the whole needle still fits. A needle longer than the
    // text makes it below 1, so nothing is found. With step 1 the answer is the plain 1-based
    // position, or 0, since indexOf's -1 plus one is 0.
    const qint64 last = size - needle.size() + 1;
    if (step == 1) {
        const qsizetype found = start > last ? -1 : haystack.indexOf(needle, start - 1);
        return Value(qint64(found + 1));
    }
    // Only positions start, start+step and so on are tried, and a hit is reported as a count of
    // steps. INSTRING("CD", "ABCDEF", 2, 1) tries positions 1 and 3, finds "CD" at 3 and answers
    // (3-1)/2+1 = 2.
    for (qint64 position = start; position <= last; position += step) {
        if (QStringView(haystack).mid(position - 1, needle.size()) == needle)
            return Value((position - 1) / step + 1);
    }
    return Value(qint64(0));
}

Value fnMatch(const Node &node, const Value *args)
{
    const qint64 mode = node.args.size() > 2 ? integerArg(args[2]) : 1;
    if (mode != 1)
        throw EvalError{QStringLiteral("MATCH: mode %1 is not supported").arg(mode)};
    const QString text = args[0].toString();
    const QString pattern = args[1].toString();
    return truth(wildcardMatch(clipped(text), clipped(pattern)));
}

Value fnInrange(const Node &, const Value *args)
{
    // Both ends count as inside, so INRANGE(5, 1, 5) is 1.
    return truth(Value::compare(args[0], args[1]) >= 0 && Value::compare(args[0], args[2]) <= 0);
}

Value fnFormat(const Node &node, const Value *args)
{
    Picture scratch;
    return Value(pictureOf(node, args[1], scratch).format(args[0]));
}

Value fnDeformat(const Node &node, const Value *args)
{
    Picture scratch;
    return pictureOf(node, args[1], scratch).deformat(args[0].toString());
}

Value fnInt(const Node &, const Value *args)
{
    const Value number = Evaluator::asNumber(args[0]);
    switch (number.kind()) {
    case Value::Kind::Integer:
        return number;
    case Value::Kind::Real: {
        const double real = std::trunc(number.toReal());
        // A truncated Real that fits qint64 becomes an Integer. Larger ones stay Real, since a
        // double of that size holds no fraction anyway.
        return std::fabs(real) < 9.2e18 ? Value(qint64(real)) : Value(real);
    }
    default:
        return Evaluator::fromDecimal(number.toDecimal().truncated());
    }
}

// ROUND(number, step): the nearest multiple of step, halves away from zero (ROUND(x, .01)).
Value fnRound(const Node &, const Value *args)
{
    const Value number = Evaluator::asNumber(args[0]);
    const Value step = Evaluator::asNumber(args[1]);
    if (Value::compare(step, Value(qint64(0))) == 0)
        throw EvalError{QStringLiteral("ROUND: the step must not be 0")};
    if (number.kind() == Value::Kind::Real || step.kind() == Value::Kind::Real) {
        // With a Real on either side, the quotient is rounded by std::round, which takes halves
        // away from zero. ROUND(-7.5, 5) divides to -1.5, rounds to -2 and gives -10.
        const double result = std::round(number.toReal() / step.toReal()) * step.toReal();
        if (!std::isfinite(result))
            throw EvalError{QStringLiteral("Number too large")};
        return Value(result);
    }
    // Otherwise the work stays in Decimal: it divides to no places and multiplies back, so no
    // binary rounding enters.
    return Evaluator::fromDecimal(number.toDecimal().divided(step.toDecimal(), 0) * step.toDecimal());
}

Value fnAbs(const Node &, const Value *args)
{
    const Value number = Evaluator::asNumber(args[0]);
    // This goes through negate rather than a plain sign flip, so the smallest qint64, which has no
    // positive counterpart, raises an error instead of overflowing.
    if (Value::compare(number, Value(qint64(0))) < 0)
        return Evaluator::negate(number);
    return number;
}

Value fnLen(const Node &, const Value *args)
{
    return Value(qint64(args[0].toString().size()));
}

Value fnNumeric(const Node &, const Value *args)
{
    return truth(args[0].isNumeric());
}

Value fnToday(const Node &, const Value *)
{
    return Value(today());
}

Value fnClock(const Node &, const Value *)
{
    return Value(clockNow());
}

// TODAY and CLOCK read the clock, so they are not pure. FORMAT and DEFORMAT take their picture as
// argument 1. No row may allow more than MaxBuiltinArgs arguments, because Evaluator::call gathers
// them in an array of that size.
const Builtin builtins[] = {
    {u"UPPER", 1, 1, fnUpper, true, -1},
    {u"LOWER", 1, 1, fnLower, true, -1},
    {u"CLIP", 1, 1, fnClip, true, -1},
    {u"LEFT", 1, 2, fnLeft, true, -1},
    {u"RIGHT", 1, 2, fnRight, true, -1},
    {u"CENTER", 1, 2, fnCenter, true, -1},
    {u"SUB", 3, 3, fnSub, true, -1},
    {u"INSTRING", 2, 4, fnInstring, true, -1},
    {u"MATCH", 2, 3, fnMatch, true, -1},
    {u"INRANGE", 3, 3, fnInrange, true, -1},
    {u"FORMAT", 2, 2, fnFormat, true, 1},
    {u"DEFORMAT", 2, 2, fnDeformat, true, 1},
    {u"INT", 1, 1, fnInt, true, -1},
    {u"ROUND", 2, 2, fnRound, true, -1},
    {u"ABS", 1, 1, fnAbs, true, -1},
    {u"LEN", 1, 1, fnLen, true, -1},
    {u"NUMERIC", 1, 1, fnNumeric, true, -1},
    {u"TODAY", 0, 0, fnToday, false, -1},
    {u"CLOCK", 0, 0, fnClock, false, -1},
};

} // namespace

const Builtin *findBuiltin(const QString &name)
{
    for (const Builtin &builtin : builtins) {
        // The match ignores case, so "upper" finds UPPER.
        if (name.compare(QStringView(builtin.name), Qt::CaseInsensitive) == 0)
            return &builtin;
    }
    return nullptr;
}

} // namespace gig::platform::detail
