#pragma once

#include "platform/report/report_structure.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <utility>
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

// A text that shows the number of pages, filled in once that is known: the index of its
// PageText among the page's items, and the picture it shows the number with.
struct PageCountText {
    std::size_t item = 0;
    QString picture;
};

namespace detail {
class PageSpool;
}

// Items in drawing order: later ones are drawn over earlier ones. A page of a long document may
// be stored away (see PageDocument::addPage): its items are then read through
// PageDocument::page() and are empty here.
struct Page {
    std::vector<PageItem> items;
    // Where a stored page lies in its document's store; 0 bytes for a page held here.
    qint64 storedAt = 0;
    qint64 storedBytes = 0;
    // Texts of the page that show the number of pages, until they are filled in (a stored page
    // keeps them with its items, and has them filled in as it is read back).
    std::vector<PageCountText> pageCounts;
    // Where each band placed on the page starts among its items, in the order placed; items
    // ahead of the first (all of them on a page made without bands) count as one band.
    std::vector<std::size_t> bandStarts;
    // Where the page footer starts among the items, NoFoot on a page without one: it stands at
    // the same place on every page, and the text output keeps it on the same line of each.
    static constexpr std::size_t NoFoot = std::size_t(-1);
    std::size_t footStart = NoFoot;

    bool isStored() const { return storedBytes > 0; }
    // Changes texts among the items held here, each named by its index; false when none of them
    // names a text.
    bool setTexts(const std::vector<std::pair<std::size_t, QString>> &texts);
};

// Copies of a document share its stored pages, which never change.
struct PageDocument {
    QString type;   // the report type, for output metadata
    QString name;   // the report's title
    QSize pageSize; // the paper as printed, in report units
    std::vector<Page> pages;
    std::vector<ReportFont> fonts;
    std::vector<QImage> images;

    // Pages held in memory before a document stores the ones added after them.
    static constexpr std::size_t ResidentPages = 32;

    // The index of `font` in fonts, adding it when new.
    int fontIndex(const ReportFont &font);
    int addImage(const QImage &image);

    // Adds a page that is not changed again, with its page-count texts. Past the first
    // ResidentPages pages, it is stored in a temporary file of the document's, so that however
    // many pages a run makes, it holds the same memory; should the file fail, pages stay here.
    void addPage(Page page, std::vector<PageCountText> pageCounts);
    // Changes texts of a page already added, each named by its index among the page's items: a
    // value known only once later pages are made. A stored page is stored again as amended.
    void setTexts(std::size_t page, const std::vector<std::pair<std::size_t, QString>> &texts);
    // Fills in the page-count texts with the number of pages now in the document: in place for
    // the pages held here, as they are read back for the stored ones.
    void fillPageCounts();
    // The page at `index` as it is drawn. A stored page is read back; the last few read stay at
    // hand, so the reference holds until several other pages have been read.
    const Page &page(std::size_t index) const;

private:
    std::shared_ptr<detail::PageSpool> m_spool;
};

} // namespace gig::platform
