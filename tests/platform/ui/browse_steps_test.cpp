#include "platform/ui/locator.h"
#include "platform/ui/thumb_step.h"

#include <gtest/gtest.h>

namespace gig::platform {
namespace {

// Letters between the ends show whether lower case has places of its own: over " 0-9A-Z" a
// case-blind step puts "m" where "M" is; a case-sensitive one puts the lower-case letters
// after all the capitals.
TEST(ThumbStep, StringStepPlacesLettersByItsOrdersCaseRule)
{
    const struct {
        bool caseBlind;
        const char *text;
        int thumb;
    } cases[] = {
        {true, "M", 63},  {true, "m", 63},  {true, "mango", 63}, {true, "Z", 100}, {true, "", 0},
        {false, "M", 37}, {false, "m", 79}, {false, "Z", 58},    {false, "z", 100}, {false, "", 0},
    };
    for (const auto &c : cases) {
        const ThumbStep step(ThumbStep::Kind::String, c.caseBlind);
        EXPECT_EQ(step.thumbOf(Value(QString::fromLatin1(c.text))), c.thumb) << c.caseBlind << " " << c.text;
    }
    EXPECT_EQ(ThumbStep(ThumbStep::Kind::String, true).valueAt(64).toString(), QStringLiteral("M"));
    EXPECT_EQ(ThumbStep(ThumbStep::Kind::String, false).valueAt(80).toString(), QStringLiteral("m"));
}

TEST(Locator, IncrementalTextStopsAtThirtyNineCharacters)
{
    Locator locator(Locator::Kind::Incremental);
    const QString typed = QStringLiteral("The Twenty-Three Characters And Then Some More");
    std::optional<QString> text;
    for (const QChar c : typed)
        text = locator.take(QString(c));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, typed.left(Locator::MaxText));
    EXPECT_EQ(Locator::MaxText, 39);
    EXPECT_EQ(locator.take(QStringLiteral("\b")), typed.left(38)); // Backspace takes off the last one kept
}

// A locator's text holds whole characters: a step locator takes the first one typed, and the
// incremental one neither keeps half of one at its limit nor takes half off with Backspace.
TEST(Locator, KeepsWholeCharacters)
{
    const QString guitar = QString::fromUtf8("\U0001F3B8");
    EXPECT_EQ(Locator(Locator::Kind::Step).take(guitar + u'x'), guitar);

    Locator locator(Locator::Kind::Incremental);
    const QString letters(Locator::MaxText - 1, u'x');
    locator.take(letters);
    EXPECT_EQ(locator.take(guitar), letters);
    locator.take(QStringLiteral("\b"));
    locator.take(guitar);
    EXPECT_EQ(locator.take(QStringLiteral("\b")), QString(Locator::MaxText - 2, u'x'));
}

} // namespace
} // namespace gig::platform
