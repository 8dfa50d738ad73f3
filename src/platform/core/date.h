#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace gig::platform {

// Dates are day serials: day 4 is 1801-01-01, a serial divisible by 7 is a Sunday, 0 is no
// date. Valid dates run from 1801-01-01 to 9999-12-31; anything else is 0.
// Times are clock values: hundredths of a second since midnight plus 1 (1 is midnight,
// 8640000 is 23:59:59.99); 0 is no time.

struct DateParts {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
};

struct TimeParts {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

constexpr qint64 FirstDateSerial = 4;             // 1801-01-01
constexpr qint64 LastDateSerial = 2994626;        // 9999-12-31
constexpr qint64 LastClockValue = 24 * 360000;    // 23:59:59.99

bool isLeapYear(int year);
// 0 when year/month/day is not a valid date in range.
qint64 dateSerial(int year, int month, int day);
// All zero when the serial is not a valid date.
DateParts dateParts(qint64 serial);
bool isValidDateSerial(qint64 serial);
// 0 Sunday .. 6 Saturday; -1 when there is no valid date.
int dayOfWeek(qint64 serial);
qint64 today();

qint64 dateSerial(QDate date); // 0 for an invalid or out-of-range QDate
QDate toQDate(qint64 serial);  // a null QDate when there is no valid date

// 0 when any part is out of range.
qint64 clockValue(int hour, int minute, int second = 0, int hundredths = 0);
// All zero when the value is not a valid clock value.
TimeParts timeParts(qint64 clock);
bool isValidClockValue(qint64 clock);
// The current time of day.
qint64 clockNow();

// English names: dayName(0) is "Sunday", monthName(1) is "January"; "" out of range.
QString dayName(int dayOfWeek);
QString monthName(int month);

} // namespace gig::platform
