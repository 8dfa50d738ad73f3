#include "platform/ui/input_limit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace gig::platform {
namespace {

TEST(InputLimit, TextBoxRefusesWhatIsTypedOrPastedBeyondTheLimit)
{
    QPlainTextEdit box;
    limitInput(&box, 10);
    QTest::keyClicks(&box, QStringLiteral("0123456789abc"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("0123456789"));

    // A paste in the middle keeps what was there and takes only what still fits.
    box.setPlainText(QStringLiteral("01234"));
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(2);
    box.setTextCursor(cursor);
    box.insertPlainText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("01abcde234"));
}

TEST(InputLimit, EntryTakesTheLimitAsItsLengthAndZeroMeansNone)
{
    QLineEdit entry;
    limitInput(&entry, 6);
    EXPECT_EQ(entry.maxLength(), 6);
    QLineEdit unlimited;
    const int before = unlimited.maxLength();
    limitInput(&unlimited, 0);
    EXPECT_EQ(unlimited.maxLength(), before);
}

} // namespace
} // namespace gig::platform
