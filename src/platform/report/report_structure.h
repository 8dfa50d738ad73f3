#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace gig::platform {

// A report as the engine runs it and the designer edits it. Every distance is in thousandths of
// an inch (report units); a control's rectangle is relative to the top left of its band. Code may
// build one at run time just as well as load it from a file (see report_file.h).

enum class ReportAlign { Left, Center, Right };

// What a control shows.
enum class ReportControlKind {
    Text,       // `text` as it stands
    Field,      // `text` is an expression (a field label is the simplest), shown through `picture`
    PageNumber, // the page's number, through `picture`
    PageCount,  // the number of pages of the whole run, through `picture`
    Line,       // from the rectangle's top left to its bottom right (height 0: horizontal)
    Box,        // the rectangle's frame, filled with `fillColour` unless that is -1
    Image,      // `text` names an image file; it is drawn scaled into the rectangle
    Total,      // a count of records, or the sum of the expression in `text`, see ReportTotal
};

// What a Total control adds up, and over which records: the records of the group whose footer
// (or header) holds it, else every record of the run.
enum class ReportTotal { Count, Sum };

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    qint32 colour = 0; // 0x00BBGGRR

    friend bool operator==(const ReportFont &, const ReportFont &) = default;
};

struct ReportControl {
    ReportControlKind kind = ReportControlKind::Text;
    QString name;    // the control's use name ("?STRING1"); optional
    QRect rect;      // in report units, relative to the band
    QString text;    // see ReportControlKind
    QString picture; // display picture ("@n$10.2"); empty shows the plain text
    ReportAlign align = ReportAlign::Left;
    ReportFont font;
    ReportTotal total = ReportTotal::Count;
    qint32 fillColour = -1; // background of a text or box; -1 none (transparent)
    qint32 lineColour = 0;  // of a line or a box frame
    int lineWidth = 10;     // of a line or a box frame; 0 draws no frame
    bool visible = true;

    friend bool operator==(const ReportControl &, const ReportControl &) = default;
};

enum class ReportBandKind { PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, Summary };

struct ReportBand {
    ReportBandKind kind = ReportBandKind::Detail;
    int height = 250;
    bool visible = true;
    std::vector<ReportControl> controls;

    friend bool operator==(const ReportBand &, const ReportBand &) = default;
};

// A group of records that share the value of `breakExpression`; the header prints before its
// first record and the footer after its last, the footer seeing that last record.
struct ReportGroup {
    QString name;
    QString breakExpression;
    ReportBand header{ReportBandKind::GroupHeader, 0, true, {}};
    ReportBand footer{ReportBandKind::GroupFooter, 0, true, {}};

    friend bool operator==(const ReportGroup &, const ReportGroup &) = default;
};

struct ReportPageSetup {
    QString paperName = QStringLiteral("Letter"); // for people; the size below is what counts
    int paperWidth = 8500;  // portrait width
    int paperHeight = 11000;
    bool landscape = false;
    int marginLeft = 500;
    int marginTop = 500;
    int marginRight = 500;
    int marginBottom = 500;

    // The paper as printed: width and height swapped in landscape.
    int pageWidth() const { return landscape ? paperHeight : paperWidth; }
    int pageHeight() const { return landscape ? paperWidth : paperHeight; }
    // The printable area inside the margins, in page coordinates.
    QRect bodyRect() const;

    friend bool operator==(const ReportPageSetup &, const ReportPageSetup &) = default;
};

struct ReportStructure {
    QString type;   // the report type ("SongListRpt")
    QString name;   // the report's title, as listed
    QString filter; // a record filter; a leading "=" is an expression giving the filter
    QString order;  // the records' order in the view's order syntax
    ReportPageSetup page;
    ReportBand pageHeader{ReportBandKind::PageHeader, 500, true, {}};
    std::vector<ReportGroup> groups; // outermost first
    ReportBand detail{ReportBandKind::Detail, 250, true, {}};
    ReportBand pageFooter{ReportBandKind::PageFooter, 400, true, {}};
    ReportBand summary{ReportBandKind::Summary, 0, true, {}};

    // Every band, in the order they stand on the page and in the designer: page header, the
    // group headers outermost first, detail, the group footers innermost first, summary, page
    // footer.
    std::vector<ReportBand *> bands();
    std::vector<const ReportBand *> bands() const;

    friend bool operator==(const ReportStructure &, const ReportStructure &) = default;
};

// How a report's filter or order that cannot be used is named to people: `part` ("filter" or
// "order"), its text and the fault found in it, as in 'The filter "Alb:Nope = 1 +" does not
// compile: Unexpected end of the expression.'
QString reportPartFault(const QString &part, const QString &text, const QString &fault);

// A band's name for people: "Page header", "Group footer Genre".
QString bandTitle(const ReportStructure &report, const ReportBand *band);

// Names as stored in report files and shown in the designer.
QString bandKindName(ReportBandKind kind);
QString controlKindName(ReportControlKind kind);
QString alignName(ReportAlign align);
QString totalName(ReportTotal total);
// False, leaving *kind alone, for a name that is none of them (case-blind).
bool bandKindFromName(const QString &name, ReportBandKind *kind);
bool controlKindFromName(const QString &name, ReportControlKind *kind);
bool alignFromName(const QString &name, ReportAlign *align);
bool totalFromName(const QString &name, ReportTotal *total);

} // namespace gig::platform
