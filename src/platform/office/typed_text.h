#pragma once

#include <QDate>
#include <QStringView>

namespace gig::platform {

// What a spreadsheet makes of a text typed into a cell. A leading apostrophe keeps the rest as
// text; a leading "=" makes a formula; numbers (with "$", grouping commas, a "%"), dates
// ("12/14/2026", "2026-12-14", "December 14, 2026") and clock times ("15:05", "3:05PM") become
// values, keeping the look they were typed with. Everything else is text.
//
// Three readings keep data a sheet would lose: digits with a leading zero ("01234", a zip code),
// numbers of more than 15 significant digits, and a text with whitespace at either end
// ("    225") stay text, so no digit or blank is dropped.
struct TypedText {
    enum class Kind { Blank, Text, Number, Date, Time, Formula };
    // How a number was typed, so that the cell shows it the same way.
    enum class Look { General, Grouped, Currency, Percent, ShortDate, LongDate, Clock24, Clock12 };

    Kind kind = Kind::Blank;
    Look look = Look::General;
    int places = 0;       // decimals typed (Grouped, Currency, Percent)
    double number = 0;    // Number: the value (a percent already divided by 100)
    QDate date;           // Date
    int secondOfDay = 0;  // Time
    QStringView text;     // Text: the text without its apostrophe; Formula: after the "="
};

TypedText readTyped(QStringView text);

} // namespace gig::platform
