#pragma once

#include <QString>

#include <vector>

namespace gig::platform::detail {

enum class TokenKind { End, Number, String, Picture, Name, Operator, LeftParen, RightParen, Comma };

// Operators as the parser sees them; alternative spellings (=<, =>, ~<, ~>, ~=) are folded here.
enum class Op {
    None,
    Add, Subtract, Multiply, Divide, Modulo, Power, Concat,
    Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
    And, Or, Xor, Not,
};

struct Token {
    TokenKind kind = TokenKind::End;
    Op op = Op::None;
    QString text;     // number digits, string contents (quotes undone), picture or name as written
    int position = 0; // 1-based character position in the expression text
};

// Splits an expression text into tokens. Keywords AND, OR, XOR and NOT are case-blind; "~" alone
// is NOT. A picture may stand unquoted ("FORMAT(gig:Fee,@n$10.2)"): '@', a letter, and then
// letters, digits and the characters . $ - ~ _. On a malformed text tokenize() returns false and errorText() says why and where.
class Lexer {
public:
    explicit Lexer(const QString &text);

    bool tokenize();
    const std::vector<Token> &tokens() const { return m_tokens; }
    const QString &errorText() const { return m_error; }

private:
    bool readNumber();
    bool readString();
    void readPicture();
    void readName();
    bool readOperator();
    void add(TokenKind kind, Op op, const QString &text, int start);

    const QString &m_text;
    int m_pos = 0;
    std::vector<Token> m_tokens;
    QString m_error;
};

} // namespace gig::platform::detail
