#include "platform/ui/column_width.h"

#include "platform/core/date.h"
#include "platform/core/decimal.h"
#include "platform/core/picture.h"

#include <QFontMetrics>

#include <algorithm>

namespace gig::platform {

namespace {

// How many integer digits a number picture without a width is measured with.
constexpr int kUnboundedDigits = 12;

int widestNumber(const Picture &picture, const QFontMetrics &metrics)
{
    int widest = 0;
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
    return widest;
}

int widestDate(const Picture &picture, const QFontMetrics &metrics)
{
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, metrics.horizontalAdvance(picture.format(Value(dateSerial(2088, month, 28)))));
    return widest;
}

int widestTime(const Picture &picture, const QFontMetrics &metrics)
{
    int widest = 0;
    for (int hour = 0; hour < 24; ++hour)
        widest = std::max(widest, metrics.horizontalAdvance(picture.format(Value(clockValue(hour, 58)))));
    return widest;
}

} // namespace

int widestPictureWidth(const Picture &picture, const QFontMetrics &metrics)
{
    switch (picture.kind()) {
    case Picture::Kind::Number: return widestNumber(picture, metrics);
    case Picture::Kind::Date: return widestDate(picture, metrics);
    case Picture::Kind::Time: return widestTime(picture, metrics);
    case Picture::Kind::String: return picture.width() * metrics.averageCharWidth();
    case Picture::Kind::Plain: return 0;
    }
    return 0;
}

} // namespace gig::platform
