/*
 * Parses the lexer's tokens by recursive descent, with one method per precedence level from
 * parseOr down through parseAnd, parseComparison, the arithmetic levels of parseBinary, parseUnary
 * and parsePrimary. Chains of AND and OR are kept flat in AllOf and AnyOf nodes. Every join goes
 * through adopt, which updates node heights so that tooDeep can cap the tree's height. depth
 * counts nesting through parentheses, call arguments and unary operators, and MaxNesting caps it.
 * fail keeps only the first message and returns null, and each caller passes a null straight up.
 */
#include "platform/expr/parser.h"

#include <algorithm>

namespace gig::platform::detail {

namespace {

bool isComparison(Op op)
{
    switch (op) {
    case Op::Equal:
    case Op::NotEqual:
    case Op::Less:
    case Op::Greater:
    case Op::LessEqual:
    case Op::GreaterEqual:
        return true;
    default:
        return false;
    }
}

// Serves the "NOT <comparison>" form; for example, "a NOT < b" is parsed as a >= b.
Op negated(Op op)
{
    switch (op) {
    case Op::Equal: return Op::NotEqual;
    case Op::NotEqual: return Op::Equal;
    case Op::Less: return Op::GreaterEqual;
    case Op::Greater: return Op::LessEqual;
    case Op::LessEqual: return Op::Greater;
    case Op::GreaterEqual: return Op::Less;
    default: return op;
    }
}

// Operators of the binary levels below comparisons, loosest first.
bool belongsTo(int level, Op op)
{
    switch (level) {
    case 0: return op == Op::Concat;
    case 1: return op == Op::Add || op == Op::Subtract;
    case 2: return op == Op::Multiply || op == Op::Divide || op == Op::Modulo;
    case 3: return op == Op::Power;
    default: return false;
    }
}
// One past the tightest binary level; parseBinary hands over to parseUnary on reaching it.
constexpr int UnaryLevel = 4;

std::unique_ptr<Node> makeNode(NodeKind kind, Op op, int position)
{
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->op = op;
    node->position = position;
    return node;
}

void adopt(Node &parent, std::unique_ptr<Node> child)
{
    // A node's height is one more than that of its tallest child: two leaves of height 1 make a
    // parent of height 2.
    parent.height = std::max(parent.height, child->height + 1);
    parent.args.push_back(std::move(child));
}

// A node of `kind` over `left` and `right`, in that order.
std::unique_ptr<Node> joinNodes(NodeKind kind, Op op, int position, std::unique_ptr<Node> left,
                                std::unique_ptr<Node> right)
{
    auto node = makeNode(kind, op, position);
    adopt(*node, std::move(left));
    adopt(*node, std::move(right));
    return node;
}

} // namespace

Parser::Parser(const std::vector<Token> &tokens)
    : m_tokens(tokens)
{
}

std::unique_ptr<Node> Parser::parse()
{
    m_next = 0;
    m_error.clear();
    // An empty or all-blank text gets its own message rather than "Unexpected end of the
    // expression".
    if (peek().kind == TokenKind::End)
        return fail(QStringLiteral("The expression is empty"));
    auto root = parseOr(0);
    // Tokens left over after a full expression are an error; "1 2", for example, gives "Unexpected
    // '2' at position 3".
    if (root && peek().kind != TokenKind::End)
        return fail(QStringLiteral("Unexpected %1").arg(describe(peek())));
    return root;
}

std::unique_ptr<Node> Parser::parseOr(int depth)
{
    // Depth is checked here and in parseUnary, the two points where the recursion grows with
    // nesting.
    if (depth > MaxNesting)
        return fail(QStringLiteral("The expression is too deeply nested"));
    auto left = parseAnd(depth);
    while (left && (isOperator(Op::Or) || isOperator(Op::Xor))) {
        const Token &token = take();
        auto right = parseAnd(depth);
        if (!right)
            return nullptr;
        // Only OR extends an existing AnyOf, while XOR always makes a two-operand Binary node. So
        // "a OR b XOR c OR d" gives AnyOf(Xor(AnyOf(a,b),c),d), and OR and XOR group left to right
        // at one level.
        if (token.op == Op::Or && left->kind == NodeKind::AnyOf) {
            adopt(*left, std::move(right));
        } else {
            left = joinNodes(token.op == Op::Or ? NodeKind::AnyOf : NodeKind::Binary, token.op, token.position,
                             std::move(left), std::move(right));
        }
        if (tooDeep(left->height))
            return nullptr;
    }
    return left;
}

std::unique_ptr<Node> Parser::parseAnd(int depth)
{
    auto left = parseComparison(depth);
    while (left && isOperator(Op::And)) {
        const Token &token = take();
        auto right = parseComparison(depth);
        if (!right)
            return nullptr;
        // The first operand is wrapped once and each later operand is appended. "a AND b AND c",
        // for example, gives AllOf(a,b,c) with height 2. A parenthesised AllOf on the left is
        // extended the same way.
        if (left->kind != NodeKind::AllOf) {
            auto node = makeNode(NodeKind::AllOf, Op::And, token.position);
            adopt(*node, std::move(left));
            left = std::move(node);
        }
        adopt(*left, std::move(right));
        if (tooDeep(left->height))
            return nullptr;
    }
    return left;
}

std::unique_ptr<Node> Parser::parseComparison(int depth)
{
    auto left = parseBinary(0, depth);
    for (;;) {
        if (!left)
            return nullptr;
        Op op = Op::None;
        // The position is read before anything is taken, so a node built from "NOT =" points at
        // the NOT.
        int position = peek().position;
        if (isComparison(peek().op)) {
            op = take().op;
        } else if (isOperator(Op::Not) && isComparison(peek(1).op)) {
            take();
            op = negated(take().op);
        } else {
            return left;
        }
        auto right = parseBinary(0, depth);
        if (!right)
            return nullptr;
        // Comparisons group left to right: "a < b < c" compares the node for a < b with c.
        left = joinNodes(NodeKind::Binary, op, position, std::move(left), std::move(right));
        if (tooDeep(left->height))
            return nullptr;
    }
}

std::unique_ptr<Node> Parser::parseBinary(int level, int depth)
{
    if (level == UnaryLevel)
        return parseUnary(depth);
    auto left = parseBinary(level + 1, depth);
    // Each level parses its operands one level tighter, so "1 + 2 * 3" gives Add(1,
    // Multiply(2,3)). The loop makes each level group left to right, so 2^3^2 is (2^3)^2.
    while (left && peek().kind == TokenKind::Operator && belongsTo(level, peek().op)) {
        const Token &token = take();
        auto right = parseBinary(level + 1, depth);
        if (!right)
            return nullptr;
        left = joinNodes(NodeKind::Binary, token.op, token.position, std::move(left), std::move(right));
        if (tooDeep(left->height))
            return nullptr;
    }
    return left;
}

std::unique_ptr<Node> Parser::parseUnary(int depth)
{
    if (depth > MaxNesting)
        return fail(QStringLiteral("The expression is too deeply nested"));
    // A unary operator binds tighter than every binary level, so "-2^2" is (-2)^2. Each further
    // sign adds one to depth, so a long run of signs is stopped by MaxNesting.
    if (isOperator(Op::Subtract) || isOperator(Op::Add) || isOperator(Op::Not)) {
        const Token &token = take();
        auto operand = parseUnary(depth + 1);
        if (!operand)
            return nullptr;
        auto node = makeNode(NodeKind::Unary, token.op, token.position);
        adopt(*node, std::move(operand));
        return node;
    }
    return parsePrimary(depth);
}

std::unique_ptr<Node> Parser::parsePrimary(int depth)
{
    const Token &token = take();
    switch (token.kind) {
    case TokenKind::Number: {
        auto node = makeNode(NodeKind::Literal, Op::None, token.position);
        bool ok = false;
        // A number without a dot is tried as a long long first. One with a dot, or one too large
        // for a long long such as 99999999999999999999, is read as a Decimal. Only a Decimal
        // failure is reported as too large.
        if (!token.text.contains(u'.'))
            node->literal = Value(token.text.toLongLong(&ok));
        if (!ok) {
            const Decimal number = Decimal::fromString(token.text, &ok);
            if (!ok)
                return fail(QStringLiteral("Number too large at position %1").arg(token.position));
            node->literal = Value(number);
        }
        return node;
    }
    case TokenKind::String:
    case TokenKind::Picture: {
        auto node = makeNode(NodeKind::Literal, Op::None, token.position);
        // A picture token becomes an ordinary text literal whose text includes the '@'.
        node->literal = Value(token.text);
        return node;
    }
    case TokenKind::Name:
        // A name directly followed by '(' is a call; any other name becomes a field node that
        // compile resolves later.
        if (peek().kind == TokenKind::LeftParen)
            return parseCall(token, depth);
        {
            auto node = makeNode(NodeKind::Field, Op::None, token.position);
            node->name = token.text;
            return node;
        }
    case TokenKind::LeftParen: {
        // Parentheses add no node of their own; only the inner tree is returned, one depth further
        // down.
        auto inner = parseOr(depth + 1);
        if (!inner)
            return nullptr;
        if (peek().kind != TokenKind::RightParen)
            return fail(QStringLiteral("Missing ')' for the '(' at position %1").arg(token.position));
        take();
        return inner;
    }
    default:
        return fail(QStringLiteral("Unexpected %1").arg(describe(token)));
    }
}

std::unique_ptr<Node> Parser::parseCall(const Token &name, int depth)
{
    // The opening parenthesis is kept only to point the missing-')' message at it.
    const Token &open = take();
    auto node = makeNode(NodeKind::Call, Op::None, name.position);
    node->name = name.text;
    // An empty list such as "TODAY()" gives a Call node with no arguments.
    if (peek().kind == TokenKind::RightParen) {
        take();
        return node;
    }
    for (;;) {
        auto argument = parseOr(depth + 1);
        if (!argument)
            return nullptr;
        adopt(*node, std::move(argument));
        if (tooDeep(node->height))
            return nullptr;
        if (peek().kind == TokenKind::Comma) {
            take();
        } else if (peek().kind == TokenKind::RightParen) {
            take();
            return node;
        } else {
            if (peek().kind == TokenKind::End)
                return fail(QStringLiteral("Missing ')' for the '(' at position %1").arg(open.position));
            return fail(QStringLiteral("Unexpected %1").arg(describe(peek())));
        }
    }
}

const Token &Parser::peek(int ahead) const
{
    // Clamping to the last token, which is End, makes looking past the end keep returning End.
    // This needs a token list that is not empty and ends with End.
    return m_tokens[std::min(m_next + ahead, m_tokens.size() - 1)];
}

const Token &Parser::take()
{
    const Token &token = peek();
    // take never moves past the last token, so taking at the end keeps returning End.
    if (m_next + 1 < m_tokens.size())
        ++m_next;
    return token;
}

bool Parser::isOperator(Op op, int ahead) const
{
    return peek(ahead).kind == TokenKind::Operator && peek(ahead).op == op;
}

bool Parser::tooDeep(int height)
{
    if (height <= MaxHeight)
        return false;
    // Records the message; the true result tells the caller to return null.
    fail(QStringLiteral("The expression is too long"));
    return true;
}

std::unique_ptr<Node> Parser::fail(const QString &text)
{
    // Only the first message is kept, so outer callers that fail as the null passes up cannot
    // overwrite the precise one.
    if (m_error.isEmpty())
        m_error = text;
    return nullptr;
}

QString Parser::describe(const Token &token) const
{
    // A text literal is shown with its contents and the word "text"; other tokens are shown by
    // their spelling.
    if (token.kind == TokenKind::End)
        return QStringLiteral("end of the expression");
    if (token.kind == TokenKind::String)
        return QStringLiteral("text '%1' at position %2").arg(token.text).arg(token.position);
    return QStringLiteral("'%1' at position %2").arg(token.text).arg(token.position);
}

} // namespace gig::platform::detail
