#pragma once

#include "platform/core/value.h"

#include <QString>
#include <QStringView>

namespace gig::platform {

// A display picture, parsed once, that formats values for showing and deformats what a user
// typed. Letter case of the type letter does not matter here ("@N12" is "@n12").
//
//   @n[$][-]W[.P][b]  number of width W with P places, rounded half away from zero, digits
//                     grouped by commas ("@n$10.2" of 1234.5 is "$1,234.50"). Negative
//                     numbers always lead with "-" (before the "$": "-$1,234.50"), with or
//                     without the "-" flag; a value that rounds to zero shows no sign. A
//                     result longer than W shows as W "#" signs. W may be omitted (no limit).
//   @sW, @SW          text, cut to W characters (no W: the whole text).
//   @dN, @DN          date: N 4 is the long date "December 14, 2026", any other N the short
//                     date "12/14/2026" (month/day/four-digit year, no leading zeros).
//   @tN, @TN          time: N 3 is the 12-hour clock "3:05PM" (no leading zero, AM/PM in
//                     capitals, no blank), any other N "15:05" (two-digit hours, 24 hours).
//   a trailing "b"    blank when the value is zero (any number, date or time picture).
// A date or time of 0 (or not valid) always shows blank: there is nothing to show.
//
// Alignment: format never pads. Results carry no leading or trailing blanks added by the
// picture; lists, reports and exporters align the text in their columns themselves (width()
// gives the picture's width for that).
//
// An empty or unrecognised picture formats a value as its plain text and deformats to a string.
class Picture {
public:
    enum class Kind { Plain, Number, String, Date, Time };

    Picture() = default;
    explicit Picture(QStringView text);

    const QString &text() const { return m_text; }
    Kind kind() const { return m_kind; }
    int width() const { return m_width; } // 0 when none was given
    int places() const { return m_places; }
    bool hasCurrency() const { return m_currency; }
    bool blankWhenZero() const { return m_blankWhenZero; }
    bool isLongDate() const { return m_kind == Kind::Date && m_number == 4; }
    bool isTwelveHour() const { return m_kind == Kind::Time && m_number == 3; }

    QString format(const Value &value) const;

    // What a form entry takes from typed text; tolerant, never fails:
    //   number: blanks, "$" and "," are ignored; a "-" before or after the "$" makes it
    //           negative; gives a Decimal rounded to places(); bad text gives 0. A number
    //           too long to hold with places() places is given as it reads, and one too long
    //           to read at all (beyond 64 bits) as an invalid Decimal: no field takes either.
    //   string: the text cut to the width.
    //   date:   "12/14/2026" (also with "-" or "."), "2026-12-14", "December 14, 2026" (month
    //           names or their first three letters, any case); a two-digit year 00..49 is
    //           20xx, 50..99 19xx; gives the day serial, 0 for blank or bad text.
    //   time:   "15:05", "15:05:30", "3:05pm", "3:05 PM", "3pm"; gives the clock value, 0 for
    //           blank or bad text.
    Value deformat(QStringView text) const;
    // A date picture's entry holding text that is no date ("hello", "2/30/2025"): deformat()
    // would give 0, "no date", which only a blank entry means.
    bool isUnreadableDate(QStringView text) const;
    // A number picture's entry holding a number too long to be read at all: deformat() gives
    // no number for it.
    bool isUnreadableNumber(QStringView text) const;

private:
    QString formatNumber(const Decimal &number) const;

    QString m_text;
    Kind m_kind = Kind::Plain;
    int m_width = 0;
    int m_places = 0;
    int m_number = 0;
    bool m_currency = false;
    bool m_blankWhenZero = false;
};

} // namespace gig::platform
