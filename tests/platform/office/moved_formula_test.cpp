/*
 * movedFormula shifts the relative references in a formula by the given rows and columns, as
 * happens when a formula is filled to another cell. It leaves alone $-anchored parts, strings,
 * sheet and workbook names, structured references, error values, numbers and function names. It
 * answers no value when the text cannot be read or a moved reference would fall off the sheet. The
 * first test lists each token it must recognise; the second lists the cases that give no answer.
 */
#include "platform/office/moved_formula.h"

#include <gtest/gtest.h>

using gig::platform::movedFormula;

// "LOG10(" is read as a function, but bare LOG10 is a cell, since LOG comes before XFD: moved one
// row, it becomes LOG11. Text that is cell-like but past XFD, such as XFE1, is treated as a name
// and left as it is.
TEST(MovedFormula, MovesRelativePartsAndKeepsEverythingElse)
{
    const struct {
        const char16_t *formula;
        int rows, columns;
        const char16_t *moved;
    } cases[] = {
        {u"A2*2", 1, 0, u"A3*2"},
        {u"A2*2", 0, 2, u"C2*2"},
        {u"$A2+A$2+$A$2", 3, 1, u"$A5+B$2+$A$2"},
        {u"SUM(B5:B9)", 2, 1, u"SUM(C7:C11)"},
        {u"Z1+AA1", 0, 1, u"AA1+AB1"},
        {u"XFC1", 0, 1, u"XFD1"},
        {u"LOG10(A1)+LOG10", 1, 0, u"LOG10(A2)+LOG11"},
        {u"\"A1 & B2\"&A1", 1, 0, u"\"A1 & B2\"&A2"},
        {u"\"say \"\"A1\"\"\"&A1", 1, 0, u"\"say \"\"A1\"\"\"&A2"},
        {u"Fees*A1+_xlfn.CONCAT(A1)", 1, 0, u"Fees*A2+_xlfn.CONCAT(A2)"},
        {u"Notes!A1+'Gig List'!$B2+'It''s'!C3", 1, 1, u"Notes!B2+'Gig List'!$B3+'It''s'!D4"},
        {u"Jan:Mar!A1", 1, 0, u"Jan:Mar!A2"},
        // Sheets named as a cell would be: names all the same.
        {u"Q1!A1+FY2024!B2", 1, 1, u"Q1!B2+FY2024!C3"},
        {u"SUM(Q1:Q4!A1)", 1, 0, u"SUM(Q1:Q4!A2)"},
        {u"[1]Sheet1!A1", 0, 1, u"[1]Sheet1!B1"},
        {u"SUM(A:A)+SUM($B:C)", 5, 1, u"SUM(B:B)+SUM($B:D)"},
        {u"SUM(1:1)+SUM(2:$4)", 2, 3, u"SUM(3:3)+SUM(4:$4)"},
        {u"Songs[[#This Row],[Fee A1]]*A1", 1, 0, u"Songs[[#This Row],[Fee A1]]*A2"},
        {u"IF(ISERROR(A1),#N/A,#REF!)+#DIV/0!", 1, 0, u"IF(ISERROR(A2),#N/A,#REF!)+#DIV/0!"},
        {u"A1#+1.5E+3+TRUE", 1, 0, u"A2#+1.5E+3+TRUE"},
        {u"XFE1+ABCD1", 1, 1, u"XFE1+ABCD1"}, // past the last column: names
        {u"b2", 1, 0, u"B3"},
        {u"{1,2;3,4}*A1", 1, 0, u"{1,2;3,4}*A2"},
    };
    // moved is an optional; ASSERT stops at the first formula that gets no answer, before it is
    // dereferenced.
    for (const auto &c : cases) {
        const auto moved = movedFormula(c.formula, c.rows, c.columns);
        ASSERT_TRUE(moved) << QString::fromUtf16(c.formula).toStdString();
        EXPECT_EQ(*moved, QStringView(c.moved)) << QString::fromUtf16(c.formula).toStdString();
    }
}

TEST(MovedFormula, NoAnswerForWhatCannotBeReadOrLeavesTheSheet)
{
    const struct {
        const char16_t *formula;
        int rows, columns;
    } cases[] = {
        {u"\"open", 1, 0},         {u"'Gig List!A1", 1, 0}, {u"Songs[[#This Row]", 1, 0},
        {u"A1048576", 1, 0},       {u"XFD1", 0, 1},          {u"SUM(1048576:1048576)", 1, 0},
        {u"SUM(XFD:XFD)", 0, 1},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(movedFormula(c.formula, c.rows, c.columns)) << QString::fromUtf16(c.formula).toStdString();
    // Anchored parts never move, so they may sit on the last row or column; only $XFD1's relative
    // row moves, to 2.
    EXPECT_EQ(movedFormula(u"$A$1048576+$XFD1", 1, 0), QStringLiteral("$A$1048576+$XFD2")) << "anchored parts stay";
}
