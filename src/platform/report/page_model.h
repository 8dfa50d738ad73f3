#pragma once

#include "platform/report/report_structure.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <variant>
#include <vector>

namespace gig::platform {

// What rendering a report gives: pages of positioned items in report units (thousandths of an
// inch, origin at the paper's top left). The preview, the printer and every output generator
// read the same pages. Fonts and images are kept once per document and named by index, so a
// page stays small however many pages there are.

struct PageText {
    QRect rect;
    QString text;
    int font = 0; // index into PageDocument::fonts
    ReportAlign align = ReportAlign::Left;
    qint32 fillColour = -1;
};

struct PageLine {
    QPoint from;
    QPoint to;
    int width = 10;
    qint32 colour = 0;
};

struct PageBox {
    QRect rect;
    int lineWidth = 10; // 0: no frame
    qint32 lineColour = 0;
    qint32 fillColour = -1;
};

struct PageImage {
    QRect rect;
    int image = 0; // index into PageDocument::images
};

using PageItem = std::variant<PageText, PageLine, PageBox, PageImage>;

// Items in drawing order: later ones are drawn over earlier ones.
struct Page {
    std::vector<PageItem> items;
};

struct PageDocument {
    QString type;   // the report type, for output metadata
    QString name;   // the report's title
    QSize pageSize; // the paper as printed, in report units
    std::vector<Page> pages;
    std::vector<ReportFont> fonts;
    std::vector<QImage> images;

    // The index of `font` in fonts, adding it when new.
    int fontIndex(const ReportFont &font);
    int addImage(const QImage &image);
};

} // namespace gig::platform
