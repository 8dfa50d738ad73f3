/*
 * Checks ListFormat::parse, which turns a column-format string into columns and groups, together
 * with toString, which writes it back. The tests compare parsed fields against expected values and
 * follow how field numbers advance when a column asks for extra fields. They also check that group
 * markers assign group numbers and a header, and that writing and rereading is stable. Finally
 * they show that parsing stops at the first column it cannot read while keeping those before it.
 */
#include "platform/ui/list_format.h"

#include <gtest/gtest.h>

namespace gig::platform {
namespace {

// A fourteen-column format held in one string; the compiler joins the adjacent literals, so the
// line breaks carry no meaning of their own.
const QString kEngagements = QStringLiteral(
    "49R(2)|M~Date~C(0)@d17@80L(2)|M~Venue~@s40@43D(12)|M~Revenue~C(0)@n$10.2@43L(2)|M~Status~@s20@"
    "48D(12)|M~Net Revenue~D(12)@n$-10.2@54R(2)|M~Begin Mileage~C(0)@N12@"
    "54R(2)|M~Ending Mileage~C(0)@N12@52D(12)|M~Miles Driven~C(0)@n-10.2@"
    "43D(12)|M~Rent~C(0)@n$10.2@43D(12)|M~Misc~C(0)@n$10.2@44D(12)|M~Mileage~D(12)@n$10.2@"
    "44D(12)|M~Lodging~D(12)@n$10.2@50D(12)|M~Commission~D(12)@n-10.2@44D(12)|M~Meals~D(12)@n$10.2@");

TEST(ListFormat, ReadsEveryColumnOfTheEngagementList)
{
    const ListFormat format = ListFormat::parse(kEngagements);
    ASSERT_EQ(format.columns.size(), 14u);
    EXPECT_EQ(format.fieldCount(), 14);

    struct Expect {
        int column;
        int width;
        Justify justify;
        int indent;
        const char *header;
        Justify headerJustify;
        int headerIndent;
        const char *picture;
    };
    // Only six of the fourteen columns are checked field by field; the size checks above cover the
    // others.
    const Expect cases[] = {
        {0, 49, Justify::Right, 2, "Date", Justify::Centre, 0, "@d17"},
        {1, 80, Justify::Left, 2, "Venue", Justify::Left, 2, "@s40"}, // header takes the data's
        {2, 43, Justify::Decimal, 12, "Revenue", Justify::Centre, 0, "@n$10.2"},
        {4, 48, Justify::Decimal, 12, "Net Revenue", Justify::Decimal, 12, "@n$-10.2"},
        {5, 54, Justify::Right, 2, "Begin Mileage", Justify::Centre, 0, "@N12"},
        {13, 44, Justify::Decimal, 12, "Meals", Justify::Decimal, 12, "@n$10.2"},
    };
    for (const Expect &e : cases) {
        const ListColumn &c = format.columns[std::size_t(e.column)];
        EXPECT_EQ(c.width, e.width) << e.column;
        EXPECT_EQ(c.justify, e.justify) << e.column;
        EXPECT_EQ(c.indent, e.indent) << e.column;
        EXPECT_EQ(c.header, QString::fromLatin1(e.header)) << e.column;
        EXPECT_EQ(c.headerJustify, e.headerJustify) << e.column;
        EXPECT_EQ(c.headerIndent, e.headerIndent) << e.column;
        EXPECT_EQ(c.picture, QString::fromLatin1(e.picture)) << e.column;
        // No column in this format adds extra fields, so each field number is its index plus one:
        // column 13 has field 14.
        EXPECT_EQ(c.fieldNo, e.column + 1) << e.column;
        EXPECT_TRUE(c.rightBorder && c.resizable) << e.column;
        EXPECT_FALSE(c.coloured) << e.column;
        EXPECT_EQ(c.group, 0) << e.column;
    }
}

TEST(ListFormat, ColouredAndExtraFieldsShiftTheFieldNumbers)
{
    const ListFormat format = ListFormat::parse(
        u"80L(2)|M*~Title~@s40@20C(2)|M*Y~Key~L(0)@s5@30L(2)IT~Tree~@s3@10L~Fixed~@s2@#20#12R(1)Z(3)_~Next~@n3@");
    ASSERT_EQ(format.columns.size(), 5u);
    EXPECT_EQ(format.columns[0].fieldNo, 1);  // then four colours: 2..5
    EXPECT_EQ(format.columns[1].fieldNo, 6);  // four colours and a style: 7..11
    EXPECT_TRUE(format.columns[1].cellStyle);
    EXPECT_EQ(format.columns[2].fieldNo, 12); // icon 13, tree 14
    EXPECT_TRUE(format.columns[2].icon && format.columns[2].tree);
    EXPECT_EQ(format.columns[3].fieldNo, 20); // numbered by hand
    EXPECT_EQ(format.columns[4].fieldNo, 21);
    EXPECT_EQ(format.columns[4].columnStyle, 3);
    EXPECT_TRUE(format.columns[4].underline);
    // fieldCount is 21, the field number of the last column, not the count of five columns: the
    // extra fields and the hand-set number 20 leave fields 15 to 19 unused but still inside the
    // range.
    EXPECT_EQ(format.fieldCount(), 21);
}

TEST(ListFormat, GroupsCarryTheirHeaderAndLines)
{
    const ListFormat format = ListFormat::parse(
        u"40L(2)~Id~@n5@[50L(2)/~First~@s20@60L(2)~Second~@s20@]|M~Names~C(0)30R(2)~After~@n3@");
    ASSERT_EQ(format.columns.size(), 4u);
    ASSERT_EQ(format.groups.size(), 1u);
    // Group 0 marks a column outside any group, and the bracketed pair is group 1. The group's
    // header comes from the text after its closing bracket.
    EXPECT_EQ(format.columns[0].group, 0);
    EXPECT_EQ(format.columns[1].group, 1);
    EXPECT_TRUE(format.columns[1].lastOnLine);
    EXPECT_EQ(format.columns[2].group, 1);
    EXPECT_EQ(format.columns[3].group, 0);
    EXPECT_EQ(format.groups[0].header, QStringLiteral("Names"));
    EXPECT_EQ(format.groups[0].headerJustify, Justify::Centre);
    EXPECT_TRUE(format.groups[0].rightBorder && format.groups[0].resizable);
    // The group itself takes no field number: the four columns use fields 1 to 4.
    EXPECT_EQ(format.columns[3].fieldNo, 4);
}

TEST(ListFormat, WritesBackWhatItReads)
{
    const QString texts[] = {
        kEngagements,
        QStringLiteral("80L(2)|M*~Title~@s40@20C(2)|M*Y~Key~L(0)@s5@10L~Fixed~@s2@#20#"),
        QStringLiteral("40L(2)~Id~@n5@[50L(2)/~First~@s20@60L(2)~Second~@s20@]|M~Names~C(0)"),
    };
    for (const QString &text : texts) {
        const ListFormat format = ListFormat::parse(text);
        const ListFormat again = ListFormat::parse(format.toString());
        // The reread text is compared with the first written text, not with the input, so the
        // writer may reorder or restate what it was given. The test only requires that a second
        // round changes nothing.
        EXPECT_EQ(again.toString(), format.toString());
        ASSERT_EQ(again.columns.size(), format.columns.size());
        for (std::size_t i = 0; i < format.columns.size(); ++i) {
            EXPECT_EQ(again.columns[i].fieldNo, format.columns[i].fieldNo);
            EXPECT_EQ(again.columns[i].group, format.columns[i].group);
            EXPECT_EQ(again.columns[i].header, format.columns[i].header);
        }
    }
}

TEST(ListFormat, StopsAtWhatItCannotRead)
{
    const struct {
        const char16_t *text;
        std::size_t columns;
    } cases[] = {
        {u"", 0},
        {u"L(2)~No width~@s4@", 0},
        {u"40L(2)~Kept~@s4@40Q~Bad~", 1},   // unknown justification
        {u"40L(2)~Kept~@s4@40L(2~Bad~", 1}, // unclosed indent
        {u"40L(2)~Unclosed header", 0},
        {u"40L(2)~Kept~@s4@40L(2)~Bad~@s4", 1}, // unclosed picture
    };
    // Parsing reports no error. It returns the columns read before the first bad one, so an empty
    // text or a first column without a width gives none.
    for (const auto &c : cases)
        EXPECT_EQ(ListFormat::parse(c.text).columns.size(), c.columns) << QString::fromUtf16(c.text).toStdString();
}

} // namespace
} // namespace gig::platform
