/*
 * Checks Decimal, a fixed-point number kept as a 64-bit mantissa and a scale of up to 18 places.
 * The tests cover parsing, rounding, arithmetic, division, comparison, fitting into a declared
 * field and conversion to and from doubles. An invalid Decimal marks failure: it comes from bad
 * text, overflow or a zero divisor. It stays invalid through later arithmetic and prints as an
 * empty string.
 */
#include "platform/core/decimal.h"

#include <gtest/gtest.h>

#include <limits>

using gig::platform::Decimal;

namespace {

// Parses test text and records a failure, without stopping the test, if the text is refused, so
// the case tables can use dec() for values meant to be good.
Decimal dec(const char *text)
{
    bool ok = false;
    const Decimal d = Decimal::fromString(QString::fromLatin1(text), &ok);
    EXPECT_TRUE(ok) << text;
    return d;
}

} // namespace

TEST(Decimal, ParsesPlainTextKeepingItsPlaces)
{
    const struct {
        const char *text;
        const char *shown;
    } cases[] = {
        {"123.45", "123.45"},
        {"-0.5", "-0.5"},
        {" +7. ", "7"},
        {".5", "0.5"},
        {"0001.10", "1.10"},
        {"-0", "0"},
        {"9223372036854775807", "9223372036854775807"},
        // Places beyond 18 are rounded half away from zero.
        {"0.1234567890123456785", "0.123456789012345679"},
        {"-0.1234567890123456785", "-0.123456789012345679"},
        // Places beyond the mantissa are given up, rounded.
        {"9999999999.999999995", "10000000000.00000000"},
    };
    // For 9999999999.999999995, keeping 9 places would round to a mantissa of 10^19, past the
    // 64-bit limit, so only 8 are kept: mantissa 10^18, shown as 10000000000.00000000. Leading
    // zeros and a bare trailing point go, but trailing zeros stay.
    for (const auto &c : cases)
        EXPECT_EQ(dec(c.text).toString(), QString::fromLatin1(c.shown)) << c.text;
}

TEST(Decimal, RejectsTextThatIsNotAPlainNumber)
{
    // Only optional spaces, one sign, digits and one point are read. An integer part past qint64
    // is refused too: 9223372036854775808 is its maximum plus one.
    for (const char *text : {"", " ", "-", ".", "1.2.3", "12a", "1e5", "$5", "1,000", "- 5",
                             "99999999999999999999", "9223372036854775808"}) {
        bool ok = true;
        EXPECT_FALSE(Decimal::fromString(QString::fromLatin1(text), &ok).isValid()) << text;
        EXPECT_FALSE(ok) << text;
    }
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    const struct {
        const char *value;
        int places;
        const char *expected;
    } cases[] = {
        {"1.005", 2, "1.01"},   {"-1.005", 2, "-1.01"}, {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},      {"2.4999", 0, "2"},     {"-2.4999", 0, "-2"},
        {"-0.004", 2, "0.00"},  {"1.5", 3, "1.500"},    {"1250", -2, "1300"},
        {"-1249.9", -2, "-1200"}, {"0.0005", 3, "0.001"},
    };
    // A negative places count rounds left of the point: 1250 to -2 places is 12.5 hundreds,
    // rounded away to 13, giving 1300. A result that rounds to zero shows no sign, and asking for
    // more places than the value has pads with zeros.
    for (const auto &c : cases)
        EXPECT_EQ(dec(c.value).rounded(c.places).toString(), QString::fromLatin1(c.expected))
            << c.value << " to " << c.places;
}

