/*
 * Turns the text typed for a cell into a TypedText: empty, forced text, formula, number, date or
 * clock time, else plain text. readTyped picks the case from the first character. Text starting
 * with a digit, minus, dollar or point is offered in turn to readNumber, readShortDate and
 * readClock, and text starting with a letter to readLongDate. Each reader must consume the whole
 * text and writes to the result only when it succeeds, so a failed reader leaves it clean for the
 * next.
 */
#include "platform/office/typed_text.h"

#include <array>
#include <cstdlib>

namespace gig::platform {

namespace {

// Fifteen digits always fit a double exactly; readNumber refuses a text with more significant
// digits.
constexpr int kMaxSignificantDigits = 15;

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// Digits from position i; answers the count and their value.
int readDigits(QStringView s, qsizetype &i, int &value)
{
    int count = 0;
    value = 0;
    while (i < s.size() && isDigit(s[i])) {
        // Only the first nine digits enter value, so it cannot overflow an int; the count still
        // covers every digit, and callers check the count, e.g. a ten-digit year fails the "dc >
        // 4" test.
        if (count < 9)
            value = value * 10 + (s[i].unicode() - u'0');
        ++count;
        ++i;
    }
    return count;
}

// Accepts an optional minus, an optional dollar (the minus before or after it), digits with
// optional comma groups, an optional fraction and, without a dollar, a trailing percent.
// "-$1,234.50" gives buffer "1234.50", 123450 / 100 = 1234.5, negated, two places, Currency look.
bool readNumber(QStringView s, TypedText &out)
{
    qsizetype i = 0;
    bool negative = false;
    bool currency = false;
    if (i < s.size() && s[i] == u'-') {
        negative = true;
        ++i;
    }
    if (i < s.size() && s[i] == u'$') {
        currency = true;
        ++i;
        if (!negative && i < s.size() && s[i] == u'-') {
            negative = true;
            ++i;
        }
    }
    std::array<char, 48> buffer{};
    int used = 0;
    int significant = 0;
    bool grouped = false;
    int groupDigits = 0;
    int intDigits = 0;
    bool leadingZero = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            // A first integer digit of zero marks a leading zero; with more integer digits after
            // it, as in "007", the text is refused and keeps its zeros.
            if (intDigits == 0 && c == u'0')
                leadingZero = true;
            ++intDigits;
            ++groupDigits;
            if (grouped && groupDigits > 3)
                return false;
        } else if (c == u',') {
            // The first group may have one to three digits and each later group exactly three:
            // "12,345" passes, while "1234,567" and "1,23,456" fail.
            if (intDigits == 0 || (grouped ? groupDigits != 3 : groupDigits > 3))
                return false;
            grouped = true;
            groupDigits = 0;
            continue;
        } else {
            break;
        }
        // Leading zeros are not significant, so "0.000123" counts three.
        if (significant > 0 || c != u'0')
            ++significant;
        // The integer part stops 8 short of the 48-byte buffer so the point still fits; the
        // fraction stops 2 short so the terminating zero at buffer[used] fits.
        if (used >= int(buffer.size()) - 8)
            return false;
        buffer[used++] = char(c.unicode());
    }
    if (grouped && groupDigits != 3)
        return false;
    int places = 0;
    if (i < s.size() && s[i] == u'.') {
        buffer[used++] = '.';
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++places) {
            if (significant > 0 || s[i] != u'0')
                ++significant;
            if (used >= int(buffer.size()) - 2)
                return false;
            buffer[used++] = char(s[i].unicode());
        }
    }
    if (intDigits + places == 0)
        return false;
    bool percent = false;
    // No percent after a dollar: "$5%" leaves the "%" unread and is refused below.
    if (i < s.size() && s[i] == u'%' && !currency) {
        percent = true;
        ++i;
    }
    if (i != s.size() || significant > kMaxSignificantDigits || (leadingZero && intDigits > 1))
        return false;
    buffer[used] = '\0';
    // At most 15 significant digits: the digits as a whole number are exact in a double, and
    // so is a power of ten up to 10^22, so their quotient is the nearest double, as strtod's.
    double value = 0;
    // Past 22 places no exact power of ten exists, and strtod reads the buffer instead.
    if (places <= 22) {
        qint64 digits = 0;
        for (int k = 0; k < used; ++k)
            if (buffer[size_t(k)] != '.')
                digits = digits * 10 + (buffer[size_t(k)] - '0');
        static constexpr std::array<double, 23> powers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        value = double(digits) / powers[size_t(places)];
    } else {
        value = std::strtod(buffer.data(), nullptr);
    }
    // "12.5%" reads 12.5 with one place and becomes 0.125; places keeps the typed 1.
    if (percent)
        value /= 100;
    out.kind = TypedText::Kind::Number;
    out.number = negative ? -value : value;
    out.places = places;
    out.look = currency  ? TypedText::Look::Currency
               : percent ? TypedText::Look::Percent
               : grouped ? TypedText::Look::Grouped
                         : TypedText::Look::General;
    return true;
}

// Two-digit years below 30 fall in the 2000s, others in the 1900s ("29" gives 2029, "30" gives
// 1930); any other count than 2 or 4 gives -1, which setDate refuses as below 1900.
int twoDigitYear(int year, int digits)
{
    if (digits == 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return digits == 4 ? year : -1;
}

bool setDate(int year, int month, int day, TypedText::Look look, TypedText &out)
{
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1900 || year > 9999)
        return false;
    out.kind = TypedText::Kind::Date;
    out.look = look;
    out.date = date;
    return true;
}

