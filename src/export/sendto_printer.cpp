/*
 * Prints a list's rows as a report built at run time on the report engine, scaled to the printer's
 * paper and split into vertical strips when the list is too wide. SendTo_Printer picks the paper
 * and sets up a SendToPrinter. Its openReport sizes the page, works out the strips and lines per
 * page and builds the first strip's headings, and createDetail builds the record band.
 * PrinterWindow then calls printRecord once per step through a ReportRenderer, and next() starts
 * each later strip. The pages are then put in reading order, optionally previewed, and sent to the
 * printer or a PDF file. The band controls live in `report` and are found again by the indexes
 * kept in m_detailBox, m_pageText, m_detailControl and m_iconControl, so the bands must be rebuilt
 * before those indexes are used.
 */
#include "export/sendto_printer.h"

#include "export/sendto_process.h"
#include "export/sendto_targets.h"
#include "export/sendto_trace.h"
#include "export/sendto_window.h"

#include "platform/core/text.h"
#include "platform/errors/error_manager.h"
#include "platform/report/default_printer.h"
#include "platform/report/page_painter.h"
#include "platform/report/print_preview.h"
#include "platform/report/printer_system.h"
#include "platform/report/report_print.h"
#include "platform/report/report_renderer.h"
#include "platform/threads/handover.h"
#include "platform/ui/colour_ref.h"
#include "platform/ui/column_width.h"
#include "platform/ui/response_code.h"
#include "platform/ui/save_file_dialog.h"
#include "platform/ui/window_events.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace gig::system {

namespace {

using platform::ReportAlign;
using platform::ReportControl;
using platform::ReportControlKind;

// Where the bands stand on the paper, and the heading and footer boxes.
constexpr int kReportX = 406;
constexpr int kHeaderY = 406;
constexpr int kBottomMargin = 300;
constexpr int kHeaderBoxY = 156; // at the least: the box starts below the title's line
constexpr double kTitlePoints = 14;
constexpr int kFooterHeight = 300;
constexpr qint32 kHeadingFill = 0xE3DFE0; // E0DFE3 as red, green, blue
constexpr qint32 kShadeFill = 0xF8F8F8;
constexpr qint32 kWhite = 0xFFFFFF;
// An icon takes a square of this side at the left of its cell, drawn from a 32-pixel picture.
constexpr int kIconSide = 240;
constexpr int kIconPixels = 32;
// Below this many thousandths of an inch per list unit, the list is printed across the paper.
constexpr double kSmallest = 16.0;

// Printer paper codes 1 to 41: width and height in thousandths of an inch.
constexpr int kPaper[41][2] = {
    {8500, 11000},  {8500, 11000},  {11000, 17000}, {17000, 11000}, {8500, 14000}, {5500, 8500},
    {7250, 10500},  {11688, 16500}, {8250, 11688},  {8250, 11688},  {5844, 8250},  {9842, 13937},
    {7165, 10118},  {8500, 13000},  {8464, 10826},  {14000, 10000}, {17000, 11000}, {8500, 11000},
    {3875, 8875},   {4125, 9500},   {4500, 10375},  {4500, 11000},  {5000, 11500}, {10000, 10000},
    {10000, 10000}, {10000, 10000}, {4330, 8660},   {6377, 9015},   {12755, 18031}, {9015, 12755},
    {4488, 6377},   {4488, 9015},   {9842, 13897},  {6929, 9842},   {6929, 4921},  {4300, 9055},
    {3875, 7500},   {3625, 6500},   {14875, 11000}, {8500, 12000},  {8500, 13000},
};

// The paper code of a printer's paper; 0 when it has none of the codes.
int paperCode(const QPrinter &printer)
{
    // Maps Qt page size ids to paper codes; any id not listed, a custom size included, gives 0
    // below.
    static const std::pair<QPageSize::PageSizeId, int> codes[] = {
        {QPageSize::Letter, 1},   {QPageSize::Tabloid, 3},  {QPageSize::Ledger, 4},    {QPageSize::Legal, 5},
        {QPageSize::Executive, 7}, {QPageSize::A3, 8},      {QPageSize::A4, 9},        {QPageSize::A5, 11},
        {QPageSize::B4, 12},      {QPageSize::B5, 13},      {QPageSize::Folio, 14},    {QPageSize::Comm10E, 20},
        {QPageSize::DLE, 27},     {QPageSize::C5E, 28},
    };
    const QPageSize::PageSizeId id = printer.pageLayout().pageSize().id();
    for (const auto &[size, code] : codes) {
        if (size == id)
            return code;
    }
    return 0;
}

// The comparison is case-sensitive: "Right", an empty word or any other text gives Left.
ReportAlign alignOf(const QString &word)
{
    return word == QStringLiteral("right")    ? ReportAlign::Right
           : word == QStringLiteral("center") ? ReportAlign::Center
                                              : ReportAlign::Left;
}

// Callers may pass an empty rect and set it afterwards, as titleControl does.
ReportControl textControl(const QString &text, const QRect &rect, ReportAlign align, double points)
{
    ReportControl control;
    control.kind = ReportControlKind::Text;
    control.text = text;
    control.rect = rect;
    control.align = align;
    control.font.family = QStringLiteral("Tahoma");
    control.font.pointSize = points;
    return control;
}

// The title, centred on a line of its own across the band.
ReportControl titleControl(const QString &text, int width)
{
    ReportControl title = textControl(text, {}, ReportAlign::Center, kTitlePoints);
    // The rect's height is one line of 14-point Tahoma rounded up; openReport builds an empty
    // title only to read this height.
    title.rect = QRect(0, 0, width, int(std::ceil(QFontMetricsF(platform::reportQFont(title.font)).height())));
    return title;
}

// The blank a cell keeps between each of its edges and its text, so that a value cut at its
// cell's end stays apart from the next one: as wide as the list on screen keeps it, in
// thousandths of an inch.
int cellTextMargin()
{
    // Without a primary screen the margin is converted at 96 pixels per inch; for example 3 pixels
    // give lround(3 * 1000 / 96) = 31.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double pixelsPerInch = screen ? screen->logicalDotsPerInchX() : 96.0;
    return int(std::lround(platform::listCellTextMargin(nullptr) * 1000.0 / pixelsPerInch));
}

// A filled rectangle drawn with a line width of 0, used for the heading box, the footer and the
// record shade.
ReportControl box(const QRect &rect, qint32 fill)
{
    ReportControl control;
    control.kind = ReportControlKind::Box;
    control.rect = rect;
    control.fillColour = fill;
    control.lineWidth = 0;
    return control;
}

} // namespace

