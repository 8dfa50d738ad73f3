/*
 * Builds one ready-made report per report type and writes each to a freshly made report folder.
 * sampleReport() first finds the type's row in kSamples by name. layoutAt() then measures that
 * row's four columns at a font size, and the report is set upright or across the page at the size
 * that fits. The result is laid out in four parts: a page header with the title, headings and a
 * rule; a detail band with one field per column; a footer reading "Page n of m"; and a summary
 * that counts the records. ensureSampleReports() saves the samples only when it has just created
 * the folder.
 */
#include "reports/sample_reports.h"

#include "reports/report_types.h"

#include "platform/core/picture.h"
#include "platform/report/report_file.h"
#include "platform/report/report_measure.h"
#include "platform/report/report_structure.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

namespace gig::system {

namespace {

using platform::ReportAlign;
using platform::ReportBand;
using platform::ReportControl;
using platform::ReportControlKind;

// The field name is looked up in the report type's table, and that field supplies the picture,
// type and, unless heading is set, the caption.
struct Column {
    const char *field;
    const char *heading = nullptr; // in place of a field description too long for a heading
};

// The type must equal a ReportType name. The order string becomes the report's sort order, and
// every sample has exactly four columns.
struct Sample {
    const char *type;
    const char *title;
    const char *file;
    const char *order;
    std::array<Column, 4> columns;
};

// Every type in kTypes needs a row here, or sampleOf() falls through to Q_UNREACHABLE.
const Sample kSamples[] = {
    {"GigdateRpts", "Engagements", "Engagements.json", "+gig:Date",
     {{{"gig:Date"}, {"gig:Venue"}, {"gig:Status"}, {"gig:NetRevenue"}}}},
    {"SongListRpt", "Song List", "SongList.json", "+UPPER(Son:Title)",
     {{{"Son:Title"}, {"Son:Artist"}, {"Son:Genre"}, {"Son:Key"}}}},
    {"ChangedRpt", "Changed Songs", "ChangedSongs.json", "+UPPER(Fix:Title)",
     {{{"Fix:Title"}, {"Fix:Artist"}, {"Fix:NewKey"}, {"Fix:Status"}}}},
    {"AlbumRPT", "Albums", "Albums.json", "+UPPER(Alb:AlbumName)",
     {{{"Alb:AlbumName"}, {"Alb:Genre"}, {"Alb:Published", "Published"}, {"Alb:DatePublished", "Date Published"}}}},
    {"CopyrightRPT", "Copyrights", "Copyrights.json", "+UPPER(cop:Song)",
     {{{"cop:Song"}, {"cop:Artist"}, {"cop:Format"}, {"cop:Status"}}}},
    {"CustomRpt", "Custom Song Requests", "CustomSongs.json", "+UPPER(Cus:SongTitle)",
     {{{"Cus:SongTitle"}, {"Cus:Artist"}, {"Cus:DateRequested"}, {"Cus:Cost"}}}},
    {"SalesRpt", "Sales", "Sales.json", "+UPPER(Cus3:LastName),+UPPER(Cus3:FirstName)",
     {{{"Cus3:LastName"}, {"Cus3:FirstName"}, {"Cus3:PurchaseDate"}, {"Cus3:AmountPaid"}}}},
};

// The point sizes a sample's columns are tried at, largest first, on upright paper at the
// first only, then across the page at each.
constexpr double kSizes[] = {10, 9.5, 9, 8.5, 8, 7.5, 7};
// The widest page number and record count a sample's boxes hold.
const QString kWidestNumber = QStringLiteral("99999");
// Seven digits wide, so the record count box holds counts up to 9999999 without cutting them.
const QString kWidestCount = QStringLiteral("9999999");

// Searches by name and does not check the table. Callers must pass a type listed in kSamples.
const Sample &sampleOf(const ReportType &type)
{
    for (const Sample &sample : kSamples) {
        if (QLatin1StringView(sample.type) == QLatin1StringView(type.name))
            return sample;
    }
    Q_UNREACHABLE();
}

// Used for every kind of control that shows text: plain text, fields, page numbers, page counts
// and totals.
ReportControl text(ReportControlKind kind, const QString &content, QRect rect, const platform::ReportFont &font,
                   ReportAlign align = ReportAlign::Left)
{
    ReportControl control;
    control.kind = kind;
    control.text = content;
    control.rect = rect;
    control.font = font;
    control.align = align;
    return control;
}

// A zero-height rectangle, so the control draws a horizontal rule at y across the given width.
ReportControl line(int y, int width)
{
    ReportControl control;
    control.kind = ReportControlKind::Line;
    control.rect = QRect(0, y, width, 0);
    return control;
}

const platform::FieldDef &fieldOf(const Column &column, const platform::TableDef &table)
{
    return table.field(QString::fromLatin1(column.field)).def();
}

QString captionOf(const Column &column, const platform::TableDef &table)
{
    // A column's own heading wins over the field description.
    return column.heading ? QString::fromLatin1(column.heading) : fieldOf(column, table).description;
}

// A sample's columns at one size of its fonts: each as wide as its field's picture and its
// heading need, so that nothing it prints is cut, on paper or in the text output.
struct Layout {
    // Regular weight, used for the values; the heading font is the same size but bold.
    platform::ReportFont value;
    platform::ReportFont heading;
    std::vector<int> widths;
    // One character of the value font.
    int gap = 0; // between two columns: one character, a blank in the text output
    // The column widths plus one gap before every column but the first.
    int total = 0;
};

// Each width is the larger of the field's picture at the value font and its caption at the bold
// heading font. Example: widths 800, 600, 500, 400 with a gap of 60 give a total of 2300 + 3 × 60
// = 2480.
Layout layoutAt(const Sample &sample, const platform::TableDef &table, double size)
{
    Layout layout;
    layout.value.pointSize = size;
    layout.heading = layout.value;
    layout.heading.bold = true;
    layout.gap = platform::reportCharacterWidth(layout.value);
    for (const Column &column : sample.columns) {
        layout.widths.push_back(std::max(platform::reportPictureWidth(platform::Picture(fieldOf(column, table).picture), layout.value),
                                         platform::reportTextWidth(captionOf(column, table), layout.heading)));
        // After the push, a size above one means this is not the first column, so a gap is added.
        layout.total += layout.widths.back() + (layout.widths.size() > 1 ? layout.gap : 0);
    }
    return layout;
}

} // namespace

QString sampleFileName(const ReportType &type)
{
    return QString::fromLatin1(sampleOf(type).file);
}

platform::ReportStructure sampleReport(const ReportType &type)
{
    const Sample &sample = sampleOf(type);
    const platform::TableDef &table = tableDef(type.table);
    platform::ReportStructure report;
    report.type = type.typeName();
    report.name = QString::fromLatin1(sample.title);
    report.order = QString::fromLatin1(sample.order);
    // Upright at the largest size, else across the page at the largest size that fits.
    Layout layout = layoutAt(sample, table, kSizes[0]);
    // In landscape the loop starts again at 10 points, because the wider body may now fit the
    // largest size. If no size fits, the layout from the last pass, at 7 points, is kept.
    if (layout.total > report.page.bodyRect().width()) {
        report.page.landscape = true;
        for (const double size : kSizes) {
            layout = layoutAt(sample, table, size);
            if (layout.total <= report.page.bodyRect().width())
                break;
        }
    }
    const int width = report.page.bodyRect().width();
    // The line height scales with the font. Example: 10 points gives 220 and 7.5 points gives
    // ceil(165.0) = 165.
    const int lineHeight = int(std::ceil(layout.value.pointSize * 22));

    platform::ReportFont titleFont;
    titleFont.pointSize = 16;
    titleFont.bold = true;
    report.pageHeader.controls = {text(ReportControlKind::Text, report.name, QRect(0, 0, width, 350), titleFont)};
    report.detail.height = lineHeight;
    report.detail.controls.clear();
    int x = 0;
    for (std::size_t i = 0; i < sample.columns.size(); ++i) {
        const Column &column = sample.columns[i];
        const platform::FieldDef &field = fieldOf(column, table);
        // Decimal fields are right-aligned in both the heading and the value, so a number sits
        // under its caption.
        const ReportAlign align = field.type == platform::FieldType::Decimal ? ReportAlign::Right : ReportAlign::Left;
        const int columnWidth = layout.widths[i];
        report.pageHeader.controls.push_back(
            text(ReportControlKind::Text, captionOf(column, table), QRect(x, 420, columnWidth, lineHeight), layout.heading, align));
        ReportControl value = text(ReportControlKind::Field, field.name, QRect(x, 0, columnWidth, lineHeight), layout.value, align);
        // The detail value keeps the dictionary's picture, which is the same picture its width was
        // measured with.
        value.picture = field.picture;
        report.detail.controls.push_back(value);
        x += columnWidth + layout.gap;
    }
    // The header's height of 760 leaves room below the rule at 680 and below the headings at 420.
    report.pageHeader.controls.push_back(line(680, width));
    report.pageHeader.height = 760;

    // "Page n of m" at the right, each part in a box of its own one character from the next.
    const struct {
        ReportControlKind kind;
        QString text;
        QString widest;
        ReportAlign align;
    } footer[] = {
        {ReportControlKind::Text, QStringLiteral("Page"), QStringLiteral("Page"), ReportAlign::Right},
        {ReportControlKind::PageNumber, {}, kWidestNumber, ReportAlign::Center},
        {ReportControlKind::Text, QStringLiteral("of"), QStringLiteral("of"), ReportAlign::Center},
        {ReportControlKind::PageCount, {}, kWidestNumber, ReportAlign::Left},
    };
    report.pageFooter.height = 100 + lineHeight;
    report.pageFooter.controls = {line(40, width)};
    int right = width;
    std::vector<ReportControl> parts;
    // The parts are placed from the right edge leftward and each is inserted at the front, which
    // restores left-to-right order. Example: with a width of 9000, the PageCount box ends at 9000
    // and "of" ends one gap plus its own width further left.
    for (auto part = std::rbegin(footer); part != std::rend(footer); ++part) {
        const int partWidth = platform::reportTextWidth(part->widest, layout.value);
        parts.insert(parts.begin(), text(part->kind, part->text, QRect(right - partWidth, 80, partWidth, lineHeight),
                                         layout.value, part->align));
        right -= partWidth + layout.gap;
    }
    report.pageFooter.controls.insert(report.pageFooter.controls.end(), parts.begin(), parts.end());

    const QString listed = QStringLiteral("Records listed:");
    const int listedWidth = platform::reportTextWidth(listed, layout.value);
    report.summary.height = 180 + lineHeight;
    // The count box starts one gap to the right of the label and is as wide as seven digits.
    ReportControl count = text(ReportControlKind::Total, {},
                               QRect(listedWidth + layout.gap, 120, platform::reportTextWidth(kWidestCount, layout.value), lineHeight),
                               layout.value);
    count.total = platform::ReportTotal::Count;
    report.summary.controls = {
        line(60, width),
        text(ReportControlKind::Text, listed, QRect(0, 120, listedWidth, lineHeight), layout.value),
        count,
    };
    return report;
}

void ensureSampleReports(const QString &folder)
{
    QDir dir(folder);
    // An existing folder is left untouched, even when empty. A folder that cannot be made gets no
    // samples.
    if (dir.exists() || !dir.mkpath(QStringLiteral(".")))
        return;
    for (const ReportType &type : reportTypes()) {
        QString error;
        platform::ReportFile::save(dir.filePath(sampleFileName(type)), sampleReport(type), &error);
    }
}

} // namespace gig::system