// Reads three digit groups joined by one separator, "/" or "-". A four-digit first group means
// year-month-day; otherwise the order is month/day/year, so "12/14/26" is 14 December 2026.
bool readShortDate(QStringView s, TypedText &out)
{
    qsizetype i = 0;
    int a = 0, b = 0, c = 0;
    const int da = readDigits(s, i, a);
    if (da == 0 || i >= s.size())
        return false;
    const QChar sep = s[i];
    if (sep != u'/' && sep != u'-')
        return false;
    ++i;
    const int db = readDigits(s, i, b);
    if (db == 0 || db > 2 || i >= s.size() || s[i] != sep)
        return false;
    ++i;
    const int dc = readDigits(s, i, c);
    if (i != s.size() || dc == 0 || dc > 4)
        return false;
    if (da == 4 && dc <= 2) // 2026-12-14
        return setDate(a, b, c, TypedText::Look::ShortDate, out);
    if (da > 2)
        return false;
    return setDate(twoDigitYear(c, dc), a, b, TypedText::Look::ShortDate, out);
}

// Takes a month by its full name or its first three letters, in any case, then a day, an optional
// comma and a year: "Dec 14, 2026" and "december 14 26" both give 14 December 2026, while "Sept"
// matches neither way.
bool readLongDate(QStringView s, TypedText &out)
{
    // Sized views: every text cell that starts with a word comes here.
    static constexpr QStringView months[] = {u"january", u"february", u"march",     u"april",
                                             u"may",     u"june",     u"july",      u"august",
                                             u"september", u"october", u"november", u"december"};
    qsizetype i = 0;
    while (i < s.size() && s[i].isLetter())
        ++i;
    const QStringView word = s.left(i);
    if (word.size() < 3 || word.size() > 9)
        return false;
    int month = 0;
    for (int m = 0; m < 12 && month == 0; ++m) {
        const QStringView name = months[m];
        if ((word.size() == 3 || word.size() == name.size()) && name.front() == word.front().toLower()
            && name.startsWith(word, Qt::CaseInsensitive))
            month = m + 1;
    }
    if (month == 0 || i >= s.size() || s[i] != u' ')
        return false;
    ++i;
    int day = 0, year = 0;
    if (readDigits(s, i, day) == 0 || i >= s.size())
        return false;
    if (s[i] == u',')
        ++i;
    if (i >= s.size() || s[i] != u' ')
        return false;
    ++i;
    const int dy = readDigits(s, i, year);
    if (i != s.size())
        return false;
    return setDate(twoDigitYear(year, dy), month, day, TypedText::Look::LongDate, out);
}

// Reads h:mm or h:mm:ss, then optionally AM or PM; "12:05 AM" becomes 0:05 and "1:30 PM" 13:30,
// stored as 48600 seconds since midnight.
bool readClock(QStringView s, TypedText &out)
{
    qsizetype i = 0;
    int hour = 0, minute = 0, second = 0;
    const int dh = readDigits(s, i, hour);
    if (dh == 0 || dh > 2 || i >= s.size() || s[i] != u':')
        return false;
    ++i;
    if (readDigits(s, i, minute) != 2)
        return false;
    if (i < s.size() && s[i] == u':') {
        ++i;
        if (readDigits(s, i, second) != 2)
            return false;
    }
    QStringView rest = s.mid(i).trimmed();
    bool twelveHour = false;
    if (!rest.isEmpty()) {
        const bool am = rest.compare(u"AM", Qt::CaseInsensitive) == 0;
        const bool pm = rest.compare(u"PM", Qt::CaseInsensitive) == 0;
        // With AM or PM the hour must be 1 to 12, so "13:00 PM" and "0:30 AM" are refused.
        if ((!am && !pm) || hour < 1 || hour > 12)
            return false;
        twelveHour = true;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    out.kind = TypedText::Kind::Time;
    out.look = twelveHour ? TypedText::Look::Clock12 : TypedText::Look::Clock24;
    out.secondOfDay = hour * 3600 + minute * 60 + second;
    return true;
}

} // namespace

TypedText readTyped(QStringView text)
{
    TypedText out;
    if (text.isEmpty())
        return out;
    // A leading apostrophe forces text and is dropped: "'0042" stores "0042".
    if (text.front() == u'\'') {
        out.kind = TypedText::Kind::Text;
        out.text = text.mid(1);
        return out;
    }
    // A lone "=" is no formula; it falls through and is kept as text.
    if (text.front() == u'=' && text.size() > 1) {
        out.kind = TypedText::Kind::Formula;
        out.text = text.mid(1);
        return out;
    }
    if (text.trimmed().isEmpty())
        return out;
    // A value is read only from a text with nothing around it: the blanks of "    225" are part
    // of what was stored, and a number would drop them.
    const QChar first = text.front();
    const bool spaced = first.isSpace() || text.back().isSpace();
    if (!spaced && (isDigit(first) || first == u'-' || first == u'$' || first == u'.')
        && (readNumber(text, out) || readShortDate(text, out) || readClock(text, out)))
        return out;
    if (!spaced && first.isLetter() && readLongDate(text, out))
        return out;
    out = TypedText{};
    out.kind = TypedText::Kind::Text;
    out.text = text;
    return out;
}

} // namespace gig::platform