SendToPrinter::SendToPrinter() = default;

SendToPrinter::~SendToPrinter() = default;

// pagesWideCount starts at 0 because createHeader increments it before each strip, making the
// first strip number 1.
void SendToPrinter::init(SendToRows &rows, const ListBoxProperties &list)
{
    SendToBase::init(rows, list, nullptr);
    if (traceProcedures())
        trace(QStringLiteral("SendToPrinter.Init"));
    m_traceDeep = sendToSwitch(QStringLiteral("/STDebugDeep"));
    m_tracePrnAll = sendToSwitch(QStringLiteral("/STDebugPrnAll"));
    m_traceDraw = sendToSwitch(QStringLiteral("/STDebugDraw"));
    recIndex = 0;
    pagesWideCount = 0;
    pageCount = 1;
}

void SendToPrinter::setPageSize(int code)
{
    // A code outside 1 to 41 leaves paperWidth and paperHeight as they were.
    if (code < 1 || code > 41)
        return;
    paperWidth = kPaper[code - 1][0];
    paperHeight = kPaper[code - 1][1];
}

int SendToPrinter::reportWidth() const
{
    // The band width: the page width less a kReportX margin on each side.
    return report.page.pageWidth() - 2 * kReportX;
}

void SendToPrinter::openReport(int code)
{
    // Code 0 gives letter, the same size as row 1 of kPaper.
    if (code != 0) {
        setPageSize(code);
    } else {
        paperWidth = 8500;
        paperHeight = 11000;
    }
    maxCols = std::min(maxCols, MaxColumns);
    // There cannot be more strips than visible grid columns.
    if (runningColumns < pagesWide)
        pagesWide = runningColumns;
    // At least 1, so a list with no width cannot divide by zero.
    const int total = std::max(totalWidth, 1);
    // With 8500-wide paper and lineSpacing 20, usable is 8500 - 812 - 40 = 7648; a list 600 units
    // wide gives 12.75, below kSmallest, so the page turns landscape.
    const int usable = paperWidth - 2 * kReportX - 2 * lineSpacing;
    widthFactor = pagesWide < 2 ? double(usable) / total : double(usable) * pagesWide / total;

    platform::ReportPageSetup &page = report.page;
    page.paperWidth = paperWidth;
    page.paperHeight = paperHeight;
    // The orientation is decided by this first estimate on portrait width, before the band width
    // is known.
    page.landscape = widthFactor < kSmallest;
    page.marginLeft = page.marginRight = kReportX;
    page.marginTop = kHeaderY;
    page.marginBottom = kBottomMargin;
    // Recomputed for the whole list from the band width of the page set just above; chooseStrip
    // later replaces it for each strip.
    widthFactor = double(reportWidth() - 2 * lineSpacing) / total;

    // pagesWide 0 asks for the count to be worked out: one page when the list fits, otherwise a
    // page each time the columns added so far would be printed below kSmallest per unit.
    if (pagesWide == 0) {
        if (widthFactor >= kSmallest) {
            pagesWide = 1;
        } else {
            int sum = 0;
            for (int i = 1; i <= maxCols; ++i) {
                if (!clm[i].exists)
                    continue;
                // The column that tips the sum over is counted in the strip being closed, since
                // the sum restarts at 0 after it.
                sum += clm[i].width;
                if (double(reportWidth() - 2 * lineSpacing) / sum < kSmallest) {
                    ++pagesWide;
                    sum = 0;
                }
            }
            // Columns left over after the last closed strip need one more page.
            if (sum != 0)
                ++pagesWide;
        }
    }
    pagesWide = std::clamp(pagesWide, 1, 255);
    if (debugOutput)
        trace(QStringLiteral("SendToPrinter.OpenReport: paper %1 x %2, pages wide %3, factor %4")
                  .arg(paperWidth)
                  .arg(paperHeight)
                  .arg(pagesWide)
                  .arg(widthFactor));

    // headerRows rows of lineHeight - cellSpacing plus one cellSpacing; with the defaults 240 and
    // 10 and two rows: 230 * 2 + 10 = 470.
    const int headerBoxHeight = (lineHeight - cellSpacing) * headerRows + cellSpacing;
    report.name = header;
    // The heading box starts at kHeaderBoxY or one cellSpacing below the title line, whichever is
    // lower.
    m_headerBoxY = std::max(kHeaderBoxY, titleControl({}, 0).rect.height() + cellSpacing);
    report.pageHeader.height = m_headerBoxY + headerBoxHeight + cellSpacing;
    report.detail.height = lineHeight * std::max(linesPerDetail, 1);
    report.pageFooter.height = kFooterHeight;
    const int body = report.page.bodyRect().height();
    // The body left between the header and footer bands, divided into detail bands, at least one.
    linesPerPage = std::max(1, (body - report.pageHeader.height - report.pageFooter.height) / report.detail.height);
    // One running row loses a fifteenth of its lines (60 become 56); two running rows lose one
    // line.
    if (runningRows == 1)
        linesPerPage -= linesPerPage / 15;
    else if (runningRows == 2)
        linesPerPage -= 1;
    linesPerPage = std::max(linesPerPage, 1);
    // Full rows of pages times the strips; no records still count as one row. For example 100
    // records at 45 lines and 2 strips: (99 / 45 + 1) * 2 = 6.
    totalPages = int((std::max<qint64>(records(), 1) - 1) / linesPerPage + 1) * pagesWide;

    // The footer's second control, index 1, is the page text that updatePageText fills in.
    report.pageFooter.controls = {box(QRect(0, 31, reportWidth(), 208), kHeadingFill),
                                  textControl({}, QRect(0, 31, reportWidth(), 208), ReportAlign::Center, 8)};
    m_pageText = 1;
    // Builds the first strip, which chooses its columns and sets widthFactor for the trace below
    // and for createDetail.
    createHeader(true);
    if (!m_traceDeep)
        return;
    for (int i = 1; i <= maxCols; ++i) {
        if (!clm[i].exists)
            continue;
        // x is measured from the strip's first column, so each strip starts at the band's left
        // edge.
        const int x = int((clm[i].runningWidth - startWidth) * widthFactor) + lineSpacing;
        const int width = int(clm[i].width * widthFactor);
        trace(QStringLiteral("SendToPrinter.OpenReport: Column: %1 x: %2 width: %3 right: %4 header width: %5%6")
                  .arg(i)
                  .arg(x)
                  .arg(width)
                  .arg(x + width)
                  .arg(reportWidth())
                  .arg(inStrip(i) ? QString() : QStringLiteral(" (a later page across)")));
    }
}

