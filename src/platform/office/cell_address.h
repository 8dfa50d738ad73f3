#pragma once

#include <QString>
#include <QStringView>

namespace gig::platform {

// The extent of a sheet: columns A to XFD, rows 1 to 1048576.
constexpr int kSheetColumns = 16384;
constexpr int kSheetRows = 1048576;

// Column letters over a whole sheet: 1 "A" ... 26 "Z", 27 "AA" ... 16384 "XFD"; blank outside.
QString sheetColumnLetters(int column);
// The number of one to three column letters (either case) within a sheet; 0 for anything else.
int sheetColumnNumber(QStringView letters);

// The columns the writer addresses, counted from 1: 1 "A" ... 702 "ZZ".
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
