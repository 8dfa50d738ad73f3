/*
 * Character-level text helpers: safe cut points for a width or a UTF-8 byte budget, Latin-1 case
 * folding, comparison that ignores trailing blanks, and a test for numeric-looking text. utf8Fit
 * adds up bytes per character and, at the first one that does not fit, defers to wholeCharCut.
 * That steps back so that neither a surrogate pair nor a letter and its marks is split.
 */
#include "platform/core/text.h"

#include <algorithm>

namespace gig::platform {

qsizetype wholeCharCut(QStringView text, qsizetype at)
{
    // A cut past the end keeps the whole text; a negative one becomes 0.
    if (at >= text.size())
        return text.size();
    at = std::max<qsizetype>(at, 0);
    // The cut moves back while it sits on the low half of a pair or on a combining mark, until it
    // stands before the base letter.
    while (at > 0) {
        const char16_t c = text[at].unicode();
        const bool pair = QChar::isHighSurrogate(c) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1].unicode());
        if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(text[at - 1].unicode()))
            --at;
        else if (QChar::isMark(pair ? QChar::surrogateToUcs4(c, text[at + 1].unicode()) : char32_t(c)))
            --at;
        else
            break;
    }
    return at;
}

qsizetype utf8Fit(QStringView text, qsizetype bytes)
{
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode());
        // ASCII takes 1 byte, up to U+07FF 2, a surrogate pair 4, and any other unit, a lone
        // surrogate included, 3.
        used += c < 0x80 ? 1 : c < 0x800 ? 2 : pair ? 4 : 3;
        // "aé" in 2 bytes: "a" uses 1, "é" brings the count to 3, so the cut falls at 1.
        if (used > bytes)
            return wholeCharCut(text, i);
        if (pair)
            ++i;
    }
    return text.size();
}

QChar lowerLatin1(QChar c)
{
    const char16_t u = c.unicode();
    // Latin-1 capitals À to Þ map down by 0x20, except × (0xD7), which has no case.
    if ((u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return QChar(char16_t(u + 0x20));
    return c;
}

QString upper(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = upperLatin1(text[i]);
    return result;
}

QString lower(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = lowerLatin1(text[i]);
    return result;
}

int compareText(QStringView a, QStringView b, Qt::CaseSensitivity cs)
{
    a = clipped(a);
    b = clipped(b);
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        QChar x = a[i];
        QChar y = b[i];
        if (cs == Qt::CaseInsensitive) {
            x = upperLatin1(x);
            y = upperLatin1(y);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter one sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool isNumeric(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < n; ++i) {
        if (text[i] >= u'0' && text[i] <= u'9')
            digit = true;
        else if (text[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    while (i < n && text[i] == u' ')
        ++i;
    // At least one digit is needed: "." and "-" fail. In "1.2.3" the second point stops the scan
    // short of the end.
    return digit && i == n;
}

} // namespace gig::platform
