/*
 * Draws a page's items in their stored order with a QPainter, mapping report units onto the target
 * rectangle through one translate and scale, so each item keeps its report coordinates; report
 * fonts become QFonts sized in those units. Colour references that give no valid colour fall back
 * to black for pens, and -1 marks no fill.
 */
#include "platform/report/page_painter.h"

#include "platform/core/shown_text.h"
#include "platform/ui/colour_ref.h"

#include <QFont>
#include <QPainter>

namespace gig::platform {

namespace {

QColor colourOr(qint32 ref, const QColor &fallback)
{
    const QColor colour = colourFromRef(ref);
    return colour.isValid() ? colour : fallback;
}

Qt::Alignment alignment(ReportAlign align)
{
    // Every alignment is centred vertically in its rectangle; Left and any other value align left.
    switch (align) {
    case ReportAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ReportAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ReportAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

QFont reportQFont(const ReportFont &font)
{
    QFont result(font.family);
    // Report units are thousandths of an inch and a point is 1/72 inch.
    result.setPixelSize(qMax(1, qRound(font.pointSize * 1000.0 / 72.0)));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    // Text is laid out in report units and scaled afterwards: hinting for the small scaled
    // size would change the widths from one zoom to the next.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

void paintPage(QPainter &painter, const PageDocument &document, const Page &page,
               const QRectF &target)
{
    // An empty page size would divide by zero in the scale below.
    if (document.pageSize.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // A page 8500 units wide drawn into 850 pixels gives a scale of 0.1.
    painter.scale(target.width() / document.pageSize.width(),
                  target.height() / document.pageSize.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Built once per call in the order of document.fonts, so a PageText's font index reaches the
    // matching QFont.
    std::vector<QFont> fonts;
    fonts.reserve(document.fonts.size());
    for (const ReportFont &font : document.fonts)
        fonts.push_back(reportQFont(font));

    for (const PageItem &item : page.items) {
        if (const auto *text = std::get_if<PageText>(&item)) {
            // The fill is painted before the empty-text check, so a blank cell still shows its
            // background.
            if (text->fillColour != -1)
                painter.fillRect(text->rect, colourFromRef(text->fillColour));
            if (text->text.isEmpty())
                continue;
            const ReportFont &font = document.fonts.at(text->font);
            painter.setFont(fonts.at(text->font));
            painter.setPen(colourOr(font.colour, Qt::black));
            painter.drawText(text->rect, int(alignment(text->align)) | Qt::TextSingleLine,
                             onOneLine(text->text));
        } else if (const auto *line = std::get_if<PageLine>(&item)) {
            // Widths below 1 are drawn as one report unit, so the line scales with the page.
            painter.setPen(QPen(colourOr(line->colour, Qt::black), qMax(1, line->width)));
            painter.drawLine(line->from, line->to);
        } else if (const auto *box = std::get_if<PageBox>(&item)) {
            painter.setPen(box->lineWidth > 0
                               ? QPen(colourOr(box->lineColour, Qt::black), box->lineWidth)
                               : QPen(Qt::NoPen));
            painter.setBrush(box->fillColour != -1 ? QBrush(colourFromRef(box->fillColour))
                                                   : QBrush(Qt::NoBrush));
            painter.drawRect(box->rect);
            // Cleared so one box's brush does not carry into later painting.
            painter.setBrush(Qt::NoBrush);
        } else if (const auto *image = std::get_if<PageImage>(&item)) {
            painter.drawImage(QRectF(image->rect), document.images.at(image->image));
        }
    }
    painter.restore();
}

} // namespace gig::platform