bool SendToPrinter::inStrip(int column) const
{
    // For a single strip, lastRunningColumn is MaxColumns + 1, so every existing column from
    // firstRunningColumn on is included.
    return clm[column].exists && clm[column].runningColumn >= firstRunningColumn &&
           clm[column].runningColumn <= lastRunningColumn;
}

// Picks the columns of the current strip, walking them in order from the strip's first grid
// column. Unless it is the last, a strip must end once it reaches past its share of the list's
// width, once it (with the next column) is wider than an even share of what is left for the
// strips still to come, or when fewer grid columns would be left than strips. An ungrouped
// column, or the first of a group after one, then ends it at once; inside a group the strip
// runs on to the group's last column.
void SendToPrinter::chooseStrip()
{
    // x0 is the strip's left edge in list units, the running width of its first grid column.
    const qint64 total = std::max(totalWidth, 1);
    const qint64 x0 = clm[firstColumn].runningWidth;
    // createHeader has already counted this strip, so reaching pagesWide marks the last strip,
    // which takes every column left.
    const bool lastStrip = pagesWideCount >= pagesWide;
    // The strips still to come after this one; for the first of 3 this is 2.
    const qint64 stripsLeft = pagesWide - pagesWideCount;
    pageWidth = 0;
    int taken = 0;          // the columns and groups closed so far
    int groupWidth = 0;     // the open group's width
    int lineWidth = 0;      // the open group's current line
    int previousGroup = 0;  // the group of the column taken last, 0 for none
    bool toGroupEnd = false;
    for (int i = 1; i <= maxCols; ++i) {
        const Column &c = clm[i];
        // Columns of earlier strips are skipped; this strip starts at firstRunningColumn.
        if (!c.exists || c.runningColumn < firstRunningColumn)
            continue;
        // An ungrouped column closes any open group, adding that group's full width and its own
        // width to taken.
        if (c.groupNo == 0) {
            if (toGroupEnd)
                break;
            // A column already marked to end the strip stops the loop before this column is taken.
            taken += groupWidth + c.width;
            groupWidth = lineWidth = 0;
            previousGroup = 0;
        } else if (c.groupNo == previousGroup) {
            lineWidth += c.width;
        } else {
            if (toGroupEnd)
                break;
            // A new group closes the previous one and opens with its full width, its line starting
            // with this column.
            taken += groupWidth;
            groupWidth = grp[c.groupNo].width;
            lineWidth = c.width;
        }
        lastRunningColumn = std::max(lastRunningColumn, c.runningColumn);
        lastStripColumn = i;
        // Ungrouped: taken already holds the column. First column of a group following another
        // group: the whole new group. Otherwise: taken plus the current line.
        if (c.groupNo == 0)
            pageWidth = taken;
        else if (previousGroup != 0 && c.groupNo != previousGroup)
            pageWidth = taken + groupWidth;
        else
            pageWidth = taken + lineWidth;
        // The next column of the group starts a new stacked line.
        if (c.lastOnLine)
            lineWidth = 0;
        if (!lastStrip) {
            int next = i + 1;
            while (next <= maxCols && !clm[next].exists)
                ++next;
            const bool hasNext = next <= maxCols;
            // The next column adds width only when it lies past the strip's grid columns; a column
            // stacked in the same grid column adds nothing.
            const qint64 nextWidth = hasNext && clm[next].runningColumn > lastRunningColumn ? clm[next].width : 0;
            const qint64 right = x0 + pageWidth;
            // Past this strip's share of the list: with total 1000 and 2 strips, the first strip
            // is past its share once right exceeds 500.
            const bool pastShare = right * pagesWide > total * pagesWideCount;
            // Wider than an even share of what remains: with pageWidth 400, next 200 and one strip
            // left, 600 > 1000 - 600 is false, so the strip goes on.
            const bool widerThanRest = (pageWidth + nextWidth) * stripsLeft > total - right;
            // The next grid column r leaves R - r + 1 columns; stopping when r + stripsLeft > R
            // keeps at least one grid column for each strip still to come.
            const bool tooFewLeft =
                runningColumns >= pagesWide && hasNext && clm[next].runningColumn + stripsLeft > runningColumns;
            if (pastShare || widerThanRest || tooFewLeft) {
                // After an ungrouped column (or at the first column of a group that follows one)
                // the strip ends at once; inside a group it runs on until the next ungrouped
                // column or new group.
                if (previousGroup == 0)
                    break;
                toGroupEnd = true;
            }
        }
        previousGroup = c.groupNo;
    }
    // The strip is stretched to fill the band; for example a band of 10000 with lineSpacing 20 and
    // pageWidth 500 gives (10000 - 40) / 500 = 19.92.
    widthFactor = double(reportWidth() - 2 * lineSpacing) / std::max(pageWidth, 1);
}

