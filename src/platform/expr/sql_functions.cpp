#include "platform/expr/sql_functions.h"

#include "platform/core/text.h"
#include "platform/core/value.h"
#include "platform/expr/wildcard.h"

#include <sqlite3.h>

#include <algorithm>

namespace gig::platform {

namespace {

QString textOf(sqlite3_value *value)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}

Value valueOf(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return Value(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return Value(sqlite3_value_double(value));
    case SQLITE_NULL:
        return Value();
    default:
        return Value(textOf(value));
    }
}

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void compareFunction(sqlite3_context *context, int, sqlite3_value **args)
{
    sqlite3_result_int(context, Value::compare(valueOf(args[0]), valueOf(args[1])));
}

void upperFunction(sqlite3_context *context, int, sqlite3_value **args)
{
    resultText(context, upper(textOf(args[0])));
}

void lowerFunction(sqlite3_context *context, int, sqlite3_value **args)
{
    resultText(context, lower(textOf(args[0])));
}

void matchFunction(sqlite3_context *context, int, sqlite3_value **args)
{
    const QString text = textOf(args[0]);
    const QString pattern = textOf(args[1]);
    sqlite3_result_int(context, detail::wildcardMatch(clipped(text), clipped(pattern)));
}

// One character of the UTF-8 text that SQLite hands over.
char32_t decode(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3F >> extra);
    for (; extra > 0 && p < end; --extra)
        c = (c << 6) | (*p++ & 0x3F);
    return c;
}

// Characters in the order of their UTF-16 code units, as the evaluator compares text: those
// from U+E000 to U+FFFF come after the ones beyond U+FFFF, whose surrogates are lower.
char32_t unitOrder(char32_t c)
{
    return c >= 0xE000 && c <= 0xFFFF ? c + 0x110000 : c;
}

// Two UTF-8 texts in the evaluator's order, letter case folded as UPPER folds it when asked.
int orderText(int lengthA, const void *a, int lengthB, const void *b, bool fold)
{
    const auto *p = static_cast<const unsigned char *>(a);
    const auto *q = static_cast<const unsigned char *>(b);
    const unsigned char *endP = p + lengthA;
    const unsigned char *endQ = q + lengthB;
    while (endP > p && endP[-1] == ' ')
        --endP;
    while (endQ > q && endQ[-1] == ' ')
        --endQ;
    // Identical bytes are identical characters: the common start is passed over at once, then
    // both go back to the start of the character the first difference falls in.
    const auto *const startP = p;
    const qsizetype common = std::mismatch(p, endP, q, endQ).first - p;
    p += common;
    q += common;
    const auto continuation = [](const unsigned char *at, const unsigned char *end) {
        return at < end && (*at & 0xC0) == 0x80;
    };
    while (p > startP && (continuation(p, endP) || continuation(q, endQ))) {
        --p;
        --q;
    }
    while (p < endP && q < endQ) {
        // Most text is ASCII, where a byte is a character and its code unit.
        if ((*p | *q) < 0x80) {
            const char16_t x = fold ? upperLatin1(QChar(char16_t(*p))).unicode() : *p;
            const char16_t y = fold ? upperLatin1(QChar(char16_t(*q))).unicode() : *q;
            if (x != y)
                return x < y ? -1 : 1;
            ++p;
            ++q;
            continue;
        }
        char32_t x = decode(p, endP);
        char32_t y = decode(q, endQ);
        if (fold && x < 0x100)
            x = upperLatin1(QChar(char16_t(x))).unicode();
        if (fold && y < 0x100)
            y = upperLatin1(QChar(char16_t(y))).unicode();
        if (x != y)
            return unitOrder(x) < unitOrder(y) ? -1 : 1;
    }
    return int(p < endP) - int(q < endQ);
}

int caseCountingCompare(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return orderText(lengthA, a, lengthB, b, false);
}

int caseBlindCompare(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return orderText(lengthA, a, lengthB, b, true);
}

} // namespace

int installSqlFunctions(sqlite3 *connection)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const struct {
        const char *name;
        int args;
        void (*function)(sqlite3_context *, int, sqlite3_value **);
    } functions[] = {
        {"gig_compare", 2, compareFunction},
        {"gig_upper", 1, upperFunction},
        {"gig_lower", 1, lowerFunction},
        {"gig_match", 2, matchFunction},
    };
    for (const auto &entry : functions) {
        const int rc = sqlite3_create_function_v2(connection, entry.name, entry.args, flags, nullptr,
                                                  entry.function, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    const int rc = sqlite3_create_collation_v2(connection, TextCollation, SQLITE_UTF8, nullptr, caseCountingCompare, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_collation_v2(connection, CaseBlindCollation, SQLITE_UTF8, nullptr, caseBlindCompare, nullptr);
}

} // namespace gig::platform
