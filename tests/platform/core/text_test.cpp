/*
 * Checks the text helpers on QString: clipping trailing spaces, cutting to a width without
 * splitting a character, case mapping limited to Latin-1, comparison that ignores trailing blanks,
 * and spotting numeric-looking text. Each test runs a table of inputs through a helper, and
 * comparisons are checked both ways round.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

using namespace gig::platform;

TEST(Text, ClipAndFixedWidth)
{
    // Only trailing spaces go: leading spaces stay, and a trailing tab is kept, so a tab is not a
    // blank here.
    EXPECT_EQ(clip(QStringLiteral("  Town Hall   ")), "  Town Hall");
    EXPECT_EQ(clip(QStringLiteral("   ")), "");
    EXPECT_EQ(clip(QStringLiteral("tab\t")), "tab\t");
    // A cut keeps the first characters. A text no longer than the width comes back whole, and a
    // width of zero keeps nothing.
    EXPECT_EQ(fitToWidth(QStringLiteral("Definite"), 3), "Def");
    EXPECT_EQ(fitToWidth(QStringLiteral("Yes"), 3), "Yes");
    EXPECT_EQ(fitToWidth(QStringLiteral("Yes"), 0), "");
}

// A cut to a width never leaves half a character: a surrogate pair goes whole or not at all,
// and a letter goes with the marks that follow it.
TEST(Text, ACutToAWidthKeepsWholeCharacters)
{
    const QString guitar = QString::fromUtf8("\U0001F3B8");
    // title is 41 UTF-16 units: 39 letters and the two halves of the surrogate pair. A width of 40
    // would split the pair, so the pair is dropped.
    const QString title = QString(39, u'x') + guitar;
    const QString cafe = QString::fromUtf8("Cafe\u0301");
    const struct {
        QString text;
        int width;
        QString kept;
    } cases[] = {
        {title, 40, QString(39, u'x')},
        {title, 41, title},
        {u'a' + guitar.repeated(45), 40, u'a' + guitar.repeated(19)},
        {guitar.repeated(2), 3, guitar},
        {cafe, 4, QStringLiteral("Caf")},
        {cafe, 5, cafe},
        {guitar + QChar(0xFE0F), 2, QString()}, // the emoji and its presentation selector
        {title, -1, QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fitToWidth(c.text, c.width), c.kept) << c.text.toStdString() << " to " << c.width;
        EXPECT_EQ(fitToWidth(QStringView(c.text), c.width), c.kept) << c.text.toStdString() << " to " << c.width;
    }
    // A cut to bytes of UTF-8 alike: "Cafe" takes 4, the mark 2 more.
    EXPECT_EQ(utf8Fit(cafe, 5), 3);
    // utf8Fit answers how many characters fit in that many UTF-8 bytes. Six bytes hold all of
    // cafe, and five cannot hold the e with its mark, so the answer is 3. title needs 39 + 4 = 43
    // bytes, so 42 keeps 39.
    EXPECT_EQ(utf8Fit(cafe, 6), 5);
    EXPECT_EQ(utf8Fit(title, 42), 39);
}

TEST(Text, CaseFoldsAsciiAndLatin1Only)
{
    // ÿ, ß and ω stay as they are, because their other case is not a single Latin-1 letter, and ÷
    // is no letter.
    EXPECT_EQ(upper(u"élan vital ÿ ß ÷ ω"), u"ÉLAN VITAL ÿ ß ÷ ω");
    EXPECT_EQ(lower(u"ÉLAN VITAL × Ω"), u"élan vital × Ω");
}

TEST(Text, ComparesIgnoringTrailingBlanks)
{
    const struct {
        const char16_t *a;
        const char16_t *b;
        Qt::CaseSensitivity cs;
        int expected;
    } cases[] = {
        {u"abc", u"abc   ", Qt::CaseSensitive, 0},
        {u"abc", u"ABC", Qt::CaseSensitive, 1},
        {u"abc", u"ABC  ", Qt::CaseInsensitive, 0},
        {u"Émile", u"émile", Qt::CaseInsensitive, 0},
        {u"ab", u"abc", Qt::CaseInsensitive, -1},
        {u" abc", u"abc", Qt::CaseSensitive, -1},
        {u"", u"   ", Qt::CaseSensitive, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(compareText(c.a, c.b, c.cs), c.expected);
        // Swapping the arguments must flip the sign.
        EXPECT_EQ(compareText(c.b, c.a, c.cs), -c.expected);
    }
}

TEST(Text, NumericLooking)
{
    for (const char16_t *yes : {u"12", u" -3.50 ", u".5", u"7.", u"+0"})
        EXPECT_TRUE(isNumeric(yes)) << QString::fromUtf16(yes).toStdString();
    // Refused: no digit at all, two points, grouping commas, currency signs, exponents, trailing
    // letters, a blank between sign and digits, and digits of another script.
    for (const char16_t *no : {u"", u"  ", u"-", u".", u"1.2.3", u"1,000", u"$5", u"1e5", u"12a",
                               u"- 5", u"٣"})
        EXPECT_FALSE(isNumeric(no)) << QString::fromUtf16(no).toStdString();
}