void SendToPrinter::createHeader(bool firstStrip)
{
    if (traceProcedures())
        trace(QStringLiteral("SendToPrinter.CreateHeader"));
    // A later strip starts on a new page and takes up from the columns after the previous strip's.
    if (!firstStrip) {
        if (m_renderer)
            m_renderer->newPage();
        firstColumn = lastStripColumn + 1;
        firstRunningColumn = lastRunningColumn + 1;
    }
    maxCols = std::min(maxCols, MaxColumns);
    ++pagesWideCount;
    // With one strip, every column is taken, and MaxColumns + 1 lies beyond any grid column.
    if (pagesWide <= 1) {
        lastStripColumn = maxCols;
        lastRunningColumn = MaxColumns + 1;
        pageWidth = totalWidth;
    } else {
        chooseStrip();
    }
    linesOnThisPage = 0;
    totalLinesPrinted = 0;
    // setDetail adds pagesWide at each page's first line, so strip k is numbered k, k + pagesWide,
    // and so on; for strip 2 of 3 this starts at -1, giving 2, 5, 8. This matches arrangePages'
    // reading order.
    pageCount = pagesWideCount - pagesWide;
    // startWidth is the running width of the first existing column from firstColumn on, which
    // positions become relative to.
    startWidth = clm[std::max(firstColumn, 1)].runningWidth;
    for (int i = firstColumn; i <= maxCols; ++i) {
        if (clm[i].exists) {
            startWidth = clm[i].runningWidth;
            break;
        }
    }

    const int width = reportWidth();
    const int headerBoxHeight = (lineHeight - cellSpacing) * headerRows + cellSpacing;
    std::vector<ReportControl> &controls = report.pageHeader.controls;
    // Replaces the previous strip's header controls.
    controls = {titleControl(platform::clip(header), width),
                box(QRect(0, m_headerBoxY, width, headerBoxHeight), kHeadingFill)};
    // The headings move down with the box, and stand over their values.
    const int headingsY = headerYPos + m_headerBoxY - kHeaderBoxY;
    const int margin = cellTextMargin();
    std::array<bool, MaxColumns + 1> groupPlaced{};
    for (int i = 1; i <= maxCols; ++i) {
        if (!inStrip(i))
            continue;
        const Column &c = clm[i];
        // The heading sits one text margin inside its cell, as the values do in createDetail.
        const int x = int((c.runningWidth - startWidth) * widthFactor) + lineSpacing + margin;
        const bool titled = c.groupNo != 0 && !platform::clip(grp[c.groupNo].header).isEmpty();
        // Columns of a titled group move down one row, which leaves the top row for the group's
        // title; other columns in running row 1 use row 0.
        const int row = titled ? c.runningRow : c.runningRow - 1;
        const int y = headingsY + (lineHeight - cellSpacing) * row + cellSpacing;
        const int headingWidth = std::max(int(c.width * widthFactor) - 2 * margin, 1);
        controls.push_back(
            textControl(platform::clip(c.header), QRect(x, y, headingWidth, lineHeight), alignOf(c.headerAlign), 8));
        // Each group title is placed once, at the first strip column of its group, spanning the
        // group's scaled width.
        if (titled && !groupPlaced[std::size_t(c.groupNo)]) {
            groupPlaced[std::size_t(c.groupNo)] = true;
            const Group &g = grp[c.groupNo];
            const int groupWidth = std::max(int(g.width * widthFactor) - 2 * margin, 1);
            controls.push_back(textControl(platform::clip(g.header), QRect(x, headingsY + cellSpacing, groupWidth, lineHeight),
                                           alignOf(g.headerAlign), 8));
        }
    }
}

