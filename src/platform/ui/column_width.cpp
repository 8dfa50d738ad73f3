#include "platform/ui/column_width.h"

#include "platform/core/date.h"
#include "platform/core/decimal.h"
#include "platform/core/picture.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace gig::platform {

namespace {

// How many integer digits a number picture without a width is measured with.
constexpr int kUnboundedDigits = 12;

int widestNumber(const Picture &picture, const QFontMetricsF &metrics)
{
    qreal widest = 0;
    const int digits = picture.width() > 0 ? picture.width() : kUnboundedDigits + picture.places();
    for (int whole = 1; whole + picture.places() <= std::min(digits, Decimal::MaxScale); ++whole) {
        qint64 nines = 0;
        for (int i = 0; i < whole + picture.places(); ++i)
            nines = nines * 10 + 9;
        for (const qint64 sign : {1, -1}) {
            const QString text = picture.format(Value(Decimal::fromScaled(sign * nines, picture.places())));
            if (!text.contains(u'#'))
                widest = std::max(widest, metrics.horizontalAdvance(text));
        }
    }
    return int(std::ceil(widest));
}

int widestDate(const Picture &picture, const QFontMetricsF &metrics)
{
    qreal widest = 0;
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, metrics.horizontalAdvance(picture.format(Value(dateSerial(2088, month, 28)))));
    return int(std::ceil(widest));
}

int widestTime(const Picture &picture, const QFontMetricsF &metrics)
{
    qreal widest = 0;
    for (int hour = 0; hour < 24; ++hour)
        widest = std::max(widest, metrics.horizontalAdvance(picture.format(Value(clockValue(hour, 58)))));
    return int(std::ceil(widest));
}

} // namespace

int widestPictureWidth(const Picture &picture, const QFontMetricsF &metrics)
{
    switch (picture.kind()) {
    case Picture::Kind::Number: return widestNumber(picture, metrics);
    case Picture::Kind::Date: return widestDate(picture, metrics);
    case Picture::Kind::Time: return widestTime(picture, metrics);
    case Picture::Kind::String: return int(std::ceil(picture.width() * metrics.averageCharWidth()));
    case Picture::Kind::Plain: return 0;
    }
    return 0;
}

int listColumnFloor(const QAbstractItemView &list, const QHeaderView &header, int column, const Picture &picture,
                    int indent)
{
    // The cell's text margins, as the item delegate draws them, on either side.
    const int margin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    const int value = widestPictureWidth(picture, QFontMetricsF(list.font(), &list)) + margin + indent;
    return std::max(value, header.sectionSizeHint(column));
}

} // namespace gig::platform
