/*
 * Checks the column and cell-name helpers. columnName and columnNumber convert between numbers and
 * names of one or two letters (1 to 702) and answer empty or 0 outside that range.
 * CellAddress::parse reads a name case-insensitively and builds it back in upper case.
 * sheetColumnLetters and sheetColumnNumber reach three letters and stop at XFD, column 16384.
 */
#include "platform/office/cell_address.h"

#include <gtest/gtest.h>

using namespace gig::platform;

TEST(CellAddress, ColumnLettersBothWays)
{
    const struct {
        int number;
        const char16_t *letters;
    } cases[] = {{1, u"A"}, {26, u"Z"}, {27, u"AA"}, {52, u"AZ"}, {53, u"BA"}, {702, u"ZZ"}};
    for (const auto &c : cases) {
        EXPECT_EQ(columnName(c.number), QStringView(c.letters)) << c.number;
        EXPECT_EQ(columnNumber(c.letters), c.number) << c.number;
    }
    // Outside 1 to 702 columnName answers an empty string: 703 would need three letters.
    EXPECT_EQ(columnName(0), QString());
    EXPECT_EQ(columnName(703), QString());
    // Lower-case letters are accepted; 0 means the text is not a column name, whether it has a
    // digit in it or three letters.
    EXPECT_EQ(columnNumber(u"c"), 3);
    EXPECT_EQ(columnNumber(u"A1"), 0);
    EXPECT_EQ(columnNumber(u"ABC"), 0);
}

TEST(CellAddress, ParsesCellNamesAndRejectsOthers)
{
    const CellAddress b12 = CellAddress::parse(u"b12");
    EXPECT_EQ(b12.column, 2);
    EXPECT_EQ(b12.row, 12);
    EXPECT_EQ(b12.name(), QStringLiteral("B12"));
    // Each of these is rejected: empty text, a name with no row or no column, row 0, digits before
    // letters, letters after the row, and three letters.
    for (const char16_t *bad : {u"", u"A", u"12", u"A0", u"1A", u"A1B", u"AAA1"})
        EXPECT_FALSE(CellAddress::parse(bad).isValid()) << QString::fromUtf16(bad).toStdString();
}

TEST(CellAddress, SheetColumnLettersReachTheLastColumn)
{
    const struct {
        int number;
        const char16_t *letters;
    } cases[] = {{1, u"A"}, {702, u"ZZ"}, {703, u"AAA"}, {16384, u"XFD"}};
    for (const auto &c : cases) {
        EXPECT_EQ(sheetColumnLetters(c.number), QStringView(c.letters)) << c.number;
        EXPECT_EQ(sheetColumnNumber(c.letters), c.number) << c.number;
    }
    EXPECT_EQ(sheetColumnLetters(16385), QString());
    EXPECT_EQ(sheetColumnNumber(u"XFE"), 0);
    // Past XFD or longer than three letters, the answer is 0.
    EXPECT_EQ(sheetColumnNumber(u"ABCD"), 0);
}