TEST(Decimal, ArithmeticIsExactAcrossScales)
{
    // Sums align both scales first. A product's scale is the sum of both scales, so 12.34 × 0.175
    // keeps five places.
    EXPECT_EQ((dec("1.5") + dec("2.25")).toString(), "3.75");
    EXPECT_EQ((dec("1.5") - dec("2.25")).toString(), "-0.75");
    EXPECT_EQ((dec("0.1") + dec("0.2")), dec("0.3"));
    EXPECT_EQ((dec("12.34") * dec("0.175")).toString(), "2.15950");
    EXPECT_EQ((dec("-3") * dec("0.05")).toString(), "-0.15");
    // The exact product needs 20 digits: one place is given up, rounded.
    EXPECT_EQ((dec("123456789.123456789") * dec("10.5")).toString(), "1296296285.796296285");
    // Negation and abs keep the scale, and truncated cuts toward zero, so -2.7 gives -2 rather
    // than -3.
    EXPECT_EQ((-dec("4.20")).toString(), "-4.20");
    EXPECT_EQ(dec("-4.2").abs().toString(), "4.2");
    EXPECT_EQ(dec("-2.7").truncated().toString(), "-2");
    EXPECT_EQ(dec("-2.7").toInteger(), -2);
}

TEST(Decimal, OverflowIsReportedAndSticky)
{
    const Decimal max = Decimal::fromInteger(std::numeric_limits<qint64>::max());
    // max.rounded(1) needs ten times the largest mantissa, and fromScaled with scale 19 is one
    // past the place limit; both overflow.
    const Decimal cases[] = {
        max + Decimal::fromInteger(1),
        -max - Decimal::fromInteger(2),
        dec("9000000000") * dec("9000000000"),
        max.rounded(1),
        Decimal::fromScaled(1, 19),
    };
    // An invalid operand poisons any result, even against a plain Decimal(), and prints as an
    // empty string.
    for (const Decimal &d : cases) {
        EXPECT_FALSE(d.isValid());
        EXPECT_FALSE((d + Decimal::fromInteger(1)).isValid());
        EXPECT_FALSE((d * Decimal()).isValid());
        EXPECT_EQ(d.toString(), "");
    }
}

TEST(Decimal, DividesToStatedPlaces)
{
    const struct {
        const char *dividend;
        const char *divisor;
        int places;
        const char *expected; // "" when there is no result
    } cases[] = {
        {"10", "3", 2, "3.33"},
        {"2", "3", 2, "0.67"},
        {"-2", "3", 2, "-0.67"},
        {"2", "-3", 2, "-0.67"},
        {"1", "8", 2, "0.13"},
        {"-1", "8", 2, "-0.13"},
        {"1.5", "0.25", 0, "6"},
        {"100", "0.001", 0, "100000"},
        {"0.125", "10", 2, "0.01"},
        {"1", "3", 18, "0.333333333333333333"},
        // 16.67 to 18 places does not fit 64 bits: as many places as fit, rounded once.
        {"50", "3", 18, "16.66666666666666667"},
        {"1", "0", 2, ""},
        {"0", "0.00", 2, ""},
        {"9000000000000000000", "0.5", 0, ""},
    };
    // Division rounds once to the asked places, half away from zero, so 1/8 = 0.125 gives 0.13 and
    // 0.0125 gives 0.01. A zero divisor at any scale, or a quotient past 64 bits such as 9·10^18 /
    // 0.5, gives no result.
    for (const auto &c : cases) {
        const Decimal q = dec(c.dividend).divided(dec(c.divisor), c.places);
        EXPECT_EQ(q.toString(), QString::fromLatin1(c.expected)) << c.dividend << "/" << c.divisor;
        // *c.expected is non-zero for every non-empty expectation, so validity must match whether
        // a result was printed.
        EXPECT_EQ(q.isValid(), *c.expected != 0) << c.dividend << "/" << c.divisor;
    }
}

TEST(Decimal, RemainderTakesTheSignOfTheDividend)
{
    // As with C++ %, the result carries the dividend's sign and ignores the divisor's; a zero
    // divisor gives an invalid result.
    EXPECT_EQ((dec("7") % dec("2")).toString(), "1");
    EXPECT_EQ((dec("-7") % dec("2")).toString(), "-1");
    EXPECT_EQ((dec("7") % dec("-2")).toString(), "1");
    EXPECT_EQ((dec("7.5") % dec("2")).toString(), "1.5");
    EXPECT_FALSE((dec("7") % dec("0.0")).isValid());
}

