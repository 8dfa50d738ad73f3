/*
 * Turns an expression text into a resolved tree and evaluates it with every exception caught.
 * compile runs the lexer, then the parser, then resolve, and stops at the first stage that fails,
 * keeping that stage's message in m_error. m_root is set only when all three stages succeed, so
 * isValid reflects the whole chain. resolve attaches each field and function the resolver finds to
 * its node and keeps the shared pointers in m_fields and m_functions, which keeps the nodes' raw
 * pointers valid. evaluate and test run the evaluator inside guarded, so a failure comes back as
 * text.
 */
#include "platform/expr/expression.h"

#include "platform/expr/bound_names.h"
#include "platform/expr/builtins.h"
#include "platform/expr/eval_error.h"
#include "platform/expr/evaluator.h"
#include "platform/expr/lexer.h"
#include "platform/expr/node.h"
#include "platform/expr/parser.h"

#include <exception>

namespace gig::platform {

namespace {

// The wording follows the bounds. maxArgs 0 is tested first, so 0..0 reads "takes no arguments".
// Equal bounds give a count that is plural except for 1, e.g. 2..2 gives "takes 2 arguments".
// Other bounds give a range, e.g. "takes 1 to 3 arguments".
QString arityText(const QString &name, int minArgs, int maxArgs)
{
    if (maxArgs == 0)
        return QStringLiteral("%1 takes no arguments").arg(name);
    if (minArgs == maxArgs)
        return QStringLiteral("%1 takes %2 argument%3").arg(name).arg(minArgs).arg(minArgs == 1 ? "" : "s");
    return QStringLiteral("%1 takes %2 to %3 arguments").arg(name).arg(minArgs).arg(maxArgs);
}

// Runs one evaluation; whatever it throws becomes the error text.
template <typename Evaluation>
bool guarded(Evaluation evaluation, QString &errorText)
{
    try {
        evaluation();
        return true;
    } catch (const detail::EvalError &error) {
        errorText = error.text;
    } catch (const std::exception &error) {
        errorText = QString::fromLocal8Bit(error.what());
    } catch (...) {
    }
    // When the exception had no usable text, or was of another type, and errorText is still empty,
    // a general message is used instead, so a failed evaluation never reports empty text.
    if (errorText.isEmpty())
        errorText = QStringLiteral("The expression could not be evaluated");
    return false;
}

} // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression &&) noexcept = default;
Expression &Expression::operator=(Expression &&) noexcept = default;

Expression Expression::compile(const QString &text, const NameResolver &names)
{
    Expression expression;
    expression.m_text = text;
    detail::Lexer lexer(text);
    if (!lexer.tokenize()) {
        expression.m_error = lexer.errorText();
        return expression;
    }
    detail::Parser parser(lexer.tokens());
    std::unique_ptr<detail::Node> root = parser.parse();
    if (!root) {
        expression.m_error = parser.errorText();
        return expression;
    }
    // resolve sets m_error itself when it fails; the tree is then dropped, so isValid stays false.
    if (expression.resolve(*root, names))
        expression.m_root = std::move(root);
    return expression;
}

Expression Expression::compile(const QString &text)
{
    return compile(text, BoundNames::current());
}

// Children are resolved before their node. The first unknown name or bad argument count ends the
// walk, and its message is the one reported.
bool Expression::resolve(detail::Node &node, const NameResolver &names)
{
    for (auto &arg : node.args) {
        if (!resolve(*arg, names))
            return false;
    }
    if (node.kind == detail::NodeKind::Field) {
        auto field = names.findField(node.name);
        if (!field) {
            m_error = QStringLiteral("Unknown name %1 at position %2").arg(node.name).arg(node.position);
            return false;
        }
        node.field = field.get();
        m_fields.push_back(std::move(field));
        return true;
    }
    if (node.kind != detail::NodeKind::Call)
        return true;
    const int count = int(node.args.size());
    // Builtins are looked up before the resolver, so a bound function with a builtin's name is
    // never reached from here.
    if (const detail::Builtin *builtin = detail::findBuiltin(node.name)) {
        if (count < builtin->minArgs || count > builtin->maxArgs) {
            m_error = arityText(QString::fromUtf16(builtin->name), builtin->minArgs, builtin->maxArgs);
            return false;
        }
        node.builtin = builtin;
        // A literal picture argument, whether quoted or written as an unquoted @ picture, is
        // parsed once here and kept in node.picture. For a computed argument, node.picture stays
        // null.
        if (builtin->pictureArg >= 0 && node.args[builtin->pictureArg]->kind == detail::NodeKind::Literal)
            node.picture = std::make_unique<Picture>(node.args[builtin->pictureArg]->literal.toString());
        return true;
    }
    auto function = names.findFunction(node.name);
    if (!function) {
        m_error = QStringLiteral("Unknown function %1 at position %2").arg(node.name).arg(node.position);
        return false;
    }
    if (count < function->minArgs || count > function->maxArgs) {
        m_error = arityText(function->name, function->minArgs, function->maxArgs);
        return false;
    }
    node.function = function.get();
    m_functions.push_back(std::move(function));
    return true;
}

EvalResult Expression::evaluate() const
{
    EvalResult result;
    // A failed compile reports its stored error on every evaluation and sets no value.
    if (!m_root)
        result.errorText = m_error;
    else
        guarded([&] { result.value = detail::Evaluator::evaluate(*m_root); }, result.errorText);
    return result;
}

bool Expression::test(QString *errorText) const
{
    // Starting from m_error means a tree that never compiled reports its compile error. passed is
    // returned only when the evaluator ran without throwing.
    QString error = m_error;
    bool passed = false;
    if (m_root && guarded([&] { passed = detail::Evaluator::test(*m_root); }, error))
        return passed;
    if (errorText)
        *errorText = error;
    return false;
}

EvalResult Expression::evaluate(const QString &text, const NameResolver &names)
{
    return compile(text, names).evaluate();
}

EvalResult Expression::evaluate(const QString &text)
{
    return compile(text).evaluate();
}

} // namespace gig::platform
