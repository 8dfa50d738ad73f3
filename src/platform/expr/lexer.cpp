/*
 * Splits an expression text into tokens in one left-to-right pass. tokenize looks at the current
 * character and hands off to one reader. Each reader moves m_pos past what it consumed and appends
 * a token through add, which stores positions 1-based. The first reader that fails sets m_error
 * and ends the pass, keeping the tokens read so far. A pass that succeeds always ends with an End
 * token, which the parser's peek relies on as the last entry.
 */
#include "platform/expr/lexer.h"

namespace gig::platform::detail {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u':';
}

} // namespace

// The text is held by reference, so it must outlive the lexer while tokenize runs.
Lexer::Lexer(const QString &text)
    : m_text(text)
{
}

bool Lexer::tokenize()
{
    // Resetting all state lets tokenize run again on the same lexer.
    m_tokens.clear();
    m_error.clear();
    m_pos = 0;
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos);
        if (c.isSpace()) {
            ++m_pos;
        } else if (c.isDigit() || (c == u'.' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isDigit())) {
            if (!readNumber())
                return false;
        } else if (c == u'\'') {
            if (!readString())
                return false;
        } else if (c == u'@' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isLetter()) {
            readPicture();
        } else if (isNameStart(c)) {
            readName();
        } else if (!readOperator()) {
            return false;
        }
    }
    // End takes the text length as its start, so a message about the end points one past the last
    // character.
    add(TokenKind::End, Op::None, QString(), m_pos);
    return true;
}

bool Lexer::readNumber()
{
    const int start = m_pos;
    while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
        ++m_pos;
    // At most one dot is taken, and "12." is accepted with its trailing dot kept in the token
    // text.
    if (m_pos < m_text.size() && m_text.at(m_pos) == u'.') {
        ++m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
            ++m_pos;
    }
    // A name character glued to the digits is an error reported at the number's start. For
    // example, "12abc" or "3:00" gives "Invalid number at position 1".
    if (m_pos < m_text.size() && isNamePart(m_text.at(m_pos))) {
        m_error = QStringLiteral("Invalid number at position %1").arg(start + 1);
        return false;
    }
    add(TokenKind::Number, Op::None, m_text.mid(start, m_pos - start), start);
    return true;
}

bool Lexer::readString()
{
    const int start = m_pos;
    QString contents;
    ++m_pos;
    for (;;) {
        if (m_pos >= m_text.size()) {
            m_error = QStringLiteral("Missing closing quote of the text starting at position %1").arg(start + 1);
            return false;
        }
        // A doubled quote adds one quote and the scan continues; a single quote ends the text. For
        // example, 'it''s' yields it's.
        const QChar c = m_text.at(m_pos++);
        if (c != u'\'') {
            contents += c;
        } else if (m_pos < m_text.size() && m_text.at(m_pos) == u'\'') {
            contents += c;
            ++m_pos;
        } else {
            break;
        }
    }
    add(TokenKind::String, Op::None, contents, start);
    return true;
}

void Lexer::readPicture()
{
    const int start = m_pos;
    // Skips the '@' and the letter that tokenize already checked. The token text keeps the '@'.
    m_pos += 2;
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos);
        // Reading stops at the first character outside the set. In "@n$10.2)" it stops at ')',
        // which gives the token "@n$10.2".
        if (!c.isLetterOrNumber() && c != u'.' && c != u'$' && c != u'-' && c != u'~' && c != u'_')
            break;
        ++m_pos;
    }
    add(TokenKind::Picture, Op::None, m_text.mid(start, m_pos - start), start);
}

void Lexer::readName()
{
    const int start = m_pos;
    // The colon counts as part of a name, so "gig:Venue" is one token.
    while (m_pos < m_text.size() && isNamePart(m_text.at(m_pos)))
        ++m_pos;
    const QString name = m_text.mid(start, m_pos - start);
    static const struct {
        const char16_t *word;
        Op op;
    } keywords[] = {{u"AND", Op::And}, {u"OR", Op::Or}, {u"XOR", Op::Xor}, {u"NOT", Op::Not}};
    for (const auto &keyword : keywords) {
        // The whole name must equal a keyword, so "ANDY" stays a name. A keyword token keeps its
        // spelling as written.
        if (name.compare(QStringView(keyword.word), Qt::CaseInsensitive) == 0) {
            add(TokenKind::Operator, keyword.op, name, start);
            return;
        }
    }
    add(TokenKind::Name, Op::None, name, start);
}

bool Lexer::readOperator()
{
    static const struct {
        const char16_t *spelling;
        TokenKind kind;
        Op op;
    } operators[] = {
        // Two-character spellings first, so that "<=" is not read as "<" then "=".
        {u"<>", TokenKind::Operator, Op::NotEqual},     {u"~=", TokenKind::Operator, Op::NotEqual},
        {u"<=", TokenKind::Operator, Op::LessEqual},    {u"=<", TokenKind::Operator, Op::LessEqual},
        {u"~>", TokenKind::Operator, Op::LessEqual},    {u">=", TokenKind::Operator, Op::GreaterEqual},
        {u"=>", TokenKind::Operator, Op::GreaterEqual}, {u"~<", TokenKind::Operator, Op::GreaterEqual},
        {u"=", TokenKind::Operator, Op::Equal},         {u"<", TokenKind::Operator, Op::Less},
        {u">", TokenKind::Operator, Op::Greater},       {u"+", TokenKind::Operator, Op::Add},
        {u"-", TokenKind::Operator, Op::Subtract},      {u"*", TokenKind::Operator, Op::Multiply},
        {u"/", TokenKind::Operator, Op::Divide},        {u"%", TokenKind::Operator, Op::Modulo},
        {u"^", TokenKind::Operator, Op::Power},         {u"&", TokenKind::Operator, Op::Concat},
        {u"~", TokenKind::Operator, Op::Not},           {u"(", TokenKind::LeftParen, Op::None},
        {u")", TokenKind::RightParen, Op::None},        {u",", TokenKind::Comma, Op::None},
    };
    const QStringView rest = QStringView(m_text).mid(m_pos);
    for (const auto &entry : operators) {
        const QStringView spelling(entry.spelling);
        // The first spelling in table order that matches wins, which is why each two-character
        // spelling comes before its one-character prefix.
        if (rest.startsWith(spelling)) {
            add(entry.kind, entry.op, spelling.toString(), m_pos);
            m_pos += int(spelling.size());
            return true;
        }
    }
    m_error = QStringLiteral("Unexpected character '%1' at position %2").arg(m_text.at(m_pos)).arg(m_pos + 1);
    return false;
}

void Lexer::add(TokenKind kind, Op op, const QString &text, int start)
{
    // start is a 0-based index, and the token stores it 1-based, the form used in every message.
    m_tokens.push_back(Token{kind, op, text, start + 1});
}

} // namespace gig::platform::detail
