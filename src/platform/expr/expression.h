#pragma once

#include "platform/expr/eval_result.h"
#include "platform/expr/name_resolver.h"

#include <QString>

#include <memory>
#include <vector>

namespace gig::platform {

namespace detail {
struct Node;
}

// An expression compiled once and evaluated as often as needed: a filter per record, a
// mass-update expression per row. Names resolve when compiling (so evaluating looks nothing
// up); a field's getter is called on each evaluation, so the current value is always seen.
//
// The language: numbers (exact), 'text' ('' inside for a quote), names (field labels such as
// gig:Venue, bound names), function calls, parentheses; operators, tightest first:
//   unary - + NOT (also ~)        ^        * / %        + -        & (joins texts)
//   = <> < > <= >=  (also ~= for <>, =< and ~> for <=, => and ~< for >=, NOT before any of them)
//   AND        OR XOR
// Comparisons give 1 or 0 by Value::compare (numbers when both sides are numeric, else text
// ignoring trailing blanks). Names, keywords and functions are case-blind.
// Functions (see builtins.cpp): UPPER LOWER CLIP LEFT RIGHT CENTER SUB INSTRING MATCH INRANGE
// FORMAT DEFORMAT INT ROUND ABS LEN NUMERIC TODAY CLOCK, and functions bound by name. A picture
// may stand unquoted: FORMAT(gig:Fee,@n$10.2).
//
// Nothing throws out of this class: failures come back as an error text, worded for the user.
class Expression {
public:
    Expression();
    ~Expression();
    Expression(Expression &&) noexcept;
    Expression &operator=(Expression &&) noexcept;

    // Resolves names through `names`, or, without it, through the running logical thread's
    // bound names (BoundNames::current()).
    static Expression compile(const QString &text, const NameResolver &names);
    static Expression compile(const QString &text);

    bool isValid() const { return m_root != nullptr; }
    const QString &errorText() const { return m_error; }
    const QString &text() const { return m_text; }

    EvalResult evaluate() const;
    // A filter's or condition's truth, the fast way; false, with *errorText set when given,
    // when evaluating failed.
    bool test(QString *errorText = nullptr) const;

    // Compiles and evaluates a whole text at once (mass update, report expressions).
    static EvalResult evaluate(const QString &text, const NameResolver &names);
    static EvalResult evaluate(const QString &text);

    // The compiled tree, for translators in this folder.
    const detail::Node *root() const { return m_root.get(); }

private:
    bool resolve(detail::Node &node, const NameResolver &names);

    QString m_text;
    QString m_error;
    std::unique_ptr<detail::Node> m_root;
    // What the tree's nodes point to, kept alive as long as the expression.
    std::vector<std::shared_ptr<const BoundField>> m_fields;
    std::vector<std::shared_ptr<const BoundFunction>> m_functions;
};

} // namespace gig::platform
