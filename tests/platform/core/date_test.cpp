/*
 * Checks the calendar and clock helpers. Dates map to serial day numbers, with 0 for no date, and
 * clock values count hundredths of a second, with 0 for no time. Each conversion must round-trip
 * back to its parts. Weekdays run from 0 for Sunday to 6 for Saturday, with -1 for a serial that
 * is no date.
 */
#include "platform/core/date.h"

#include <gtest/gtest.h>

using namespace gig::platform;

TEST(Date, SerialsOfKnownDays)
{
    const struct {
        int year, month, day;
        qint64 serial; // 0: not a date
        int weekday;
    } cases[] = {
        {1801, 1, 1, 4, 4},
        {1800, 12, 31, 0, -1},
        {1900, 2, 29, 0, -1}, // 1900 is not a leap year
        {2000, 2, 29, 72746, 2},
        {2024, 2, 29, 81512, 4},
        {2023, 2, 29, 0, -1},
        {2026, 12, 13, 82530, 0}, // a Sunday
        {2026, 12, 16, 82533, 3}, // a Wednesday
        {9999, 12, 31, LastDateSerial, 5},
        {10000, 1, 1, 0, -1},
        {2026, 13, 1, 0, -1},
        {2026, 4, 31, 0, -1},
        {2026, 0, 10, 0, -1},
        {2026, 1, 0, 0, -1},
    };
    // dayOfWeek is checked on the 0 serial too, so a rejected date must give -1; parts are read
    // back only for real dates. 1801-01-01 is serial 4, a Thursday, while the day before it is
    // refused.
    for (const auto &c : cases) {
        const qint64 serial = dateSerial(c.year, c.month, c.day);
        EXPECT_EQ(serial, c.serial) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(dayOfWeek(serial), c.weekday) << c.year << "-" << c.month << "-" << c.day;
        if (c.serial != 0) {
            const DateParts parts = dateParts(serial);
            EXPECT_EQ(parts.year, c.year);
            EXPECT_EQ(parts.month, c.month);
            EXPECT_EQ(parts.day, c.day);
        }
    }
}

TEST(Date, NoDateAndOutOfRangeSerialsHaveNoParts)
{
    // Serial 3 sits just below 1801-01-01 and LastDateSerial + 1 just past 9999-12-31; both are
    // treated like 0.
    for (qint64 serial : {qint64(0), qint64(-1), qint64(3), LastDateSerial + 1}) {
        EXPECT_FALSE(isValidDateSerial(serial));
        EXPECT_EQ(dateParts(serial).year, 0);
        EXPECT_FALSE(toQDate(serial).isValid());
    }
    EXPECT_EQ(dateSerial(QDate()), 0);
}

TEST(Date, WeekdaysAndRoundTripsAgreeWithTheCalendarOverTheWholeRange)
{
    // 997 mod 7 is 3, so successive samples land on every weekday. QDate numbers Monday 1 to
    // Sunday 7, and % 7 turns Sunday into 0 to match dayOfWeek.
    for (qint64 serial = FirstDateSerial; serial <= LastDateSerial; serial += 997) {
        const QDate date = toQDate(serial);
        ASSERT_TRUE(date.isValid()) << serial;
        EXPECT_EQ(date.dayOfWeek() % 7, dayOfWeek(serial)) << serial;
        EXPECT_EQ(dateSerial(date), serial);
        EXPECT_EQ(dateSerial(date.year(), date.month(), date.day()), serial);
    }
    EXPECT_EQ(today(), dateSerial(QDate::currentDate()));
}

TEST(Date, LeapYears)
{
    // Century years are leap only when divisible by 400: 1900 no, 2000 yes.
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_TRUE(isLeapYear(2024));
    EXPECT_FALSE(isLeapYear(2026));
}

// 15:05:30.25 is 15·360000 + 5·6000 + 30·100 + 25 = 5433025 hundredths, plus one gives 5433026.
// Midnight is thus 1, leaving 0 to mean no time, and 23:59:59.99 is 8640000.
TEST(Clock, ValuesCountHundredthsFromMidnightPlusOne)
{
    const struct {
        int hour, minute, second, hundredths;
        qint64 clock; // 0: not a time
    } cases[] = {
        {0, 0, 0, 0, 1},
        {23, 59, 59, 99, LastClockValue},
        {15, 5, 30, 25, 5433026},
        {24, 0, 0, 0, 0},
        {12, 60, 0, 0, 0},
        {12, 0, 60, 0, 0},
        {12, 0, 0, 100, 0},
        {-1, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        const qint64 clock = clockValue(c.hour, c.minute, c.second, c.hundredths);
        EXPECT_EQ(clock, c.clock) << c.hour << ":" << c.minute << ":" << c.second;
        if (c.clock != 0) {
            const TimeParts parts = timeParts(clock);
            EXPECT_EQ(parts.hour, c.hour);
            EXPECT_EQ(parts.minute, c.minute);
            EXPECT_EQ(parts.second, c.second);
            EXPECT_EQ(parts.hundredths, c.hundredths);
        }
    }
    EXPECT_FALSE(isValidClockValue(0));
    EXPECT_FALSE(isValidClockValue(LastClockValue + 1));
    // clockNow must fall inside 1 to LastClockValue.
    EXPECT_TRUE(isValidClockValue(clockNow()));
}

TEST(Date, EnglishNames)
{
    // Day names use the same 0-for-Sunday index as dayOfWeek, months run 1 to 12, and anything
    // outside gives an empty name.
    EXPECT_EQ(dayName(0), "Sunday");
    EXPECT_EQ(dayName(3), "Wednesday");
    EXPECT_EQ(dayName(6), "Saturday");
    EXPECT_EQ(dayName(7), "");
    EXPECT_EQ(dayName(-1), "");
    EXPECT_EQ(monthName(1), "January");
    EXPECT_EQ(monthName(12), "December");
    EXPECT_EQ(monthName(0), "");
    EXPECT_EQ(monthName(13), "");
}
