#pragma once

#include "platform/expr/lexer.h"
#include "platform/expr/node.h"

#include <QString>

#include <memory>
#include <vector>

namespace gig::platform::detail {

// Builds the tree of an expression from its tokens. Precedence, tightest first: unary -, + and
// NOT; ^; * / %; + -; &; comparisons; AND; OR and XOR. Binary operators group from the left.
// "NOT" (or "~") before a comparison operator negates it: a NOT = b is a <> b.
// Names are left unresolved; on failure parse() returns null and errorText() says why.
class Parser {
public:
    // Deeper nesting and taller trees are refused, so that neither parsing nor evaluating can
    // exhaust the small stack of a logical thread.
    static constexpr int MaxNesting = 64;
    static constexpr int MaxHeight = 200;

    explicit Parser(const std::vector<Token> &tokens);

    std::unique_ptr<Node> parse();
    const QString &errorText() const { return m_error; }

private:
    std::unique_ptr<Node> parseOr(int depth);
    std::unique_ptr<Node> parseAnd(int depth);
    std::unique_ptr<Node> parseComparison(int depth);
    std::unique_ptr<Node> parseBinary(int level, int depth);
    std::unique_ptr<Node> parseUnary(int depth);
    std::unique_ptr<Node> parsePrimary(int depth);
    std::unique_ptr<Node> parseCall(const Token &name, int depth);

    const Token &peek(int ahead = 0) const;
    const Token &take();
    bool isOperator(Op op, int ahead = 0) const;
    bool tooDeep(int height);
    std::unique_ptr<Node> fail(const QString &text);
    QString describe(const Token &token) const;

    const std::vector<Token> &m_tokens;
    std::size_t m_next = 0;
    QString m_error;
};

} // namespace gig::platform::detail
