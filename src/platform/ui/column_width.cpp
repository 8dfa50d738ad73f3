/*
 * Finds how wide a list column must be for the texts its picture can produce. Sample texts are
 * formatted through the picture and measured with the list's font metrics. The widest, plus the
 * style's text margin on both sides and an indent, is then set against the header section's own
 * size hint. A text picture is measured as a count of average characters instead.
 */
#include "platform/ui/column_width.h"

#include "platform/core/date.h"
#include "platform/core/decimal.h"
#include "platform/core/picture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace gig::platform {

namespace {

// How many integer digits a number picture without a width is measured with.
constexpr int kUnboundedDigits = 12;

QStringList numberTexts(const Picture &picture)
{
    QStringList texts;
    // For example, width 6 with 2 places gives digits 6, so whole runs 1 to 4 and formats 9.99 up
    // to 9999.99, each with both signs, all capped at Decimal::MaxScale digits in total.
    const int digits = picture.width() > 0 ? picture.width() : kUnboundedDigits + picture.places();
    for (int whole = 1; whole + picture.places() <= std::min(digits, Decimal::MaxScale); ++whole) {
        qint64 nines = 0;
        for (int i = 0; i < whole + picture.places(); ++i)
            nines = nines * 10 + 9;
        for (const qint64 sign : {1, -1}) {
            const QString text = picture.format(Value(Decimal::fromScaled(sign * nines, picture.places())));
            // A formatted text holding '#' is not counted, so it never widens the column.
            if (!text.contains(u'#'))
                texts << text;
        }
    }
    return texts;
}

} // namespace

QStringList pictureSampleTexts(const Picture &picture)
{
    QStringList texts;
    switch (picture.kind()) {
    case Picture::Kind::Number: return numberTexts(picture);
    case Picture::Kind::Date:
        // Day 28 exists in every month, so each month is formatted once.
        for (int month = 1; month <= 12; ++month)
            texts << picture.format(Value(dateSerial(2088, month, 28)));
        return texts;
    case Picture::Kind::Time:
        // Each hour 0 to 23 is formatted once.
        for (int hour = 0; hour < 24; ++hour)
            texts << picture.format(Value(clockValue(hour, 58)));
        return texts;
    case Picture::Kind::String:
    case Picture::Kind::Plain: return texts;
    }
    // Reached only for a kind that the switch does not list.
    return texts;
}

int widestPictureWidth(const Picture &picture, const QFontMetricsF &metrics)
{
    // Width W times the average character width: W 10 at 6.4 px gives 64 px.
    if (picture.kind() == Picture::Kind::String)
        return int(std::ceil(picture.width() * metrics.averageCharWidth()));
    qreal widest = 0;
    for (const QString &text : pictureSampleTexts(picture))
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return int(std::ceil(widest));
}

int listCellTextMargin(const QWidget *list)
{
    // As the style draws an item view's text inside its cell.
    const QStyle *style = list ? list->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
}

int listColumnFloor(const QAbstractItemView &list, const QHeaderView &header, int column, const Picture &picture,
                    int indent)
{
    // Doubled because the margin is kept on both sides of the text.
    const int margin = 2 * listCellTextMargin(&list);
    const int value = widestPictureWidth(picture, QFontMetricsF(list.font(), &list)) + margin + indent;
    // The header's hint wins when it is wider, so the header text is never cut.
    return std::max(value, header.sectionSizeHint(column));
}

} // namespace gig::platform
