/*
 * Converts between column numbers and letters (1 "A", 27 "AA") and parses "C12" addresses;
 * columnName and columnNumber narrow the sheet-wide conversions to at most two letters.
 */
#include "platform/office/cell_address.h"

namespace gig::platform {

namespace {
// 26 one-letter columns plus 26 × 26 two-letter columns make 702.
constexpr int kLastColumn = 26 * 27; // ZZ
}

QString sheetColumnLetters(int column)
{
    if (column < 1 || column > kSheetColumns)
        return {};
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

int sheetColumnNumber(QStringView letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int number = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        // Example: "XFD" gives ((24 × 26) + 6) × 26 + 4 = 16384.
        number = number * 26 + (u - u'A' + 1);
    }
    return number <= kSheetColumns ? number : 0;
}

QString columnName(int column)
{
    return column <= kLastColumn ? sheetColumnLetters(column) : QString();
}

int columnNumber(QStringView letters)
{
    return letters.size() <= 2 ? sheetColumnNumber(letters) : 0;
}

QString CellAddress::name() const
{
    return columnName(column) + QString::number(row);
}

CellAddress CellAddress::parse(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isLetter())
        ++i;
    const int column = columnNumber(text.left(i));
    if (column == 0 || i == text.size())
        return {};
    int row = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Stopping above 100,000,000 keeps row × 10 + 9 within int.
        if (u < u'0' || u > u'9' || row > 100'000'000)
            return {};
        row = row * 10 + (u - u'0');
    }
    // A row of 0 ("A0") gives an invalid address.
    return row > 0 ? CellAddress{column, row} : CellAddress{};
}

} // namespace gig::platform
