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
// The text as a STRING(width) field keeps it: at most `width` characters.
inline QString fitToWidth(QString text, int width)
{
    if (text.size() > width)
        text.truncate(std::max(width, 0));
    return text;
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
