/*
 * Checks readTyped, which reads a cell's text as typed and sorts it into a kind (blank, number,
 * date, time, formula or text), together with a look, a count of decimal places and either the
 * value or the kept text. The tests cover numbers with their value and look, dates and times with
 * their values, and inputs that must stay text, become a formula or count as blank.
 */
#include "platform/office/typed_text.h"

#include <gtest/gtest.h>

using gig::platform::readTyped;
using gig::platform::TypedText;
using Kind = TypedText::Kind;
using Look = TypedText::Look;

// places counts the digits after the point; grouping, a currency sign with the minus before it,
// and a percent sign each pick a look, and a percent divides by 100, so 12% reads as 0.12.
TEST(TypedText, NumbersKeepTheirValueAndLook)
{
    const struct {
        const char16_t *text;
        double value;
        Look look;
        int places;
    } cases[] = {
        {u"-42", -42, Look::General, 0},         {u"12.5", 12.5, Look::General, 1},
        {u"225", 225, Look::General, 0},         {u"-1.5", -1.5, Look::General, 1},
        {u".5", 0.5, Look::General, 1},
        {u"0", 0, Look::General, 0},             {u"1,250.00", 1250, Look::Grouped, 2},
        {u"1,234,567", 1234567, Look::Grouped, 0}, {u"$1,234.50", 1234.5, Look::Currency, 2},
        {u"-$1,234.50", -1234.5, Look::Currency, 2}, {u"12%", 0.12, Look::Percent, 0},
    };
    for (const auto &c : cases) {
        const TypedText typed = readTyped(c.text);
        const std::string label = QString::fromUtf16(c.text).toStdString();
        ASSERT_EQ(typed.kind, Kind::Number) << label;
        EXPECT_DOUBLE_EQ(typed.number, c.value) << label;
        EXPECT_EQ(typed.look, c.look) << label;
        EXPECT_EQ(typed.places, c.places) << label;
    }
    // The nearest double, exactly as the compiler reads the same digits.
    const std::pair<const char16_t *, double> exact[] = {
        {u"0.1", 0.1},           {u"2.675", 2.675},       {u"123456789012.345", 123456789012.345},
        {u"999999999999999", 999999999999999.0}, {u"3.14159265358979", 3.14159265358979},
        {u"0.000000000000000000001", 0.000000000000000000001},
        {u"0.0000000000000000000000007", 0.0000000000000000000000007},
    };
    // Exact equality: the digits must read as the same double a literal gives, for tiny, long and
    // fifteen-digit values alike.
    for (const auto &[text, value] : exact)
        EXPECT_EQ(readTyped(text).number, value) << QString::fromUtf16(text).toStdString();
}

// Numeric dates are month first or ISO year first, a two-digit year 05 reads as 2005, and month
// names may be abbreviated and in lower case.
TEST(TypedText, DatesAndTimesBecomeValues)
{
    const struct {
        const char16_t *text;
        QDate date;
        Look look;
    } dates[] = {
        {u"12/25/2020", QDate(2020, 12, 25), Look::ShortDate},
        {u"2026-12-14", QDate(2026, 12, 14), Look::ShortDate},
        {u"1/2/05", QDate(2005, 1, 2), Look::ShortDate},
        {u"December 14, 2026", QDate(2026, 12, 14), Look::LongDate},
        {u"dec 14, 2026", QDate(2026, 12, 14), Look::LongDate},
    };
    for (const auto &c : dates) {
        const TypedText typed = readTyped(c.text);
        const std::string label = QString::fromUtf16(c.text).toStdString();
        ASSERT_EQ(typed.kind, Kind::Date) << label;
        EXPECT_EQ(typed.date, c.date) << label;
        EXPECT_EQ(typed.look, c.look) << label;
    }
    const TypedText afternoon = readTyped(u"3:05PM");
    ASSERT_EQ(afternoon.kind, Kind::Time);
    // 3:05PM is 15 × 3600 + 5 × 60 = 54300 seconds after midnight.
    EXPECT_EQ(afternoon.secondOfDay, 15 * 3600 + 5 * 60);
    EXPECT_EQ(afternoon.look, Look::Clock12);
    // 12 am is midnight, so 12:30 am is 1800 seconds.
    EXPECT_EQ(readTyped(u"12:30 am").secondOfDay, 30 * 60);
    EXPECT_EQ(readTyped(u"15:05").look, Look::Clock24);
}

// A leading apostrophe forces text and is dropped from the kept text; a leading equals sign makes
// a formula kept without that sign, unless nothing follows it.
TEST(TypedText, TextFormulasAndWhatMustNotBecomeANumber)
{
    const struct {
        const char16_t *text;
        Kind kind;
        const char16_t *kept;
    } cases[] = {
        {u"'=SUM(A1)", Kind::Text, u"=SUM(A1)"},
        {u"'-42", Kind::Text, u"-42"},
        {u"=SUM(A1)", Kind::Formula, u"SUM(A1)"},
        {u"555-1234", Kind::Text, u"555-1234"},
        {u"01234", Kind::Text, u"01234"},                        // a zip code keeps its zero
        {u"1234567890123456", Kind::Text, u"1234567890123456"},  // more digits than a sheet keeps
        {u"1,2", Kind::Text, u"1,2"},
        {u"2/30/2020", Kind::Text, u"2/30/2020"},
        {u"1/1/1850", Kind::Text, u"1/1/1850"},
        {u"13:75", Kind::Text, u"13:75"},
        {u"Mayday 1, 2020", Kind::Text, u"Mayday 1, 2020"},
        {u"Blue Moon", Kind::Text, u"Blue Moon"},
        // Whitespace at either end is part of the text, as it is stored.
        {u"    225", Kind::Text, u"    225"},
        {u"225 ", Kind::Text, u"225 "},
        {u"\t225", Kind::Text, u"\t225"},
        {u"-1.5\n", Kind::Text, u"-1.5\n"},
        {u" 12/25/2020", Kind::Text, u" 12/25/2020"},
        {u"15:05 ", Kind::Text, u"15:05 "},
        {u"\u00A0December 14, 2026", Kind::Text, u"\u00A0December 14, 2026"},
        {u"=", Kind::Text, u"="},
        {u"", Kind::Blank, u""},
        {u"   ", Kind::Blank, u""},
    };
    // Impossible dates and times, a misplaced comma, a year as early as 1850 and unknown month
    // words stay text exactly as typed; empty or all-blank input is Blank with empty text.
    for (const auto &c : cases) {
        const TypedText typed = readTyped(c.text);
        const std::string label = QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(typed.kind, c.kind) << label;
        EXPECT_EQ(typed.text, QStringView(c.kept)) << label;
    }
}
