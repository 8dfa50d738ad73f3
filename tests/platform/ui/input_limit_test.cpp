#include "platform/ui/input_limit.h"
#include "platform/ui/text_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace gig::platform {
namespace {

const QString guitar = QString::fromUtf8("\U0001F3B8");

template <typename Widget>
void paste(Widget &widget, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    widget.paste();
}

TEST(InputLimit, TextBoxRefusesWhatIsTypedOrPastedBeyondTheLimit)
{
    TextBox box;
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

// A paste is cut to what fits before it goes in, at a whole character: the box never holds more
// than its limit, so that however much is pasted, it answers at once.
TEST(InputLimit, TextBoxCutsAPasteBeforeItGoesIn)
{
    TextBox box;
    limitInput(&box, 255);
    int most = 0; // the most the box held, before any was taken out again
    QObject::connect(box.document(), &QTextDocument::contentsChange,
                     [&] { most = std::max(most, box.document()->characterCount() - 1); });
    paste(box, QString(4096, u'n'));
    EXPECT_EQ(box.toPlainText(), QString(255, u'n'));
    EXPECT_LE(most, 255);

    box.clear();
    most = 0;
    paste(box, QString(254, u'x') + guitar);
    EXPECT_EQ(box.toPlainText(), QString(254, u'x'));
    EXPECT_LE(most, 255);
}

// An entry takes what is typed, pasted or set up to its limit, in whole characters: a surrogate
// pair or a letter with its mark goes in whole or not at all. Zero means no limit.
TEST(InputLimit, EntryTakesWholeCharactersUpToItsLimit)
{
    const QString x39(39, u'x');
    const struct {
        const char *what;
        QString before;
        int cursor;
        QString pasted;
        QString after;
        int cursorAfter;
    } cases[] = {
        {"a pair at the limit", {}, 0, x39 + guitar, x39, 39},
        {"a pair that fits", QString(38, u'x'), 38, guitar + u'z', QString(38, u'x') + guitar, 40},
        {"in the middle", x39, 1, guitar, x39, 1},
        {"a letter and its mark", x39, 39, QString::fromUtf8("e\u0301"), x39, 39},
        {"only what fits", QStringLiteral("ab"), 1, QString(45, u'n'), u'a' + QString(38, u'n') + u'b', 39},
    };
    for (const auto &c : cases) {
        QLineEdit entry(c.before);
        limitInput(&entry, 40);
        entry.setCursorPosition(c.cursor);
        paste(entry, c.pasted);
        EXPECT_EQ(entry.text(), c.after) << c.what;
        EXPECT_EQ(entry.cursorPosition(), c.cursorAfter) << c.what;
    }

    QLineEdit typed;
    limitInput(&typed, 6);
    QTest::keyClicks(&typed, QStringLiteral("abcdefgh"));
    EXPECT_EQ(typed.text(), QStringLiteral("abcdef"));
    typed.setText(QStringLiteral("12345") + guitar);
    EXPECT_EQ(typed.text(), QStringLiteral("12345"));

    // What the entry took before (digits only) it still takes alone.
    QLineEdit number;
    number.setValidator(new QIntValidator(&number));
    limitInput(&number, 3);
    QTest::keyClicks(&number, QStringLiteral("1a2345"));
    EXPECT_EQ(number.text(), QStringLiteral("123"));

    QLineEdit unlimited;
    limitInput(&unlimited, 0);
    QTest::keyClicks(&unlimited, QString(100, u'u'));
    EXPECT_EQ(unlimited.text(), QString(100, u'u'));
}

} // namespace
} // namespace gig::platform
