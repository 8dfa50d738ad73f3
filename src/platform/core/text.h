#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>

namespace gig::platform {

// Text helpers for blank-padded, fixed-width text. A blank is the space character; letter case
// is folded for ASCII and Latin-1 letters only (other characters keep their case).

// The text without trailing blanks. This and fitToWidth take their text by value: a text about
// to go is cut in place rather than copied. Inline: every value read and every cell sent
// passes here, and most need no cut.
inline QStringView clipped(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.first(n);
}
inline QString clip(QString text)
{
    if (const qsizetype kept = clipped(text).size(); kept < text.size())
        text.truncate(kept);
    return text;
}
// Where a cut of the text after `at` UTF-16 units falls so that no character is split: at `at`,
// or before it when `at` is inside a surrogate pair or before the combining marks of a letter
// (the letter goes with its marks). Every cut of a text to a width goes through here.
qsizetype wholeCharCut(QStringView text, qsizetype at);
// The text as a STRING(width) field keeps it: at most `width` characters, never half of one.
inline QString fitToWidth(QString text, int width)
{
    if (text.size() > width)
        text.truncate(wholeCharCut(text, width));
    return text;
}
inline QStringView fitToWidth(QStringView text, int width)
{
    return text.first(wholeCharCut(text, width));
}
// How much of the text (in UTF-16 units, never half a character) fits in `bytes` of UTF-8.
qsizetype utf8Fit(QStringView text, qsizetype bytes);

// Inline: the case-blind collation folds each character of every comparison in a sort.
inline QChar upperLatin1(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
        return QChar(char16_t(u - 0x20));
    return c;
}
QChar lowerLatin1(QChar c);
QString upper(QStringView text);
QString lower(QStringView text);

// -1, 0 or 1, comparing code unit by code unit after the case folding asked for, ignoring
// trailing blanks on both sides ("abc  " equals "abc").
int compareText(QStringView a, QStringView b, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Numeric-looking: optional blanks, an optional sign, digits with at most one '.', optional
// blanks, and at least one digit ("12", " -3.50 ", ".5"). No grouping, currency or exponent.
bool isNumeric(QStringView text);

} // namespace gig::platform