void SendToPrinter::createDetail()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToPrinter.CreateDetail"));
    std::vector<ReportControl> &controls = report.detail.controls;
    // The band's first control, index 0 (m_detailBox), is the shade box that shadeRecord shows or
    // hides.
    controls = {box(QRect(0, 0, reportWidth(), report.detail.height), kShadeFill)};
    m_detailBox = 0;
    // -1 marks a slot with no control; the size covers every index up to maxCols.
    m_detailControl.assign(std::size_t(MaxColumns + 2), -1);
    m_iconControl.assign(std::size_t(MaxColumns + 2), -1);
    const int margin = cellTextMargin();
    for (int i = 1; i <= maxCols; ++i) {
        if (!inStrip(i))
            continue;
        const Column &c = clm[i];
        const int cellX = int((c.runningWidth - startWidth) * widthFactor) + lineSpacing;
        // Stacked running rows take successive lines within the detail band.
        const int line = lineHeight * (c.runningRow - 1);
        int x = cellX + margin;
        int width = int(c.width * widthFactor) - 2 * margin;
        // An icon takes a hidden square at the cell's left edge, and the text moves to its right,
        // keeping the margin only on its right side.
        if (c.icon != 0) {
            ReportControl image;
            image.kind = ReportControlKind::Image;
            image.rect = QRect(cellX, line, kIconSide, kIconSide);
            image.visible = false;
            m_iconControl[std::size_t(i)] = int(controls.size());
            controls.push_back(image);
            x = cellX + kIconSide;
            width = int(c.width * widthFactor) - kIconSide - margin;
        }
        m_detailControl[std::size_t(i)] = int(controls.size());
        // The text is offset one cellSpacing down and loses that height, so it stays inside its
        // line.
        controls.push_back(textControl({}, QRect(x, cellSpacing + line, std::max(width, 1), lineHeight - cellSpacing),
                                       alignOf(c.align), 8));
    }
}

