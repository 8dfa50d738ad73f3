/*
 * Converts between day serials, clock values and Qt dates and times. Serials are Julian day
 * numbers shifted so that 1801-01-01 lands on FirstDateSerial, and clock values count hundredths
 * of a second from 1. Every conversion checks its range first. Out of range it yields 0, -1, empty
 * parts or an empty string, which callers treat as no value.
 */
#include "platform/core/date.h"

#include <QTime>

#include <array>

namespace gig::platform {

namespace {

constexpr int FirstYear = 1801;
constexpr int LastYear = 9999;

qint64 julianDayOfFirstDate()
{
    // Computed once: the Julian day of 1801-01-01 is the offset subtracted to reach serial
    // FirstDateSerial.
    static const qint64 day = QDate(FirstYear, 1, 1).toJulianDay();
    return day;
}

} // namespace

bool isLeapYear(int year)
{
    return QDate::isLeapYear(year);
}

qint64 dateSerial(int year, int month, int day)
{
    // Only the year is checked here; the QDate overload returns 0 for an invalid month or day such
    // as February 30.
    if (year < FirstYear || year > LastYear)
        return 0;
    return dateSerial(QDate(year, month, day));
}

qint64 dateSerial(QDate date)
{
    if (!date.isValid() || date.year() < FirstYear || date.year() > LastYear)
        return 0;
    // Example: 1801-01-02 is one Julian day past the first date, so its serial is 4 + 1 = 5.
    return date.toJulianDay() - julianDayOfFirstDate() + FirstDateSerial;
}

bool isValidDateSerial(qint64 serial)
{
    return serial >= FirstDateSerial && serial <= LastDateSerial;
}

QDate toQDate(qint64 serial)
{
    if (!isValidDateSerial(serial))
        return {};
    return QDate::fromJulianDay(serial - FirstDateSerial + julianDayOfFirstDate());
}

DateParts dateParts(qint64 serial)
{
    const QDate date = toQDate(serial);
    if (!date.isValid())
        return {};
    return {date.year(), date.month(), date.day()};
}

int dayOfWeek(qint64 serial)
{
    // Works because serials divisible by 7 are Sundays: serial 4, 1801-01-01, gives 4, a Thursday.
    return isValidDateSerial(serial) ? int(serial % 7) : -1;
}

qint64 today()
{
    return dateSerial(QDate::currentDate());
}

qint64 clockValue(int hour, int minute, int second, int hundredths)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
        || hundredths < 0 || hundredths > 99)
        return 0;
    // Example: 00:00:01.00 is ((0*60+0)*60+1)*100 = 100 hundredths, plus 1 = 101; the +1 keeps
    // midnight at 1 so that 0 can mean no time.
    return ((hour * 60 + minute) * 60 + second) * qint64(100) + hundredths + 1;
}

bool isValidClockValue(qint64 clock)
{
    return clock >= 1 && clock <= LastClockValue;
}

TimeParts timeParts(qint64 clock)
{
    if (!isValidClockValue(clock))
        return {};
    const qint64 t = clock - 1;
    // Undoes the +1, then splits at 360000 hundredths per hour, 6000 per minute and 100 per
    // second.
    return {int(t / 360000), int(t / 6000 % 60), int(t / 100 % 60), int(t % 100)};
}

qint64 clockNow()
{
    // Milliseconds divided by 10 truncate to hundredths; the +1 matches clockValue.
    return QTime::currentTime().msecsSinceStartOfDay() / 10 + 1;
}

QString dayName(int dayOfWeek)
{
    static const std::array<const char *, 7> names = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    if (dayOfWeek < 0 || dayOfWeek > 6)
        return {};
    return QString::fromLatin1(names[dayOfWeek]);
}

QString monthName(int month)
{
    static const std::array<const char *, 12> names = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[month - 1]);
}

} // namespace gig::platform
