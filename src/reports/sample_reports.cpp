#include "reports/sample_reports.h"

#include "reports/report_types.h"

#include "platform/report/report_file.h"
#include "platform/report/report_structure.h"

#include <QDir>

#include <array>
#include <span>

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
    int x = 0;
    for (const Column &column : sample.columns) {
        const platform::FieldDef &field = table.field(QString::fromLatin1(column.field)).def();
        const ReportAlign align = field.type == platform::FieldType::Decimal ? ReportAlign::Right : ReportAlign::Left;
        const QString caption = column.heading ? QString::fromLatin1(column.heading) : field.description;
        ReportControl heading = text(ReportControlKind::Text, caption, QRect(x, 420, column.width - 100, kLine), align);
        heading.font.bold = true;
        report.pageHeader.controls.push_back(heading);
        ReportControl value = text(ReportControlKind::Field, field.name, QRect(x, 0, column.width - 100, kLine), align);
        value.picture = field.picture;
        report.detail.controls.push_back(value);
        x += column.width;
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