void SendToPrinter::shadeRecord()
{
    ReportControl &shade = report.detail.controls[m_detailBox];
    // greenBar 0 shows the shade and then flips to 1, so shaded and plain records alternate; 2
    // never shows it and never changes.
    shade.visible = greenBar == 0;
    if (m_tracePrnAll)
        trace(QStringLiteral("SendToPrinter.GreenBar: Record: %1 shaded: %2 detail band height: %3 line on page: %4 "
                             "header band height: %5 footer band height: %6")
                  .arg(recIndex)
                  .arg(shade.visible ? 1 : 0)
                  .arg(report.detail.height)
                  .arg(linesOnThisPage == linesPerPage ? 1 : linesOnThisPage + 1)
                  .arg(report.pageHeader.height)
                  .arg(report.pageFooter.height));
    if (greenBar != 2)
        greenBar = greenBar == 0 ? 1 : 0;
}

void SendToPrinter::updatePageText()
{
    // The text reads "Page n/total", with n from pageCount.
    report.pageFooter.controls[m_pageText].text = QStringLiteral("Page %1/%2").arg(pageCount).arg(totalPages);
}

void SendToPrinter::setDetail()
{
    // The count wraps only when the record after a full page arrives, the same point at which
    // endPage has started the new page.
    if (linesOnThisPage == linesPerPage)
        linesOnThisPage = 0;
    ++linesOnThisPage;
    ++totalLinesPrinted;
    // A page's first line advances the page number by pagesWide, so that the strips interleave.
    if (linesOnThisPage == 1) {
        pageCount += pagesWide;
        updatePageText();
    }
    for (int i = 1; i <= maxCols; ++i) {
        const int index = m_detailControl[std::size_t(i)];
        // Columns outside the current strip have no control and are skipped.
        if (index < 0)
            continue;
        ReportControl &cell = report.detail.controls[std::size_t(index)];
        cell.text = cellText(i);
        if (m_tracePrnAll)
            trace(QStringLiteral("SendToPrinter.SetDetail: Column: %1 text: %2 picture: %3 justification: %4")
                      .arg(i)
                      .arg(cell.text, clm[i].picture, clm[i].align));
        const int style = fontStyle(i);
        // Style values below 4096 carry the weight; 4096 and above mark italic. For example 4796
        // is 700, so bold, and italic.
        cell.font.bold = (style % 4096) >= 700;
        cell.font.italic = style >= 4096;
        cell.font.pointSize = fontSize(i) > 0 ? fontSize(i) : 8;
        const qint32 colour = fontColor(i);
        // A colour of -1 prints as 0.
        cell.font.colour = colour == -1 ? 0 : colour;
        // A cell fill is set only when the shade is suppressed; white, like the shaded case, gives
        // -1.
        qint32 fill = greenBar == 2 ? fontBackGroundColor(i) : -1;
        if (fill == kWhite)
            fill = -1;
        cell.fillColour = fill;
        showIcon(i);
    }
}

void SendToPrinter::showIcon(int column)
{
    const int index = m_iconControl[std::size_t(column)];
    if (index < 0)
        return;
    ReportControl &image = report.detail.controls[std::size_t(index)];
    const qint64 number = row().field(clm[column].icon).toInteger();
    // Hidden first, so an icon from the previous record does not stay when this one has none or
    // cannot be drawn.
    image.visible = false;
    if (number < 1 || number > MaxStyles - 1 || !icons[number].exists || !m_renderer)
        return;
    // greenBar has already been flipped by shadeRecord, so 1 here means this record's shade is
    // showing and the icon is drawn on the shade colour.
    image.text = iconImage(int(number), greenBar != 0 ? kShadeFill : kWhite);
    image.visible = !image.text.isEmpty();
}

