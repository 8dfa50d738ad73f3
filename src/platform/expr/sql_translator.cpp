#include "platform/expr/sql_translator.h"

#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/expr/builtins.h"
#include "platform/expr/eval_error.h"
#include "platform/expr/evaluator.h"
#include "platform/expr/node.h"
#include "platform/expr/sql_functions.h"

#include <QStringList>

#include <cmath>
#include <exception>
#include <limits>

namespace gig::platform {

namespace {

using detail::Node;
using detail::NodeKind;
using detail::Op;

constexpr double Unbounded = std::numeric_limits<double>::infinity();
// Integer sums and products are exact both ways only below 2^63; a little lower leaves room for
// the rounding of the bounds themselves.
constexpr double LargestExact = 9.0e18;
// Integers up to 2^53 convert to a real exactly, as the evaluator converts them to compare.
constexpr double LargestReal = 9007199254740992.0;

// A translated piece: SQL text with '?' for its parameters, and what SQL holds at run time.
struct Fragment {
    enum class Kind { Text, Number, Real };
    Kind kind = Kind::Number;
    QString sql;
    std::vector<Value> params;
    int scale = 0;        // Number: SQL holds the number x 10^scale
    bool clipped = true;  // Text: never ends in blanks
    // Number and Real: the largest magnitude SQL can hold; Text: the most UTF-16 code units.
    double limit = Unbounded;
    // A place in a text, counted in characters by SQLite: only whether it is 0 is the evaluator's.
    bool position = false;
    std::optional<Value> constant;
};

using Result = std::optional<Fragment>;

Fragment make(Fragment::Kind kind, const QString &sql, std::vector<Value> params = {}, int scale = 0)
{
    Fragment fragment;
    fragment.kind = kind;
    fragment.sql = sql;
    fragment.params = std::move(params);
    fragment.scale = scale;
    return fragment;
}

// `pattern` with %1, %2... replaced by the parts' SQL in one pass, their parameters in order.
Fragment combine(Fragment::Kind kind, QStringView pattern, std::initializer_list<const Fragment *> parts,
                 int scale = 0)
{
    Fragment result = make(kind, QString(), {}, scale);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
            result.sql += parts.begin()[pattern[++i].digitValue() - 1]->sql;
        } else {
            result.sql += pattern[i];
        }
    }
    for (const Fragment *part : parts)
        result.params.insert(result.params.end(), part->params.begin(), part->params.end());
    return result;
}

Fragment constant(const Value &value)
{
    Fragment fragment;
    switch (value.kind()) {
    case Value::Kind::String:
        fragment = make(Fragment::Kind::Text, QStringLiteral("?"), {value});
        fragment.clipped = clip(value.toString()).size() == value.toString().size();
        fragment.limit = double(value.toString().size());
        break;
    case Value::Kind::Integer:
        fragment = make(Fragment::Kind::Number, QStringLiteral("?"), {value});
        fragment.limit = std::fabs(double(value.toInteger()));
        break;
    case Value::Kind::Decimal: {
        const Decimal number = value.toDecimal();
        fragment = make(Fragment::Kind::Number, QStringLiteral("?"), {Value(number.mantissa())}, number.scale());
        fragment.limit = std::fabs(double(number.mantissa()));
        break;
    }
    case Value::Kind::Real:
        fragment = make(Fragment::Kind::Real, QStringLiteral("?"), {value});
        fragment.limit = std::fabs(value.toReal());
        break;
    }
    fragment.constant = value;
    return fragment;
}

