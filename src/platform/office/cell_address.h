#pragma once

#include <QString>
#include <QStringView>

namespace gig::platform {

// Spreadsheet column letters, counted from 1: 1 "A" ... 26 "Z", 27 "AA" ... 702 "ZZ".
// A number outside 1..702 has no letters (blank).
QString columnName(int column);
// The number of one or two column letters (either case); 0 for anything else.
int columnNumber(QStringView letters);

// A cell named as the sheet names it ("C12"): column letters, then the row from 1.
struct CellAddress {
    int column = 0;
    int row = 0;

    bool isValid() const { return column > 0 && row > 0; }
    QString name() const;
    // An invalid address (0, 0) for anything that is not letters followed by a row number.
    static CellAddress parse(QStringView text);
};

} // namespace gig::platform
