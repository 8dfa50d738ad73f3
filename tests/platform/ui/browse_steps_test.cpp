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

} // namespace
} // namespace gig::platform
