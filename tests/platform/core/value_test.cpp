/*
 * Checks Value, which holds text, an integer, a Decimal or a double, on conversion between these
 * kinds, on comparison and on the blank-or-zero test. Text keeps its own form when shown, while
 * numbers follow the number rules. Comparison treats both sides as numbers only when both look
 * numeric.
 */
#include "platform/core/value.h"

#include <gtest/gtest.h>

using gig::platform::Decimal;
using gig::platform::Value;

namespace {

// Builds a Decimal from a plain literal and keeps the scale written, so "12.50" stays at two
// places.
Decimal dec(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

TEST(Value, ConvertsBetweenKinds)
{
    // Each row gives the value's text, integer and Decimal. Text that is not wholly numeric, such
    // as "12abc", gives 0 rather than its leading digits. Integers cut toward zero, so 2.9 gives 2
    // and -2.9 gives -2. A Decimal shows without trailing zeros but keeps them as a Decimal, and
    // 0.1 + 0.2 shows as 0.3.
    const struct {
        Value value;
        const char *text;
        qint64 integer;
        const char *decimal;
    } cases[] = {
        {Value("12.50"), "12.50", 12, "12.50"},
        {Value(" -3 "), " -3 ", -3, "-3"},
        {Value("abc"), "abc", 0, "0"},
        {Value("12abc"), "12abc", 0, "0"},
        {Value(""), "", 0, "0"},
        {Value(42), "42", 42, "42"},
        {Value(dec("12.50")), "12.5", 12, "12.50"},
        {Value(dec("-3.00")), "-3", -3, "-3.00"},
        {Value(2.9), "2.9", 2, "2.9"},
        {Value(-2.9), "-2.9", -2, "-2.9"},
        {Value(0.1 + 0.2), "0.3", 0, "0.3"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.value.toString(), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(c.value.toInteger(), c.integer) << c.text;
        EXPECT_EQ(c.value.toDecimal().toString(), QString::fromLatin1(c.decimal)) << c.text;
    }
    // Doubles beyond the qint64 range saturate at its limits, and NaN gives 0.
    EXPECT_EQ(Value(1e300).toInteger(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Value(-1e300).toInteger(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).toInteger(), 0);
    EXPECT_EQ(Value(1e300).toString(), "1e+300");
    EXPECT_DOUBLE_EQ(Value("-1.25").toReal(), -1.25);
}

TEST(Value, ComparesNumbersAsNumbersAndOtherwiseAsText)
{
    // When both sides look numeric they are compared as numbers, so "10" is above "9". Otherwise
    // both are compared as text, with case counting and trailing blanks ignored. So "" against 0
    // is "" against "0", and "x" sorts after "5". An invalid Decimal equals blank text.
    const struct {
        Value a;
        Value b;
        int expected;
    } cases[] = {
        {Value("12.50"), Value(dec("12.5")), 0},
        {Value("10"), Value("9"), 1}, // both numeric-looking: as numbers, not as text
        {Value(" 7 "), Value(7), 0},
        {Value(10), Value(9), 1},
        {Value(dec("1.5")), Value(1.5), 0},
        {Value(2), Value(1.5), 1},
        {Value(-1), Value(dec("0.5")), -1},
        {Value("abc  "), Value("abc"), 0},
        {Value("abc"), Value("abd"), -1},
        {Value("Abc"), Value("abc"), -1}, // case counts
        {Value(""), Value(0), -1},        // blank is not a number
        {Value("x"), Value(5), 1},
        {Value("12abc"), Value(12), 1},
        {Value(Decimal::invalid()), Value(""), 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Value::compare(c.a, c.b), c.expected) << c.a.toString().toStdString() << " vs "
                                                        << c.b.toString().toStdString();
        // Swapped arguments must give the opposite sign.
        EXPECT_EQ(Value::compare(c.b, c.a), -c.expected);
    }
}

TEST(Value, BlankOrZero)
{
    // Blank text and a zero of any number kind count. Text "0" does not, since text is judged as
    // text.
    for (const Value &v : {Value(), Value("   "), Value(0), Value(dec("0.00")), Value(0.0)})
        EXPECT_TRUE(v.isBlankOrZero()) << v.toString().toStdString();
    for (const Value &v : {Value(" a"), Value("0"), Value(1), Value(dec("0.01")), Value(-0.5)})
        EXPECT_FALSE(v.isBlankOrZero()) << v.toString().toStdString();
}
