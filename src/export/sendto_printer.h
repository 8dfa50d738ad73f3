#pragma once

#include "export/sendto_base.h"

#include "platform/report/page_model.h"
#include "platform/report/report_structure.h"

#include <map>
#include <memory>
#include <utility>

namespace gig::platform {
class ReportRenderer;
}

namespace gig::system {

// The printed list: a report laid out like the list box (columns, headings, justification,
// fonts, colours, shading), scaled to the paper, built at run time on the report engine. A list
// too wide for one page prints in vertical strips, `pagesWide` pages across; the pages are then
// put in reading order (the strips of the same rows one after another). Distances are in
// thousandths of an inch; the list's widths in its own units, `widthFactor` converting.
class SendToPrinter : public SendToBase {
public:
    SendToPrinter();
    ~SendToPrinter() override;

    void init(SendToRows &rows, const ListBoxProperties &list);
    // Sizes the report to the paper of a printer paper code (1 to 41; 0: letter) and lays out the
    // first strip.
    void openReport(int paperCode);
    void setPageSize(int paperCode);
    // The heading controls of a strip; a later strip (first 0) ends the page and moves on.
    void createHeader(bool firstStrip);
    void createDetail();
    // Shades every second record of a strip, the first one included.
    void shadeRecord();
    void setDetail() override;
    // The records once per strip, the next strip started after the last record.
    int next() override;
    void endPage();
    // Prints the next record through the renderer: its shade, its cells, a new page once this
    // one is full. False after the last record of the last strip.
    bool printRecord();
    int getProgress() override;
    // Puts the pages in reading order: row 1 of every strip, then row 2 ...
    void arrangePages(std::vector<platform::Page> &pages);

    // The renderer the pages are printed through, while printing.
    void setRenderer(platform::ReportRenderer *renderer) { m_renderer = renderer; }

    platform::ReportStructure report;
    double widthFactor = 0;
    int lineHeight = 240;
    int lineSpacing = 0;
    int cellSpacing = 10;
    int totalPages = 0;
    int linesPerPage = 0;
    int headerYPos = 200;
    int pagesWide = 1;
    int pagesWideCount = 0;
    int firstColumn = 1;
    int lastStripColumn = 0;
    int firstRunningColumn = 1;
    int lastRunningColumn = 1;
    int startWidth = 0;
    int pageWidth = 0;
    int pageCount = 1;
    int linesOnThisPage = 0;
    int paperWidth = 0;
    int paperHeight = 0;
    qint64 totalLinesPrinted = 0;

private:
    int reportWidth() const;
    void chooseStrip();
    bool inStrip(int column) const;
    void updatePageText();
    // The record's icon in a column's image control, hidden when the record has none.
    void showIcon(int column);
    // The name under which the renderer knows icon `number` drawn on `background` (loaded once
    // per print); empty when the icon cannot be loaded.
    QString iconImage(int number, qint32 background);

    platform::ReportRenderer *m_renderer = nullptr;
    std::vector<int> m_detailControl; // per column slot: the detail band's control, -1 none
    std::vector<int> m_iconControl;   // per column slot: the detail band's image control, -1 none
    std::map<std::pair<int, qint32>, QString> m_iconImages;
    std::size_t m_detailBox = 0;
    std::size_t m_pageText = 0;
    int m_headerBoxY = 0; // the heading box's top, below the title
    // What the printed list's own switches add to the traces: each column's place against the
    // header ("/STDebugDeep"), the bands and every cell ("/STDebugPrnAll"), the icon steps
    // ("/STDebugDraw").
    bool m_traceDeep = false;
    bool m_tracePrnAll = false;
    bool m_traceDraw = false;
};

// Prints a list's rows (the Send To printer target): with preview, the pages are shown first;
// without, they go straight to the printer chosen for printing (a PDF file when it is set to
// one). `pagesWide` 0 works the width out. Leaves the response in LastResponse.
void SendTo_Printer(SendToRows &rows, const ListBoxProperties &list, int preview, bool suppressGreenBar,
                    int pagesWide, const QString &header);

} // namespace gig::system
