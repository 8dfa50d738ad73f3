#pragma once

#include "platform/report/page_model.h"

#include <QRectF>

class QFont;
class QPainter;

namespace gig::platform {

// Draws one page of a document into `target` (in the painter's coordinates), the page scaled to
// fill it. The preview, the printer and the PDF writer all draw through here.
void paintPage(QPainter &painter, const PageDocument &document, const Page &page,
               const QRectF &target);

// The QFont of a report font sized in report units, for painting in report units.
QFont reportQFont(const ReportFont &font);

} // namespace gig::platform
