/*
 * Tests the quick-filter text helpers as plain functions with no window: quoting a typed value,
 * taking a field type from its picture, writing one term for each filter kind and options, and
 * composing rows, OR groups and a loaded filter. Terms, groups or filters longer than their limits
 * are refused, not cut, and the limits are checked at the exact length and one character past it.
 */
#include "browsetools/quick_filter_terms.h"

#include <QString>

#include <gtest/gtest.h>

namespace gig::system {
namespace {

TEST(QuickFilterTermsTest, QuotingDoublesApostrophesAndCutsOnlyTrailingBlanks)
{
    // Apostrophes are doubled so the value stays inside the quoted literal, as the third case
    // shows with text meant to close it early.
    EXPECT_EQ(quoteFilterValue(QStringLiteral("O'Neil")), QStringLiteral("O''Neil"));
    // Only trailing blanks are cut; leading and inner spaces stay.
    EXPECT_EQ(quoteFilterValue(QStringLiteral("  Town  Hall   ")), QStringLiteral("  Town  Hall"));
    EXPECT_EQ(quoteFilterValue(QStringLiteral("x' OR '1'='1")), QStringLiteral("x'' OR ''1''=''1"));
}

TEST(QuickFilterTermsTest, FieldTypeComesFromThePicturesTypeLetter)
{
    // Both n and N give 3, and both the empty picture and @e give 4.
    const std::pair<const char *, int> cases[] = {
        {"@d17", 1}, {"@T3", 2}, {"@n$-10.2", 3}, {"@N6.2", 3}, {"@s40", 5}, {"@P###P", 5}, {"", 4}, {"@e12", 4},
    };
    for (const auto &[picture, type] : cases)
        EXPECT_EQ(quickFilterFieldType(QString::fromLatin1(picture)), type) << picture;
}

TEST(QuickFilterTermsTest, EachKindWritesItsTemplate)
{
    using K = QuickFilterKind;
    struct Case {
        K kind;
        const char *label;
        const char *picture;
        bool useSql;
        bool useUpper;
        const char *value;
        bool range;
        const char *low;
        const char *high;
        const char *term;
    };
    // With useSql, Equate and WildCard drop the UPPER and FORMAT wrappers. Date and time Instring
    // terms compare both sides formatted, and a User term with range set becomes INRANGE over low
    // and high.
    const Case cases[] = {
        {K::Equate, "gig:Venue", "@s40", false, false, "Town Hall  ", false, "", "", "gig:Venue = 'Town Hall'"},
        {K::Equate, "gig:Venue", "@s40", false, false, "O'Neil", false, "", "", "gig:Venue = 'O''Neil'"},
        {K::Equate, "gig:Venue", "@s40", false, true, "a", false, "", "", "UPPER(gig:Venue) = UPPER('a')"},
        {K::Equate, "gig:Venue", "@s40", true, true, "a", false, "", "", "gig:Venue = 'a'"},
        {K::Instring, "gig:Date", "@d17", false, false, "82000", false, "", "",
         "FORMAT('82000',@d17) = FORMAT(gig:Date,@d17)"},
        {K::Instring, "Cus:Time", "@T3", false, false, "5430001", false, "", "",
         "FORMAT('5430001',@T3) = FORMAT(Cus:Time,@T3)"}, // a time as shown, not its number's digits
        {K::Instring, "Son:Title", "@s40", false, false, "Moon", false, "", "", "INSTRING('Moon', Son:Title, 1, 1)"},
        {K::Instring, "Son:Title", "@s40", false, true, "Moon", false, "", "",
         "INSTRING(UPPER('Moon'), UPPER(Son:Title), 1, 1)"},
        {K::User, "gig:NetRevenue", "@n$-10.2", false, false, "", true, "-5", "20.50",
         "INRANGE(gig:NetRevenue,-5,20.50)"},
        {K::User, "gig:NetRevenue", "@n$-10.2", false, false, "1,2", false, "", "",
         "INSTRING('1,2', FORMAT(gig:NetRevenue,@n$-10.2), 1, 1)"},
        {K::User, "Son:Title", "@s40", true, false, "t", false, "", "", "INSTRING('t', Son:Title, 1, 1)"},
        {K::User, "Son:Title", "@s40", false, true, "t", false, "", "", "INSTRING(UPPER('t'), UPPER(Son:Title), 1, 1)"},
        {K::User, "Fix:BPM", "@N6.2", false, true, "1", false, "", "",
         "INSTRING(UPPER('1'), UPPER(FORMAT(Fix:BPM,@N6.2)), 1, 1)"},
        {K::WildCard, "gig:Venue", "@s40", false, false, "A*", false, "", "", "MATCH(FORMAT(gig:Venue,@s40),'A*', 1)"},
        {K::WildCard, "gig:Venue", "@s40", true, false, "A*", false, "", "", "MATCH(gig:Venue,'A*', 1)"},
        {K::WildCard, "gig:Venue", "@s40", false, true, "a*", false, "", "", "MATCH(UPPER(gig:Venue), UPPER('a*'), 1)"},
        {K::WildCard, "gig:Date", "@d17", false, true, "1/*", false, "", "",
         "MATCH(UPPER(FORMAT(gig:Date,@d17)),UPPER('1/*'), 1)"},
    };
    for (const Case &c : cases) {
        QuickFilterTermInput input;
        input.kind = c.kind;
        input.label = QString::fromLatin1(c.label);
        input.picture = QString::fromLatin1(c.picture);
        // The type is derived from the picture as a caller would, so each case also covers
        // quickFilterFieldType.
        input.fieldType = quickFilterFieldType(input.picture);
        input.useSql = c.useSql;
        input.useUpper = c.useUpper;
        input.value = QString::fromLatin1(c.value);
        input.range = c.range;
        input.low = QString::fromLatin1(c.low);
        input.high = QString::fromLatin1(c.high);
        EXPECT_EQ(quickFilterTerm(input), QString::fromLatin1(c.term)) << c.term;
    }
}

TEST(QuickFilterTermsTest, ComposesTermsGroupsAndALoadedFilter)
{
    const std::vector<QuickFilterTermRow> rows = {
        {QStringLiteral("A"), {}}, {QStringLiteral("D"), QStringLiteral("g")}, {QStringLiteral("B  "), {}},
        {QStringLiteral("E"), QStringLiteral("g")}, {QStringLiteral("C"), {}},
    };
    // Traced: ungrouped rows are ANDed in their order, with "B  " trimmed to B. Rows with a group
    // name are ORed inside parentheses at the end.
    EXPECT_EQ(composeQuickFilter(rows, {}, false).text, QStringLiteral("A AND B AND C AND (D OR E)"));
    EXPECT_EQ(composeQuickFilter({{QStringLiteral("D"), QStringLiteral("g")}}, {}, false).text, QStringLiteral("(D)"));
    const std::vector<QuickFilterTermRow> two = {{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}};
    // The loaded filter is trimmed and joined to the parenthesized rows by OR when the flag is
    // true, and by AND when it is false.
    EXPECT_EQ(composeQuickFilter(two, QStringLiteral("X "), true).text, QStringLiteral("(A AND B) OR (X)"));
    EXPECT_EQ(composeQuickFilter(two, QStringLiteral("X"), false).text, QStringLiteral("(A AND B) AND (X)"));
    // With no rows, the loaded filter stands alone, without parentheses.
    EXPECT_EQ(composeQuickFilter({}, QStringLiteral("X"), true).text, QStringLiteral("X"));
    EXPECT_EQ(composeQuickFilter({}, {}, false).text, QString());
}

TEST(QuickFilterTermsTest, RefusesWhatIsTooLongInsteadOfCuttingIt)
{
    const QString half(kMaxFilterGroup / 2, u'x');
    // Two half-length terms joined by " OR " exceed the group limit by four characters.
    const std::vector<QuickFilterTermRow> group = {{half, QStringLiteral("g")}, {half, QStringLiteral("g")}};
    EXPECT_EQ(composeQuickFilter(group, {}, false).fault, ComposedQuickFilter::Fault::GroupTooLong);
    const std::vector<QuickFilterTermRow> fits = {{QString(kMaxFilterText, u'x'), {}}};
    EXPECT_EQ(composeQuickFilter(fits, {}, false).fault, ComposedQuickFilter::Fault::None);
    // A term that exactly fills the filter limit fits on its own, but adding any loaded filter
    // makes the text too long, and the text then comes back empty.
    const ComposedQuickFilter over = composeQuickFilter(fits, QStringLiteral("y"), false);
    EXPECT_EQ(over.fault, ComposedQuickFilter::Fault::FilterTooLong);
    EXPECT_TRUE(over.text.isEmpty());
}

// Limits are inclusive: a term or a group of exactly its limit in characters is taken, one
// character more is refused.
TEST(QuickFilterTermsTest, ATermOrGroupOfItsLimitIsTakenAndOneMoreCharacterIsRefused)
{
    for (const int over : {0, 1}) {
        QuickFilterTermInput input;
        input.label = QStringLiteral("gig:Venue");
        input.picture = QStringLiteral("@s40");
        input.fieldType = 5;
        // gig:Venue = '...': 14 characters around the value.
        input.value = QString(kMaxFilterTerm - 14 + over, u'x');
        // An empty result is how an over-long term is refused.
        EXPECT_EQ(quickFilterTerm(input).size(), over ? 0 : kMaxFilterTerm) << over;

        // One term as long as the group may be, and two terms joined by " OR " to that length.
        const QString half((kMaxFilterGroup - 4) / 2, u'x');
        const std::vector<std::vector<QuickFilterTermRow>> groups = {
            {{QString(kMaxFilterGroup + over, u'x'), QStringLiteral("g")}},
            {{half, QStringLiteral("g")}, {half + QString(over, u'x'), QStringLiteral("g")}},
        };
        for (const std::vector<QuickFilterTermRow> &group : groups)
            EXPECT_EQ(composeQuickFilter(group, {}, false).fault,
                      over ? ComposedQuickFilter::Fault::GroupTooLong : ComposedQuickFilter::Fault::None)
                << over;
    }
}

} // namespace
} // namespace gig::system
