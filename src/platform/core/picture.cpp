/*
 * Parses display pictures such as "@n$10.2b" and applies them both ways: format turns a Value into
 * shown text, deformat turns typed text back into a Value. The constructor fills a scratch Picture
 * and copies it over itself only when the whole text parses, so a picture it cannot read stays
 * Plain but keeps its text. Numbers are rounded to the picture's places and their characters are
 * written backwards into a fixed buffer. Typed dates and times go through deformatDate and
 * deformatTime, which answer 0 for anything they cannot read. isUnreadableDate and
 * isUnreadableNumber reuse those paths to tell a bad entry from a blank one.
 */
#include "platform/core/picture.h"

#include "platform/core/date.h"
#include "platform/core/text.h"

#include <QVarLengthArray>

#include <algorithm>

namespace gig::platform {

namespace {

// Reads a run of digits at text[i]; false when there is none.
bool readNumber(QStringView text, qsizetype &i, int &number)
{
    const qsizetype start = i;
    number = 0;
    // The value is capped at 99999 so that a long run of digits cannot overflow an int, while i
    // still moves past every digit: "1234567" gives 99999.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        number = std::min(number * 10 + (text[i].unicode() - u'0'), 99999);
    return i > start;
}

// The pieces of text between any of the separator characters.
QVarLengthArray<QStringView, 4> splitOn(QStringView text, QStringView separators,
                                         Qt::SplitBehavior behavior)
{
    QVarLengthArray<QStringView, 4> parts;
    qsizetype start = 0;
    // The loop runs one step past the end so that the last piece is taken too. Each separator ends
    // a piece: with KeepEmptyParts "1//2" gives "1", "" and "2"; SkipEmptyParts drops the empty
    // one.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !separators.contains(text[i]))
            continue;
        if (i > start || behavior == Qt::KeepEmptyParts)
            parts.append(text.sliced(start, i - start));
        start = i + 1;
    }
    return parts;
}

bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A typed year: two digits or fewer are 2000..2049 for 00..49 and 1950..1999 for 50..99.
int typedYear(QStringView digits)
{
    const int year = digits.toInt();
    // More than two digits are taken as they are ("2026" is 2026, "026" is 26). Otherwise "7"
    // gives 2007 and "99" gives 1999.
    if (digits.size() > 2)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

// January..December by full name or first three letters, any case; 0 when none.
int monthFromName(QStringView name)
{
    for (int month = 1; month <= 12; ++month) {
        const QString full = monthName(month);
        // Either the full name or exactly three letters must match: "dec" gives 12, while "Dece"
        // matches neither and goes on.
        if (compareText(name, full, Qt::CaseInsensitive) == 0
            || (name.size() == 3 && compareText(name, QStringView(full).first(3), Qt::CaseInsensitive) == 0))
            return month;
    }
    return 0;
}

qint64 deformatDate(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return 0;
    // Text that starts with a letter reads as "December 14, 2026": it must split on blanks and
    // commas into exactly three parts, the last two all digits.
    if (text[0].isLetter()) {
        const auto parts = splitOn(text, u" ,", Qt::SkipEmptyParts);
        if (parts.size() != 3 || !allDigits(parts[1]) || !allDigits(parts[2]))
            return 0;
        return dateSerial(typedYear(parts[2]), monthFromName(parts[0]), parts[1].toInt());
    }
    // Empty parts are kept so that "12//2026" has three parts and fails on the empty one, instead
    // of passing as two.
    const auto parts = splitOn(text, u"/.-", Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return 0;
    for (QStringView part : parts)
        if (!allDigits(part) || part.size() > 4)
            return 0;
    // A four-digit first part means year-month-day ("2026-12-14"). Otherwise the order is
    // month/day/year, and a short year goes through typedYear.
    if (parts[0].size() == 4)
        return dateSerial(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    return dateSerial(typedYear(parts[2]), parts[0].toInt(), parts[1].toInt());
}

qint64 deformatTime(QStringView text)
{
    QString t = lower(text.trimmed());
    enum { None, Am, Pm } meridiem = None;
    // The input is already lowered, so "3:05 PM" becomes "3:05 pm". The suffix is cut off and the
    // rest trimmed, which leaves "3:05".
    if (t.endsWith(u"am") || t.endsWith(u"pm")) {
        meridiem = t.endsWith(u"am") ? Am : Pm;
        t.chop(2);
        t = t.trimmed();
    }
    const auto parts = splitOn(t, u":", Qt::KeepEmptyParts);
    // A bare number is a time only with am or pm: "3pm" reads as 15:00, but "15" alone, or blank
    // text (one empty part), gives 0.
    if (parts.size() > 3 || (parts.size() == 1 && meridiem == None))
        return 0;
    int numbers[3] = {0, 0, 0};
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (!allDigits(parts[k]) || parts[k].size() > 2)
            return 0;
        numbers[k] = parts[k].toInt();
    }
    int hour = numbers[0];
    if (meridiem != None) {
        if (hour < 1 || hour > 12)
            return 0;
        // On the 12-hour clock, 12am maps to hour 0, 12pm to 12 and 3pm to 15.
        hour = hour % 12 + (meridiem == Pm ? 12 : 0);
    }
    return clockValue(hour, numbers[1], numbers[2]);
}

} // namespace

Picture::Picture(QStringView text)
    : m_text(clipped(text).toString())
{
    // Parsed into a copy, kept only when the whole text is understood.
    Picture parsed;
    const QStringView t = m_text;
    // A picture needs "@" and then a type letter; anything shorter stays Plain.
    if (t.size() < 2 || t[0] != u'@')
        return;
    qsizetype i = 2;
    switch (lowerLatin1(t[1]).unicode()) {
    case u'n':
        parsed.m_kind = Kind::Number;
        // Any run of "$" and "-" flags may come before the width. Only "$" is recorded, because
        // negative numbers always show their sign.
        for (; i < t.size() && (t[i] == u'$' || t[i] == u'-'); ++i)
            parsed.m_currency = parsed.m_currency || t[i] == u'$';
        readNumber(t, i, parsed.m_width);
        if (i < t.size() && t[i] == u'.') {
            ++i;
            readNumber(t, i, parsed.m_places);
            // The places are clamped to what a Decimal can hold.
            parsed.m_places = std::min(parsed.m_places, Decimal::MaxScale);
        }
        break;
    case u's':
        parsed.m_kind = Kind::String;
        readNumber(t, i, parsed.m_width);
        break;
    case u'd':
        parsed.m_kind = Kind::Date;
        readNumber(t, i, parsed.m_number);
        break;
    case u't':
        parsed.m_kind = Kind::Time;
        readNumber(t, i, parsed.m_number);
        break;
    default:
        return;
    }
    // A string picture takes no "b"; "@s10b" then fails the end check below and stays Plain.
    if (parsed.m_kind != Kind::String && i < t.size() && lowerLatin1(t[i]) == u'b') {
        parsed.m_blankWhenZero = true;
        ++i;
    }
    // Any character left over means the whole picture is rejected.
    if (i != t.size())
        return;
    // parsed was built from a default Picture with empty text, so the text must be copied in
    // before the assignment.
    parsed.m_text = m_text;
    *this = parsed;
}

QString Picture::format(const Value &value) const
{
    switch (m_kind) {
    case Kind::Plain:
        return value.toString();
    case Kind::String:
        return m_width > 0 ? fitToWidth(value.toString(), m_width) : value.toString();
    case Kind::Number:
        return formatNumber(value.toDecimal());
    case Kind::Date: {
        // A date whose year comes out 0 counts as no date and shows blank.
        const DateParts date = dateParts(value.toInteger());
        if (date.year == 0)
            return {};
        if (isLongDate())
            return QStringLiteral("%1 %2, %3").arg(monthName(date.month)).arg(date.day).arg(date.year);
        return QStringLiteral("%1/%2/%3").arg(date.month).arg(date.day).arg(date.year);
    }
    case Kind::Time: {
        const qint64 clock = value.toInteger();
        if (!isValidClockValue(clock))
            return {};
        const TimeParts time = timeParts(clock);
        // Hour 0 shows as "12:05AM", 12 as "12:05PM" and 15 as "3:05PM".
        if (isTwelveHour())
            return QStringLiteral("%1:%2%3")
                .arg(time.hour % 12 == 0 ? 12 : time.hour % 12)
                .arg(time.minute, 2, 10, QLatin1Char('0'))
                .arg(time.hour < 12 ? QLatin1String("AM") : QLatin1String("PM"));
        return QStringLiteral("%1:%2")
            .arg(time.hour, 2, 10, QLatin1Char('0'))
            .arg(time.minute, 2, 10, QLatin1Char('0'));
    }
    }
    return {};
}

QString Picture::formatNumber(const Decimal &number) const
{
    // A number that cannot be rounded to the places shows as "#" signs, as many as the width, or a
    // single one when there is no width.
    const Decimal shown = number.rounded(m_places);
    if (!shown.isValid())
        return QString(std::max(m_width, 1), u'#');
    if (m_blankWhenZero && shown.isZero())
        return {};
    // Built backwards: places, point, grouped whole digits, "$", sign.
    char16_t buffer[64];
    char16_t *const end = buffer + 64;
    char16_t *p = end;
    const qint64 mantissa = shown.mantissa();
    // The magnitude is taken as unsigned so that negating the smallest qint64 does not overflow.
    quint64 rest = mantissa < 0 ? 0 - quint64(mantissa) : quint64(mantissa);
    // The lowest m_places digits of the rounded mantissa make the fraction.
    for (int place = 0; place < m_places; ++place) {
        *--p = char16_t(u'0' + rest % 10);
        rest /= 10;
    }
    if (m_places > 0)
        *--p = u'.';
    int wholeDigits = 0;
    do {
        // A comma goes before every fourth, seventh and later whole digit: 1234567 becomes
        // "1,234,567".
        if (wholeDigits > 0 && wholeDigits % 3 == 0)
            *--p = u',';
        *--p = char16_t(u'0' + rest % 10);
        rest /= 10;
        ++wholeDigits;
    } while (rest != 0);
    if (m_currency)
        *--p = u'$';
    if (mantissa < 0)
        *--p = u'-';
    const qsizetype length = end - p;
    // The width counts the sign, the "$" and the commas. With "@n8.2", 1234.5 gives "1,234.50" (8
    // characters) and fits; 12345.5 gives "12,345.50" (9) and shows as "########".
    if (m_width > 0 && length > m_width)
        return QString(m_width, u'#');
    return QString(reinterpret_cast<const QChar *>(p), length);
}

Value Picture::deformat(QStringView text) const
{
    switch (m_kind) {
    case Kind::Plain:
        return text.toString();
    case Kind::String:
        return (m_width > 0 ? fitToWidth(text, m_width) : text).toString();
    case Kind::Number: {
        // "-$1,234.50" becomes "-1234.50", which isNumeric accepts.
        QString cleaned;
        cleaned.reserve(text.size());
        for (QChar c : text)
            if (c != u' ' && c != u'$' && c != u',')
                cleaned.append(c);
        if (!isNumeric(cleaned))
            return Decimal().rounded(m_places);
        // A number too long to hold with all the places is given as it reads (invalid beyond
        // 64 bits), never as 0, so that a field refuses it as out of its range.
        const Decimal read = Decimal::fromString(cleaned);
        const Decimal number = read.rounded(m_places);
        return number.isValid() ? number : read;
    }
    case Kind::Date:
        return deformatDate(text);
    case Kind::Time:
        return deformatTime(text);
    }
    return {};
}

bool Picture::isUnreadableDate(QStringView text) const
{
    // Blank text also deformats to 0, but it means "no date" and so is not unreadable.
    return m_kind == Kind::Date && !text.trimmed().isEmpty() && deformatDate(text) == 0;
}

bool Picture::isUnreadableNumber(QStringView text) const
{
    return m_kind == Kind::Number && !deformat(text).toDecimal().isValid();
}

} // namespace gig::platform