QString quoted(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool isBuiltin(const Node &node, const char16_t *name)
{
    return node.builtin && QStringView(node.builtin->name) == QStringView(name);
}

bool isConstantOne(const Result &fragment)
{
    return fragment && fragment->constant && Value::compare(*fragment->constant, Value(qint64(1))) == 0;
}

bool isConstantZero(const Fragment &fragment)
{
    return fragment.constant && Value::compare(*fragment.constant, Value(qint64(0))) == 0;
}

QString comparisonSql(Op op)
{
    switch (op) {
    case Op::Equal: return QStringLiteral("=");
    case Op::NotEqual: return QStringLiteral("<>");
    case Op::Less: return QStringLiteral("<");
    case Op::Greater: return QStringLiteral(">");
    case Op::LessEqual: return QStringLiteral("<=");
    default: return QStringLiteral(">=");
    }
}

// '*' and '?' mean the same in GLOB; '[' opens a set there, so it is matched as itself.
QString globPattern(const QString &wildcard)
{
    QString glob;
    for (const QChar c : wildcard) {
        if (c == u'[')
            glob += QStringLiteral("[[]");
        else
            glob += c;
    }
    return glob;
}

// The parts joined in a balanced tree of brackets: SQLite reads a flat chain as nested as it is
// long and refuses one past its depth limit of a thousand.
QString balanced(const QStringList &parts, const QString &joint)
{
    if (parts.size() <= 2)
        return u'(' + parts.join(joint) + u')';
    const qsizetype half = parts.size() / 2;
    return u'(' + balanced(parts.first(half), joint) + joint + balanced(parts.sliced(half), joint) + u')';
}

class Translation {
public:
    explicit Translation(const SqlColumnMap &columns)
        : m_columns(columns)
    {
    }

    // The node as an SQL truth value.
    Result condition(const Node &node)
    {
        Result fragment = translate(node);
        if (!fragment || fragment->kind == Fragment::Kind::Text)
            return std::nullopt;
        return fragment;
    }

private:
    Result translate(const Node &node)
    {
        if (isConstant(node))
            return fold(node);
        switch (node.kind) {
        case NodeKind::Field:
            return column(node);
        case NodeKind::AllOf:
        case NodeKind::AnyOf:
            return logical(node);
        case NodeKind::Unary:
            return unary(node);
        case NodeKind::Binary:
            return binary(node);
        case NodeKind::Call:
            return call(node);
        case NodeKind::Literal:
            break;
        }
        return std::nullopt;
    }

    static bool isConstant(const Node &node)
    {
        if (node.kind == NodeKind::Field || node.function || (node.builtin && !node.builtin->pure))
            return false;
        for (const auto &arg : node.args) {
            if (!isConstant(*arg))
                return false;
        }
        return true;
    }

    static Result fold(const Node &node)
    {
        try {
            return constant(detail::Evaluator::evaluate(node));
        } catch (const detail::EvalError &) {
        } catch (const std::exception &) {
        }
        return std::nullopt;
    }

    Result column(const Node &node)
    {
        const std::optional<SqlColumn> found = m_columns ? m_columns(node.name) : std::nullopt;
        if (!found)
            return std::nullopt;
        Fragment fragment;
        switch (found->type) {
        case SqlColumn::Type::Text:
            fragment = make(Fragment::Kind::Text, quoted(found->name));
            break;
        case SqlColumn::Type::Integer:
            fragment = make(Fragment::Kind::Number, quoted(found->name));
            break;
        case SqlColumn::Type::Decimal:
            fragment = make(Fragment::Kind::Number, quoted(found->name), {}, found->places);
            break;
        case SqlColumn::Type::Real:
            return make(Fragment::Kind::Real, quoted(found->name));
        }
        if (found->limit > 0)
            fragment.limit = double(found->limit);
        return fragment;
    }

    Result logical(const Node &node)
    {
        Fragment result = make(Fragment::Kind::Number, QString());
        QStringList parts;
        for (const auto &arg : node.args) {
            const Result part = condition(*arg);
            if (!part)
                return std::nullopt;
            parts << part->sql;
            result.params.insert(result.params.end(), part->params.begin(), part->params.end());
        }
        result.sql = balanced(parts, node.kind == NodeKind::AllOf ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
        return result;
    }

    Result unary(const Node &node)
    {
        if (node.op == Op::Not) {
            const Result operand = condition(*node.args[0]);
            return operand ? Result(combine(Fragment::Kind::Number, QStringLiteral("(NOT %1)"), {&*operand})) : std::nullopt;
        }
        const Result operand = translate(*node.args[0]);
        if (!operand || operand->kind == Fragment::Kind::Text || operand->position)
            return std::nullopt;
        if (node.op == Op::Add)
            return operand;
        // The most negative integer has no opposite: a real in SQLite, an error in the evaluator.
        if (operand->kind == Fragment::Kind::Number && operand->limit >= LargestExact)
            return std::nullopt;
        Fragment negated = combine(operand->kind, QStringLiteral("(-%1)"), {&*operand}, operand->scale);
        negated.limit = operand->limit;
        return negated;
    }

    Result binary(const Node &node)
    {
        switch (node.op) {
        case Op::Xor: {
            const Result left = condition(*node.args[0]);
            const Result right = condition(*node.args[1]);
            if (!left || !right)
                return std::nullopt;
            return combine(Fragment::Kind::Number, QStringLiteral("((%1 <> 0) <> (%2 <> 0))"), {&*left, &*right});
        }
        case Op::Concat: {
            const Result left = asText(translate(*node.args[0]));
            const Result right = asText(translate(*node.args[1]));
            if (!left || !right)
                return std::nullopt;
            Fragment joined = combine(Fragment::Kind::Text, QStringLiteral("(%1 || %2)"), {&*left, &*right});
            joined.clipped = false;
            joined.limit = left->limit + right->limit;
            return joined;
        }
        case Op::Add:
        case Op::Subtract:
        case Op::Multiply:
            return arithmetic(node.op, translate(*node.args[0]), translate(*node.args[1]));
        case Op::Divide:
        case Op::Modulo:
        case Op::Power:
            return std::nullopt;
        default:
            return compare(node.op, translate(*node.args[0]), translate(*node.args[1]));
        }
    }

    Result call(const Node &node)
    {
        if (isBuiltin(node, u"INRANGE")) {
            const Result low = compare(Op::GreaterEqual, translate(*node.args[0]), translate(*node.args[1]));
            const Result high = compare(Op::LessEqual, translate(*node.args[0]), translate(*node.args[2]));
            if (!low || !high)
                return std::nullopt;
            return combine(Fragment::Kind::Number, QStringLiteral("(%1 AND %2)"), {&*low, &*high});
        }
        if (isBuiltin(node, u"INSTRING"))
            return instring(node);
        if (isBuiltin(node, u"MATCH"))
            return match(node);
        if (isBuiltin(node, u"UPPER") || isBuiltin(node, u"LOWER")) {
            const Result text = asText(translate(*node.args[0]));
            if (!text)
                return std::nullopt;
            Fragment cased = combine(Fragment::Kind::Text, isBuiltin(node, u"UPPER") ? QStringLiteral("gig_upper(%1)")
                                                                                     : QStringLiteral("gig_lower(%1)"),
                                     {&*text});
            cased.clipped = text->clipped;
            cased.limit = text->limit;
            return cased;
        }
        if (isBuiltin(node, u"CLIP")) {
            const Result text = asText(translate(*node.args[0]));
            return text ? Result(clipped(*text)) : std::nullopt;
        }
        if (isBuiltin(node, u"FORMAT"))
            return format(node);
        return std::nullopt;
    }

    // INSTRING with step 1 from the start and a literal needle.
    Result instring(const Node &node)
    {
        for (std::size_t i = 2; i < node.args.size(); ++i) {
            if (!isConstantOne(translate(*node.args[i])))
                return std::nullopt;
        }
        const Result needle = translate(*node.args[0]);
        const Result haystack = asText(translate(*node.args[1]));
        if (!needle || !needle->constant || !haystack)
            return std::nullopt;
        const QString text = needle->constant->toString();
        if (text.isEmpty())
            return constant(Value(qint64(0)));
        Fragment found = combine(Fragment::Kind::Number, QStringLiteral("instr(%1, ?)"), {&*haystack});
        found.params.push_back(Value(text));
        found.position = true;
        return found;
    }

    // MATCH in wildcard mode with a literal pattern. GLOB's '?' takes a whole character where the
    // evaluator's takes one UTF-16 code unit, so a pattern with '?' is matched by the evaluator's
    // own matching, called from SQL.
    Result match(const Node &node)
    {
        if (node.args.size() > 2 && !isConstantOne(translate(*node.args[2])))
            return std::nullopt;
        const Result text = asText(translate(*node.args[0]));
        const Result pattern = translate(*node.args[1]);
        if (!text || !pattern || !pattern->constant)
            return std::nullopt;
        const Fragment subject = clipped(*text);
        const QString wildcard = clip(pattern->constant->toString());
        if (wildcard.contains(u'?')) {
            Fragment matched = combine(Fragment::Kind::Number, QStringLiteral("gig_match(%1, ?)"), {&subject});
            matched.params.push_back(Value(wildcard));
            return matched;
        }
        Fragment matched = combine(Fragment::Kind::Number, QStringLiteral("(%1 GLOB ?)"), {&subject});
        matched.params.push_back(Value(globPattern(wildcard)));
        return matched;
    }

    // FORMAT with a literal text picture as wide as the text can be: the text itself. Where the
    // picture could cut, SQLite would cut after so many characters and the evaluator after so
    // many UTF-16 code units.
    Result format(const Node &node)
    {
        if (!node.picture || (node.picture->kind() != Picture::Kind::String && node.picture->kind() != Picture::Kind::Plain))
            return std::nullopt;
        const Result text = asText(translate(*node.args[0]));
        if (!text || node.picture->kind() == Picture::Kind::Plain || node.picture->width() == 0
            || text->limit <= node.picture->width())
            return text;
        return std::nullopt;
    }

    Result compare(Op op, Result left, Result right)
    {
        if (!left || !right)
            return std::nullopt;
        // A position agrees with the evaluator's only in being 0 or not; both are never negative.
        if ((left->position && !isConstantZero(*right)) || (right->position && !isConstantZero(*left)))
            return std::nullopt;
        const bool leftText = left->kind == Fragment::Kind::Text;
        const bool rightText = right->kind == Fragment::Kind::Text;
        if (leftText != rightText) {
            // A literal text meets a number: as a number when it spells one, else as text.
            // A literal number meeting text acts as its own text (Value::compare treats both alike).
            Result &text = leftText ? left : right;
            Result &number = leftText ? right : left;
            if (text->constant && text->constant->isNumeric())
                text = constant(detail::Evaluator::asNumber(*text->constant));
            else if (text->constant || number->constant)
                number = asText(number);
            if (!left || !right)
                return std::nullopt;
        }
        const QString pattern = QStringLiteral("(%1 ") + comparisonSql(op) + QStringLiteral(" %2)");
        if (left->kind != Fragment::Kind::Text && right->kind != Fragment::Kind::Text) {
            if (!sameScale(*left, *right))
                return std::nullopt;
            // SQLite compares an integer with a real exactly; the evaluator turns it into a real.
            const bool real = left->kind == Fragment::Kind::Real || right->kind == Fragment::Kind::Real;
            if (real && ((left->kind == Fragment::Kind::Number && left->limit > LargestReal)
                         || (right->kind == Fragment::Kind::Number && right->limit > LargestReal)))
                return std::nullopt;
            return combine(Fragment::Kind::Number, pattern, {&*left, &*right});
        }
        if (left->kind == Fragment::Kind::Text && right->kind == Fragment::Kind::Text && (isWord(left) || isWord(right))) {
            // Text that is no number is never compared as one: a plain comparison ignoring
            // trailing blanks, case counting. Bytes tell equal text; order is by UTF-16 code unit.
            const Fragment a = clipped(*left);
            const Fragment b = clipped(*right);
            const bool equality = op == Op::Equal || op == Op::NotEqual;
            return combine(Fragment::Kind::Number,
                           QStringLiteral("(%1 ") + comparisonSql(op) + QStringLiteral(" %2 COLLATE ")
                               + QLatin1String(equality ? "BINARY" : TextCollation) + u')',
                           {&a, &b});
        }
        // Either may turn out numeric row by row: judged as the evaluator judges.
        if (hasScale(*left) || hasScale(*right))
            return std::nullopt;
        return combine(Fragment::Kind::Number, QStringLiteral("(gig_compare(%1, %2) ") + comparisonSql(op) + QStringLiteral(" 0)"), {&*left, &*right});
    }

    // Sums and products whose limits keep them exact both ways.
    Result arithmetic(Op op, Result left, Result right)
    {
        if (!left || !right || left->kind == Fragment::Kind::Text || right->kind == Fragment::Kind::Text
            || left->position || right->position)
            return std::nullopt;
        const QString pattern = op == Op::Add ? QStringLiteral("(%1 + %2)")
                                : op == Op::Subtract ? QStringLiteral("(%1 - %2)")
                                                     : QStringLiteral("(%1 * %2)");
        const bool real = left->kind == Fragment::Kind::Real || right->kind == Fragment::Kind::Real;
        Result result;
        if (op == Op::Multiply) {
            if (real && (hasScale(*left) || hasScale(*right)))
                return std::nullopt;
            if (left->scale + right->scale > Decimal::MaxScale)
                return std::nullopt;
            result = combine(real ? Fragment::Kind::Real : Fragment::Kind::Number, pattern, {&*left, &*right},
                             real ? 0 : left->scale + right->scale);
            result->limit = left->limit * right->limit;
        } else {
            if (!sameScale(*left, *right))
                return std::nullopt;
            result = combine(real ? Fragment::Kind::Real : Fragment::Kind::Number, pattern, {&*left, &*right}, left->scale);
            result->limit = left->limit + right->limit;
        }
        if (!(result->limit < LargestExact))
            return std::nullopt;
        return result;
    }

    // Brings two numbers to one scale, so that their SQL integers compare and add as the
    // numbers do; a real meets only unscaled integers.
    static bool sameScale(Fragment &a, Fragment &b)
    {
        if (a.kind == Fragment::Kind::Real || b.kind == Fragment::Kind::Real) {
            for (Fragment *side : {&a, &b}) {
                if (hasScale(*side) && side->constant)
                    *side = constant(Value(side->constant->toReal()));
            }
            return !hasScale(a) && !hasScale(b);
        }
        const int scale = std::max(a.scale, b.scale);
        return rescale(a, scale) && rescale(b, scale);
    }

    static bool rescale(Fragment &fragment, int scale)
    {
        if (fragment.scale == scale)
            return true;
        if (fragment.constant) {
            const Decimal exact = fragment.constant->toDecimal().rounded(scale);
            if (!exact.isValid() || exact.scale() != scale)
                return false;
            fragment.params = {Value(exact.mantissa())};
            fragment.limit = std::fabs(double(exact.mantissa()));
        } else {
            qint64 factor = 1;
            for (int places = fragment.scale; places < scale; ++places)
                factor *= 10;
            fragment.limit *= double(factor);
            if (!(fragment.limit < LargestExact))
                return false;
            fragment.sql = QStringLiteral("(") + fragment.sql + QStringLiteral(" * ?)");
            fragment.params.push_back(Value(factor));
        }
        fragment.scale = scale;
        return true;
    }

    static bool hasScale(const Fragment &fragment)
    {
        return fragment.kind == Fragment::Kind::Number && fragment.scale != 0;
    }

    // Literal text that can never be taken for a number.
    static bool isWord(const Result &fragment)
    {
        return fragment->constant && !fragment->constant->isNumeric();
    }

    // The value as the evaluator's text: numbers without places convert exactly as SQLite does.
    static Result asText(Result fragment)
    {
        if (!fragment || fragment->kind == Fragment::Kind::Text)
            return fragment;
        if (fragment->constant)
            return constant(Value(fragment->constant->toString()));
        if (fragment->kind == Fragment::Kind::Real || fragment->scale != 0 || fragment->position)
            return std::nullopt;
        Fragment text = combine(Fragment::Kind::Text, QStringLiteral("CAST(%1 AS TEXT)"), {&*fragment});
        text.limit = 20; // "-9223372036854775808"
        return text;
    }

    static Fragment clipped(const Fragment &text)
    {
        if (text.clipped)
            return text;
        if (text.constant)
            return constant(Value(clip(text.constant->toString())));
        Fragment result = combine(Fragment::Kind::Text, QStringLiteral("rtrim(%1, ' ')"), {&text});
        result.clipped = true;
        result.limit = text.limit;
        return result;
    }

    const SqlColumnMap &m_columns;
};

} // namespace

SqlFilter SqlTranslator::translate(const Expression &filter, const SqlColumnMap &columns)
{
    SqlFilter result;
    const Node *root = filter.root();
    if (!root)
        return result;
    std::vector<const Node *> terms;
    if (root->kind == NodeKind::AllOf) {
        for (const auto &arg : root->args)
            terms.push_back(arg.get());
    } else {
        terms.push_back(root);
    }
    Translation translation(columns);
    QStringList parts;
    result.complete = true;
    for (const Node *term : terms) {
        const Result fragment = translation.condition(*term);
        if (!fragment) {
            result.complete = false;
            continue;
        }
        parts << fragment->sql;
        result.parameters.insert(result.parameters.end(), fragment->params.begin(), fragment->params.end());
    }
    if (parts.size() == 1)
        result.where = parts.first();
    else if (!parts.isEmpty())
        result.where = balanced(parts, QStringLiteral(" AND "));
    return result;
}

} // namespace gig::platform
