#include "reports/sample_reports.h"

#include "reports/report_types.h"

#include "platform/report/page_painter.h"
#include "platform/report/report_file.h"
#include "platform/report/report_structure.h"

#include <QDir>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace gig::system {

namespace {

using platform::ReportAlign;
using platform::ReportBand;
using platform::ReportControl;
using platform::ReportControlKind;

struct Column {
    const char *field;
    int width;                      // thousandths of an inch
    const char *heading = nullptr;  // in place of a field description too long for a heading
};

struct Sample {
    const char *type;
    const char *title;
    const char *file;
    const char *order;
    std::array<Column, 4> columns;
};

const Sample kSamples[] = {
    {"GigdateRpts", "Engagements", "Engagements.json", "+gig:Date",
     {{{"gig:Date", 1200}, {"gig:Venue", 3100}, {"gig:Status", 1700}, {"gig:NetRevenue", 1500}}}},
    {"SongListRpt", "Song List", "SongList.json", "+UPPER(Son:Title)",
     {{{"Son:Title", 2600}, {"Son:Artist", 2200}, {"Son:Genre", 1700}, {"Son:Key", 1000}}}},
    {"ChangedRpt", "Changed Songs", "ChangedSongs.json", "+UPPER(Fix:Title)",
     {{{"Fix:Title", 2500}, {"Fix:Artist", 2100}, {"Fix:NewKey", 1200}, {"Fix:Status", 1700}}}},
    {"AlbumRPT", "Albums", "Albums.json", "+UPPER(Alb:AlbumName)",
     {{{"Alb:AlbumName", 3000},
       {"Alb:Genre", 1800},
       {"Alb:Published", 1200, "Published"},
       {"Alb:DatePublished", 1500, "Date Published"}}}},
    {"CopyrightRPT", "Copyrights", "Copyrights.json", "+UPPER(cop:Song)",
     {{{"cop:Song", 2600}, {"cop:Artist", 2300}, {"cop:Format", 1500}, {"cop:Status", 1100}}}},
    {"CustomRpt", "Custom Song Requests", "CustomSongs.json", "+UPPER(Cus:SongTitle)",
     {{{"Cus:SongTitle", 3000}, {"Cus:Artist", 2200}, {"Cus:DateRequested", 1200}, {"Cus:Cost", 1100}}}},
    {"SalesRpt", "Sales", "Sales.json", "+UPPER(Cus3:LastName),+UPPER(Cus3:FirstName)",
     {{{"Cus3:LastName", 2600}, {"Cus3:FirstName", 1900}, {"Cus3:PurchaseDate", 1500}, {"Cus3:AmountPaid", 1500}}}},
};

constexpr int kLine = 220;
// Between one column's text and the next.
constexpr int kColumnGap = 100;

const Sample &sampleOf(const ReportType &type)
{
    for (const Sample &sample : kSamples) {
        if (QLatin1StringView(sample.type) == QLatin1StringView(type.name))
            return sample;
    }
    Q_UNREACHABLE();
}

ReportControl text(ReportControlKind kind, const QString &content, QRect rect, ReportAlign align = ReportAlign::Left)
{
    ReportControl control;
    control.kind = kind;
    control.text = content;
    control.rect = rect;
    control.align = align;
    return control;
}

ReportAlign alignOf(const platform::FieldDef &field)
{
    return field.type == platform::FieldType::Decimal ? ReportAlign::Right : ReportAlign::Left;
}

// The width of a text control's text as the report font at hand draws it.
int textWidth(const ReportControl &control)
{
    return int(std::ceil(QFontMetricsF(platform::reportQFont(control.font)).horizontalAdvance(control.text)));
}

int sum(const std::array<int, 4> &widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

int sum(const std::array<Column, 4> &columns)
{
    return std::accumulate(columns.begin(), columns.end(), 0, [](int total, const Column &c) { return total + c.width; });
}

ReportControl line(int y, int width)
{
    ReportControl control;
    control.kind = ReportControlKind::Line;
    control.rect = QRect(0, y, width, 0);
    return control;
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
    const int width = report.page.bodyRect().width();

    ReportControl title = text(ReportControlKind::Text, report.name, QRect(0, 0, width, 350));
    title.font.pointSize = 16;
    title.font.bold = true;
    report.pageHeader.controls = {title};
    report.detail.height = kLine;
    report.detail.controls.clear();
    std::array<const platform::FieldDef *, 4> fields{};
    std::array<ReportControl, 4> headings;
    std::array<int, 4> widths{};
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const Column &column = sample.columns[i];
        fields[i] = &table.field(QString::fromLatin1(column.field)).def();
        const QString caption = column.heading ? QString::fromLatin1(column.heading) : fields[i]->description;
        headings[i] = text(ReportControlKind::Text, caption, {}, alignOf(*fields[i]));
        headings[i].font.bold = true;
        widths[i] = std::max(column.width, textWidth(headings[i]) + kColumnGap);
    }
    // The widths were drawn for the report font's own face; where the desktop draws it with a
    // wider one, the widened columns take their room from the first, the widest.
    widths[0] -= std::max(0, sum(widths) - sum(sample.columns));
    int x = 0;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const platform::FieldDef &field = *fields[i];
        headings[i].rect = QRect(x, 420, widths[i] - kColumnGap, kLine);
        report.pageHeader.controls.push_back(headings[i]);
        ReportControl value = text(ReportControlKind::Field, field.name, QRect(x, 0, widths[i] - kColumnGap, kLine), alignOf(field));
        value.picture = field.picture;
        report.detail.controls.push_back(value);
        x += widths[i];
    }
    report.pageHeader.controls.push_back(line(680, width));
    report.pageHeader.height = 760;

    report.pageFooter.height = 300;
    report.pageFooter.controls = {
        line(40, width),
        text(ReportControlKind::Text, QStringLiteral("Page"), QRect(width - 1600, 80, 450, kLine), ReportAlign::Right),
        text(ReportControlKind::PageNumber, {}, QRect(width - 1100, 80, 400, kLine), ReportAlign::Center),
        text(ReportControlKind::Text, QStringLiteral("of"), QRect(width - 700, 80, 250, kLine), ReportAlign::Center),
        text(ReportControlKind::PageCount, {}, QRect(width - 400, 80, 400, kLine)),
    };

    report.summary.height = 400;
    ReportControl count = text(ReportControlKind::Total, {}, QRect(1600, 120, 1000, kLine));
    count.total = platform::ReportTotal::Count;
    report.summary.controls = {
        line(60, width),
        text(ReportControlKind::Text, QStringLiteral("Records listed:"), QRect(0, 120, 1500, kLine)),
        count,
    };
    return report;
}

void ensureSampleReports(const QString &folder)
{
    QDir dir(folder);
    if (dir.exists() || !dir.mkpath(QStringLiteral(".")))
        return;
    for (const ReportType &type : reportTypes()) {
        QString error;
        platform::ReportFile::save(dir.filePath(sampleFileName(type)), sampleReport(type), &error);
    }
}

} // namespace gig::system
