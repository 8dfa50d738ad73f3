/*
 * Checks Picture, which parses a display picture such as @n$10.2 into a kind, width, places and
 * flags. It formats Values by that picture and deformats typed text back into Values. Number
 * pictures give Decimals and date and time pictures give serial Integers. Any other picture,
 * including an empty, unknown or malformed one, is Plain and passes text through. The last test
 * ties both directions together: whatever format shows must deformat to the same value.
 */
#include "platform/core/picture.h"

#include "platform/core/date.h"

#include <gtest/gtest.h>

using namespace gig::platform;

namespace {

// Builds a Decimal Value from text, with no check that parsing worked.
Value dec(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

// The day after the Sunday checked in the date tests, used by many cases below.
const qint64 Dec14 = dateSerial(2026, 12, 14);

} // namespace

TEST(Picture, FormatsValues)
{
    const struct {
        const char *picture;
        // Values of any kind are coerced to the picture: text "12.345" under a number picture
        // formats as $12.35, and "abc" as $0.00.
        Value value;
        const char *expected;
    } cases[] = {
        {"@n$10.2", dec("1234.5"), "$1,234.50"},
        {"@n$-10.2", dec("-1234.5"), "-$1,234.50"},
        {"@n$10.2", dec("-1234.5"), "-$1,234.50"},
        {"@N$10.2", dec("0"), "$0.00"},
        {"@n$10.2", Value("12.345"), "$12.35"},
        {"@n$10.2", Value("abc"), "$0.00"},
        {"@n-10.2", dec("-0.004"), "0.00"}, // rounds to zero: no sign
        {"@n10.2", dec("1234.567"), "1,234.57"},
        {"@n10.2", dec("1234567.891"), "##########"},
        {"@n10.2", Value(2.675), "2.68"},
        {"@n10.2", dec("0"), "0.00"},
        {"@n10.2b", dec("0"), ""},
        {"@n10.2b", dec("0.004"), ""},
        {"@n10.2b", dec("0.005"), "0.01"},
        {"@N12", dec("123456.78"), "123,457"},
        {"@n-14", Value(-9876543), "-9,876,543"},
        {"@n-14", Value(21), "21"},
        {"@n-10.3", dec("120.5"), "120.500"},
        {"@n-3.0", Value(-5), "-5"},
        {"@n4.0", Value(12), "12"},
        {"@n3", Value(999), "999"},
        {"@n3", Value(1000), "###"},
        {"@n6", Value(2525), "2,525"},
        {"@N6.2", dec("120.5"), "120.50"},
        {"@n", Value(-1234567), "-1,234,567"},
        {"@n-14", Value(Decimal::invalid()), "##############"},
        {"@s5", Value("abcdefg"), "abcde"},
        {"@S255", Value("Town Hall"), "Town Hall"},
        {"@s", Value("the whole text"), "the whole text"},
        {"@s3", Value(12345), "123"},
        {"@d17", Value(Dec14), "12/14/2026"},
        {"@d17", Value(dateSerial(2026, 1, 5)), "1/5/2026"},
        {"@D17", Value(QString::number(Dec14)), "12/14/2026"},
        {"@D4", Value(Dec14), "December 14, 2026"},
        {"@d17", Value(0), ""},
        {"@D17b", Value(0), ""},
        {"@d17", Value(LastDateSerial + 1), ""},
        {"@T1", Value(clockValue(15, 5)), "15:05"},
        {"@T1", Value(clockValue(9, 5, 59, 99)), "09:05"},
        {"@T3", Value(clockValue(15, 5)), "3:05PM"},
        {"@T3", Value(clockValue(0, 0)), "12:00AM"},
        {"@T3", Value(clockValue(12, 30)), "12:30PM"},
        {"@T1", Value(0), ""},
        {"@T1b", Value(0), ""},
        {"", Value(dec("1.50")), "1.5"},
        {"@x9", Value("as is"), "as is"},
        {"@n10.2zz", Value(5), "5"},
        {"n6.0", Value(5), "5"},
    };
    // A number too wide for its picture fills the width with #, as 1,234,567.89 needs 12
    // characters in 10. A trailing b blanks a value that rounds to zero, so 0.004 blanks but 0.005
    // shows 0.01. A zero or out-of-range date or time shows nothing even without b. @s cuts text
    // to its width, and @T drops seconds without rounding, so 9:05:59.99 shows 09:05.
    for (const auto &c : cases) {
        const Picture picture(QString::fromLatin1(c.picture));
        EXPECT_EQ(picture.format(c.value), QString::fromLatin1(c.expected))
            << c.picture << " of " << c.value.toString().toStdString();
    }
}

TEST(Picture, ParsesItsParts)
{
    // Trailing spaces are trimmed from the kept text; width and places come from the digits either
    // side of the point.
    const Picture money(u"@n$-10.2  ");
    EXPECT_EQ(money.kind(), Picture::Kind::Number);
    EXPECT_EQ(money.text(), "@n$-10.2");
    EXPECT_EQ(money.width(), 10);
    EXPECT_EQ(money.places(), 2);
    EXPECT_TRUE(money.hasCurrency());
    EXPECT_FALSE(money.blankWhenZero());
    EXPECT_TRUE(Picture(u"@D17b").blankWhenZero());
    EXPECT_TRUE(Picture(u"@D4").isLongDate());
    EXPECT_TRUE(Picture(u"@t3").isTwelveHour());
    EXPECT_EQ(Picture(u"@S255").width(), 255);
    EXPECT_EQ(Picture(u"@s40b").kind(), Picture::Kind::Plain);
    // Unrecognised trailing letters make a number picture Plain, which is why the format test
    // shows 5 passed through as "5".
    EXPECT_EQ(Picture(u"@n$10.2zz").kind(), Picture::Kind::Plain);
    EXPECT_EQ(Picture().kind(), Picture::Kind::Plain);
}

TEST(Picture, DeformatsWhatUsersType)
{
    const struct {
        const char *picture;
        const char *typed;
        Value expected;
    } cases[] = {
        {"@n$10.2", "$1,234.50", dec("1234.5")},
        {"@n$10.2", "1234.5", dec("1234.5")},
        {"@n$10.2", " 1 234.5 ", dec("1234.5")},
        {"@n-14", "-12", Value(-12)},
        {"@n$-10.2", "-$1,234.50", dec("-1234.5")},
        {"@n$-10.2", "$-1,234.50", dec("-1234.5")},
        {"@n10.2", "12.345", dec("12.35")},
        {"@n-10.0", "12.5", Value(13)},
        {"@n10.2", "abc", Value(0)},
        {"@n10.2", "", Value(0)},
        {"@n10.2", "1-2", Value(0)},
        {"@n10.2", "$", Value(0)},
        {"@d17", "12/14/2026", Value(Dec14)},
        {"@d17", " 2026-12-14 ", Value(Dec14)},
        {"@d17", "12-14-2026", Value(Dec14)},
        {"@d17", "12.14.2026", Value(Dec14)},
        {"@d17", "12/14/26", Value(Dec14)},
        {"@d17", "1/1/70", Value(dateSerial(1970, 1, 1))},
        {"@d17", "12/31/49", Value(dateSerial(2049, 12, 31))}, // the last two-digit year of this century
        {"@d17", "1/1/50", Value(dateSerial(1950, 1, 1))},     // the first of the last
        {"@D4", "December 14, 2026", Value(Dec14)},
        {"@D4", "dec 14 2026", Value(Dec14)},
        {"@d17", "2/30/2026", Value(0)},
        {"@d17", "", Value(0)},
        {"@d17", "hello", Value(0)},
        {"@d17", "Decem 14, 2026", Value(0)},
        {"@d17", "12/14", Value(0)},
        {"@d17", "1/2/3/4", Value(0)},
        {"@d17", "12//2026", Value(0)},
        {"@d17", "12/14/1800", Value(0)},
        {"@d17", "12/14/99999", Value(0)},
        {"@T3", "3:05pm", Value(clockValue(15, 5))},
        {"@T3", "3:05 PM", Value(clockValue(15, 5))},
        {"@T3", "3pm", Value(clockValue(15, 0))},
        {"@T3", "12:00am", Value(1)},
        {"@T3", "12:15PM", Value(clockValue(12, 15))},
        {"@T1", "15:05", Value(clockValue(15, 5))},
        {"@T1", "15:05:30", Value(clockValue(15, 5, 30))},
        {"@T1", "25:00", Value(0)},
        {"@T3", "13:00pm", Value(0)},
        {"@T3", "0:30am", Value(0)},
        {"@T1", "15", Value(0)},
        {"@T1", "", Value(0)},
        {"@T1", "pm", Value(0)},
        {"@T1", "1:2:3:4", Value(0)},
        {"@T1", "abc", Value(0)},
        {"@s5", "abcdefg", Value("abcde")},
        {"", "  as typed ", Value("  as typed ")},
    };
    // Number text loses currency signs, grouping commas and spaces, then rounds to the picture's
    // places: 12.345 gives 12.35, and 12.5 at 0 places gives 13. Unreadable text gives 0. Dates
    // take /, - or . as separators, a year-first form, or a full or three-letter month name.
    // Two-digit years 00 to 49 land in the 2000s and 50 to 99 in the 1900s. Years outside the
    // serial range give 0. Times need a colon unless am or pm follows, and 12:00am is midnight,
    // clock value 1.
    for (const auto &c : cases) {
        const Picture picture(QString::fromLatin1(c.picture));
        const Value got = picture.deformat(QString::fromLatin1(c.typed));
        const Value::Kind kind = picture.kind() == Picture::Kind::Number ? Value::Kind::Decimal
                                 : picture.kind() == Picture::Kind::Date || picture.kind() == Picture::Kind::Time
                                     ? Value::Kind::Integer
                                     : Value::Kind::String;
        EXPECT_EQ(got.kind(), kind) << c.picture;
        EXPECT_EQ(Value::compare(got, c.expected), 0)
            << c.picture << " <- '" << c.typed << "' gave " << got.toString().toStdString();
    }
    // A number comes back with the picture's places.
    EXPECT_EQ(Picture(u"@n$10.2").deformat(u"5").toDecimal().toString(), "5.00");
    EXPECT_EQ(Picture(u"@n$10.2").deformat(u"x").toDecimal().toString(), "0.00");
    // A number too long for the places is given as read, one too long to read as no number:
    // never as 0, which a field would take.
    EXPECT_EQ(Picture(u"@n$10.2").deformat(u"$999,999,999,999,999,999").toDecimal(),
              Decimal::fromInteger(999999999999999999));
    // Eighteen nines fit a qint64 only at scale 0, since two places would need 20 digits; 23 nines
    // cannot be read at all.
    EXPECT_FALSE(Picture(u"@n10.2").deformat(u"99999999999999999999999").toDecimal().isValid());
    // Twenty nines exceed qint64 even with no places, so the result is no number rather than 0.
    EXPECT_FALSE(Picture(u"@n-10.3").deformat(QString(20, u'9')).toDecimal().isValid());
}

TEST(Picture, FormattedTextDeformatsToTheSameValue)
{
    const struct {
        const char *picture;
        Value value;
    } cases[] = {
        {"@n$-10.2", dec("-1234.56")}, {"@N12", Value(987654)},       {"@n-10.3", dec("0.125")},
        {"@d17", Value(Dec14)},        {"@D4", Value(FirstDateSerial)}, {"@T1", Value(clockValue(7, 45))},
        {"@T3", Value(clockValue(23, 59))}, {"@T3", Value(clockValue(0, 1))},
    };
    // The round trips cover a negative currency amount, grouping, the earliest date in long form
    // and both ends of a 12-hour day. In particular 0:01 shows as 12:01AM and must read back as
    // the minute after midnight.
    for (const auto &c : cases) {
        const Picture picture(QString::fromLatin1(c.picture));
        const QString shown = picture.format(c.value);
        EXPECT_EQ(Value::compare(picture.deformat(shown), c.value), 0) << c.picture << " " << shown.toStdString();
    }
}