QString SendToPrinter::iconImage(int number, qint32 background)
{
    const auto key = std::pair(number, background);
    // Icons are cached per number and background for the whole print.
    if (const auto found = m_iconImages.find(key); found != m_iconImages.end())
        return found->second;
    // The entry is created empty before loading, so an icon that fails to load stays empty and is
    // not tried again; std::map keeps this reference valid.
    QString &name = m_iconImages[key];
    const QString source = platform::clip(icons[number].iconName);
    QImage picture;
    // A name holding '~' is taken from the program's resources; any other name is loaded as a
    // file.
    if (source.contains(u'~')) {
        // Linked into the program.
        if (m_traceDraw)
            trace(QStringLiteral("SendToPrinter.SetDetail: Icon %1 from the program's resource %2").arg(number).arg(source));
        const QIcon icon = platform::ds_GetHIcon(source);
        if (!icon.isNull())
            picture = icon.pixmap(kIconPixels, kIconPixels).toImage();
        if (picture.isNull()) {
            trace(QStringLiteral("In SetDetail, Cannot load the icon from resource - an error occured getting the "
                                 "handle to the icon."));
            return name;
        }
    } else {
        if (m_traceDraw)
            trace(QStringLiteral("SendToPrinter.SetDetail: Icon %1 from the file %2").arg(number).arg(source));
        if (!picture.load(source)) {
            if (m_traceDraw)
                trace(QStringLiteral("SendToPrinter.SetDetail: Icon %1 could not be loaded").arg(number));
            return name;
        }
    }
    if (m_traceDraw)
        trace(QStringLiteral("SendToPrinter.SetDetail: Icon %1 of %2 x %3 drawn on %4 x %4 over %5")
                  .arg(number)
                  .arg(picture.width())
                  .arg(picture.height())
                  .arg(kIconPixels)
                  .arg(QStringLiteral("%1").arg(background, 6, 16, QLatin1Char('0')).toUpper()));
    // The picture is scaled onto an opaque 32-pixel square filled with the background, so that
    // transparent parts match the cell.
    QImage canvas(kIconPixels, kIconPixels, QImage::Format_RGB32);
    canvas.fill(platform::colourFromRef(background));
    QPainter painter(&canvas);
    painter.drawImage(canvas.rect(), picture);
    painter.end();
    name = QStringLiteral("icon %1 on %2").arg(number).arg(background);
    // showIcon only calls this with a renderer present.
    m_renderer->setImage(name, canvas);
    return name;
}

int SendToPrinter::next()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToPrinter.Next Top"));
    int answer = SendToBase::next();
    // An answer of 5 while strips remain starts the next strip: new headings and cells, and the
    // shade starting again, unless it is suppressed.
    if (answer == 5 && pagesWideCount < pagesWide) {
        recIndex = 0;
        createHeader(false);
        createDetail();
        if (greenBar != 2)
            greenBar = 0;
        answer = SendToBase::next();
    }
    return answer;
}

bool SendToPrinter::printRecord()
{
    if (next() != 0)
        return false;
    // Shading comes first, because showIcon reads greenBar after shadeRecord has flipped it.
    shadeRecord();
    setDetail();
    m_renderer->printBand(report.detail);
    endPage();
    return true;
}

void SendToPrinter::endPage()
{
    // A full page breaks only while records remain in this strip; the last page of a strip is
    // ended by createHeader instead, so no blank page follows.
    if (linesOnThisPage >= linesPerPage && totalLinesPrinted < records()) {
        if (debugOutput)
            trace(QStringLiteral("SendToPrinter.EndPage: Ending. LPP: %1").arg(linesPerPage));
        if (m_renderer)
            m_renderer->newPage();
    }
}

int SendToPrinter::getProgress()
{
    // For example 200 records, 2 strips, strip 2 at record 50: (50 + 200) * 100 / 400 = 62.
    const qint64 all = records() * pagesWide;
    return all > 0 ? int((recIndex + records() * (pagesWideCount - 1)) * 100 / all) : 0;
}

void SendToPrinter::arrangePages(std::vector<platform::Page> &pages)
{
    if (traceProcedures())
        trace(QStringLiteral("SendToPrinter.ArrangePages"));
    const int count = int(pages.size());
    // A single strip, or no more pages than strips, is left in the order printed.
    if (pagesWide <= 1 || pagesWide >= count) {
        trace(QStringLiteral("In Arrange Pages: Report only %1 pages wide and %2 in total - no arranging necessary")
                  .arg(pagesWide)
                  .arg(count));
        return;
    }
    if (count % pagesWide != 0) {
        trace(QStringLiteral("Error in Arranging Pages: TotalPages is not a multiple of PagesWide: %1/%2")
                  .arg(count)
                  .arg(pagesWide));
        return;
    }
    // Pages come strip by strip, so row i of strip j is at rows * (j - 1) + i - 1; 6 pages 2 wide
    // are taken as 0, 3, 1, 4, 2, 5.
    const int rows = count / pagesWide;
    std::vector<platform::Page> arranged;
    arranged.reserve(pages.size());
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= pagesWide; ++j)
            arranged.push_back(std::move(pages[std::size_t(rows * (j - 1) + i - 1)]));
    }
    pages = std::move(arranged);
}

