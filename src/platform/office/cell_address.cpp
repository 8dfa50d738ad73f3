#include "platform/office/cell_address.h"

namespace gig::platform {

namespace {
constexpr int kLastColumn = 26 * 27; // ZZ
}

QString columnName(int column)
{
    if (column < 1 || column > kLastColumn)
        return {};
    if (column <= 26)
        return QString(QChar(u'A' + column - 1));
    const int n = column - 1;
    const QChar letters[] = {QChar(u'A' + n / 26 - 1), QChar(u'A' + n % 26)};
    return QString(letters, 2);
}

int columnNumber(QStringView letters)
{
    if (letters.isEmpty() || letters.size() > 2)
        return 0;
    int number = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        number = number * 26 + (u - u'A' + 1);
    }
    return number;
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
        if (u < u'0' || u > u'9' || row > 100'000'000)
            return {};
        row = row * 10 + (u - u'0');
    }
    return row > 0 ? CellAddress{column, row} : CellAddress{};
}

} // namespace gig::platform