TEST(Decimal, ComparesByValueAcrossScales)
{
    // Equality ignores scale and the sign of zero. An invalid value is unordered against
    // everything, itself included, so even bad == bad is false.
    EXPECT_EQ(dec("1.5"), dec("1.50"));
    EXPECT_EQ(dec("0"), dec("-0.000"));
    EXPECT_LT(dec("1.5"), dec("1.51"));
    EXPECT_LT(dec("-1"), dec("0.5"));
    EXPECT_GT(dec("100"), dec("99.9999999999999999"));
    EXPECT_LT(dec("-9223372036854775807"), dec("0.000000000000000001"));
    const Decimal bad = Decimal::invalid();
    EXPECT_FALSE(bad == bad);
    EXPECT_FALSE(bad == Decimal());
    EXPECT_EQ(bad <=> Decimal(), std::partial_ordering::unordered);
}

TEST(Decimal, FitsIntoADeclaredFieldOrSaysItDoesNot)
{
    const struct {
        const char *value;
        int digits;
        int places;
        const char *expected; // "" when it does not fit
    } cases[] = {
        {"12345.678", 7, 2, "12345.68"},
        {"-0.0005", 7, 3, "-0.001"},
        {"3", 7, 3, "3.000"},
        {"123456.78", 7, 2, ""},
        {"99999.995", 7, 2, ""}, // rounds up to 100000.00: eight digits
        {"-99999.994", 7, 2, "-99999.99"},
        {"999", 3, 0, "999"},
        {"-999.5", 3, 0, ""},
    };
    for (const auto &c : cases) {
        // fitted rounds to the field's places first, then counts every digit against the total.
        // 99999.995 becomes 100000.00, eight digits against seven. -999.5 becomes -1000, four
        // digits against three. Both are refused.
        const Decimal f = dec(c.value).fitted(c.digits, c.places);
        EXPECT_EQ(f.toString(), QString::fromLatin1(c.expected)) << c.value;
        if (f.isValid()) {
            EXPECT_EQ(f.scale(), c.places);
        }
    }
    // Stored form of a DECIMAL(13,2): the mantissa at scale 2, read back unchanged.
    const Decimal stored = dec("1234.5").fitted(13, 2);
    // A fitted value takes the field's scale, so 1234.5 in a DECIMAL(13,2) has mantissa 123450.
    EXPECT_EQ(stored.mantissa(), 123450);
    EXPECT_EQ(Decimal::fromScaled(stored.mantissa(), 2), dec("1234.5"));
}

TEST(Decimal, ConvertsFromDoublesByTheirDecimalText)
{
    const struct {
        double value;
        const char *expected;
    } cases[] = {
        {0.1, "0.1"}, {1234.5, "1234.5"}, {-2.675, "-2.675"}, {3.0, "3"},
        {1e-5, "0.00001"}, {123456789012345.0, "123456789012345"}, {0.1 + 0.2, "0.3"}, {-1e-300, "0"},
    };
    // A double converts by its decimal text, not its exact binary value, so 0.1 stays 0.1 and the
    // test expects 0.1 + 0.2 to read 0.3. A tiny negative becomes 0 with no sign, and 1e20 or NaN
    // give no Decimal.
    for (const auto &c : cases)
        EXPECT_EQ(Decimal::fromDouble(c.value).toString(), QString::fromLatin1(c.expected));
    EXPECT_FALSE(Decimal::fromDouble(1e20).isValid());
    EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()).isValid());
    // -1234.25 is an exact binary fraction, so the value read back is the same double.
    EXPECT_DOUBLE_EQ(dec("-1234.25").toDouble(), -1234.25);
}