namespace {

bool nowhereToPrint(const QPrinter &printer)
{
    const platform::PrinterSystem &system = platform::printerSystem();
    // With no printer selected there is nowhere to print unless an output file is set; with one
    // selected, there is nowhere when the system lists no printers.
    return system.selected(printer).isEmpty() ? printer.outputFileName().isEmpty() : system.printerNames().isEmpty();
}

// The PDF file to print to, proposed under the list's title; empty when the user cancels.
QString askPdfFile(const QString &header)
{
    return platform::askPdfFileName(sendToDefaultFileName({}, header, FormatPdf));
}

class PrinterWindow : public ProcessWindow {
public:
    PrinterWindow(SendToPrinter &printer)
        : ProcessWindow(QStringLiteral("SendTo_Printer"), "Progress...")
        , m_printer(printer)
        , m_renderer(printer.report)
    {
    }

    // Valid after run(), while the window and its renderer still exist.
    platform::PageDocument pages() { return m_renderer.finish(); }

protected:
    bool prepare() override
    {
        // The exporter prints through this window's renderer only between prepare and finish.
        m_printer.setRenderer(&m_renderer);
        m_renderer.begin();
        return true;
    }
    bool step() override
    {
        if (!m_printer.printRecord())
            return false;
        // Each step prints one record and then updates the progress display.
        m_printer.displayProgress(m_progress, thermometer(), percentText());
        return true;
    }
    void finish() override { m_printer.setRenderer(nullptr); }
    bool failed() const override { return m_printer.readFailed(); }

private:
    SendToPrinter &m_printer;
    platform::ReportRenderer m_renderer;
    int m_progress = 0;
};

} // namespace

void SendTo_Printer(SendToRows &rows, const ListBoxProperties &list, int preview, bool suppressGreenBar,
                    int pagesWide, const QString &header)
{
    QPrinter &printer = platform::defaultPrinter();
    int code = paperCode(printer);
    // Unknown paper becomes A4 on both the report and the printer, so the layout and the paper
    // agree.
    if (code == 0) {
        code = 9;
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    SendToPrinter exporter;
    exporter.pagesWide = pagesWide;
    if (suppressGreenBar) {
        exporter.greenBar = 2;
    } else {
        exporter.forceColorFg = -1;
        exporter.maxBrightness = 0;
    }
    // lineSpacing and header are set after init and before openReport, which uses both.
    exporter.init(rows, list);
    exporter.lineSpacing = 20;
    exporter.header = header;
    exporter.preview = preview;
    exporter.openReport(code);
    // Needs the first strip chosen by openReport's createHeader.
    exporter.createDetail();

    int response = platform::RequestCancelled;
    platform::PageDocument pages;
    {
        PrinterWindow window(exporter);
        response = window.run();
        pages = window.pages();
    }
    // The response is recorded even when printing did not complete.
    platform::lastResponse() = std::uint8_t(response);
    if (response != platform::RequestCompleted)
        return;
    // Arranged before the preview, so the preview shows the pages in reading order.
    exporter.arrangePages(pages.pages);
    if (preview == 1) {
        platform::PrintPreview::Options options;
        options.zoom = 100;
        if (platform::PrintPreview::run(pages, options) != platform::PrintPreview::PrintRequested)
            return;
    }
    // With nothing to print on (no printer installed, or a PDF printer without its file), the
    // pages go to a PDF file the user names, asked for again at each print.
    QPrinter pdf(QPrinter::HighResolution);
    QPrinter *target = &printer;
    if (nowhereToPrint(printer)) {
        const QString file = askPdfFile(header);
        if (file.isEmpty()) {
            platform::lastResponse() = std::uint8_t(platform::RequestCancelled);
            return;
        }
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(file);
        // The PDF file keeps the printer's paper size, which the report was laid out for.
        pdf.setPageSize(printer.pageLayout().pageSize());
        target = &pdf;
    }
    QString error;
    // A print failure is reported through the exporter's error display.
    if (!platform::printPages(pages, *target, {}, &error))
        exporter.showError(error);
}

} // namespace gig::system
