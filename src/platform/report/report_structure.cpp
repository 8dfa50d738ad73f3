/*
 * Maps the report enums to and from the names stored in report files through small tables of pairs
 * searched from the start, and derives a few views of a report structure: the printable body
 * rectangle, the bands in page order, a band's title for people and the wording of a filter or
 * order fault. The lookups by name write nothing on a miss, so a caller's default survives an
 * unknown name.
 */
#include "platform/report/report_structure.h"

#include <array>
#include <utility>

namespace gig::platform {

namespace {

// Scans the table from the start; the first pair holding this value wins, and a value absent from
// the table gives an empty string.
template<typename E, std::size_t N>
QString nameOf(const std::array<std::pair<E, const char *>, N> &names, E value)
{
    for (const auto &[e, name] : names) {
        if (e == value)
            return QString::fromLatin1(name);
    }
    return {};
}

// Compares case-blind, so "PAGEHEADER" finds PageHeader; *value is written only on a match, so the
// caller's default stands when false comes back.
template<typename E, std::size_t N>
bool valueOf(const std::array<std::pair<E, const char *>, N> &names, const QString &name, E *value)
{
    for (const auto &[e, n] : names) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
            *value = e;
            return true;
        }
    }
    return false;
}

// The tables both lookups scan; each enum value stands once, so each direction gives a single
// answer.
constexpr std::array<std::pair<ReportBandKind, const char *>, 6> BandNames{{
    {ReportBandKind::PageHeader, "pageHeader"},
    {ReportBandKind::GroupHeader, "groupHeader"},
    {ReportBandKind::Detail, "detail"},
    {ReportBandKind::GroupFooter, "groupFooter"},
    {ReportBandKind::PageFooter, "pageFooter"},
    {ReportBandKind::Summary, "summary"},
}};

constexpr std::array<std::pair<ReportControlKind, const char *>, 8> ControlNames{{
    {ReportControlKind::Text, "text"},
    {ReportControlKind::Field, "field"},
    {ReportControlKind::PageNumber, "pageNumber"},
    {ReportControlKind::PageCount, "pageCount"},
    {ReportControlKind::Line, "line"},
    {ReportControlKind::Box, "box"},
    {ReportControlKind::Image, "image"},
    {ReportControlKind::Total, "total"},
}};

constexpr std::array<std::pair<ReportAlign, const char *>, 3> AlignNames{{
    {ReportAlign::Left, "left"},
    {ReportAlign::Center, "center"},
    {ReportAlign::Right, "right"},
}};

constexpr std::array<std::pair<ReportTotal, const char *>, 2> TotalNames{{
    {ReportTotal::Count, "count"},
    {ReportTotal::Sum, "sum"},
}};

} // namespace

// Example: Letter portrait with 500 on every side gives QRect(500, 500, 7500, 10000); in
// landscape, width and height swap first, giving 10000 wide by 7500 high.
QRect ReportPageSetup::bodyRect() const
{
    return QRect(marginLeft, marginTop, pageWidth() - marginLeft - marginRight,
                 pageHeight() - marginTop - marginBottom);
}

// Headers follow the groups outermost first and footers come from a reverse walk, so footers nest
// inside headers: with groups A and B the order is page header, A and B headers, detail, B and A
// footers, summary, page footer. The pointers point into `groups` and go stale once it is resized.
std::vector<ReportBand *> ReportStructure::bands()
{
    std::vector<ReportBand *> result{&pageHeader};
    for (ReportGroup &group : groups)
        result.push_back(&group.header);
    result.push_back(&detail);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        result.push_back(&it->footer);
    result.push_back(&summary);
    result.push_back(&pageFooter);
    return result;
}

// Reuses the non-const version through const_cast; that version only takes addresses, so nothing
// in the structure changes.
std::vector<const ReportBand *> ReportStructure::bands() const
{
    std::vector<const ReportBand *> result;
    for (ReportBand *band : const_cast<ReportStructure *>(this)->bands())
        result.push_back(band);
    return result;
}

QString reportPartFault(const QString &part, const QString &text, const QString &fault)
{
    // A fault text that already ends with a period does not get a second one.
    QString result = QStringLiteral("The %1 \"%2\" does not compile: %3").arg(part, text, fault);
    if (!result.endsWith(QLatin1Char('.')))
        result += QLatin1Char('.');
    return result;
}

// Group bands are matched by address first, since their kind alone cannot tell which group they
// belong to; a band in no group falls through to a title taken from its kind.
QString bandTitle(const ReportStructure &report, const ReportBand *band)
{
    for (const ReportGroup &group : report.groups) {
        if (band == &group.header)
            return QStringLiteral("Group header %1").arg(group.name);
        if (band == &group.footer)
            return QStringLiteral("Group footer %1").arg(group.name);
    }
    switch (band->kind) {
    case ReportBandKind::PageHeader: return QStringLiteral("Page header");
    case ReportBandKind::Detail: return QStringLiteral("Detail");
    case ReportBandKind::PageFooter: return QStringLiteral("Page footer");
    case ReportBandKind::Summary: return QStringLiteral("Summary");
    case ReportBandKind::GroupHeader: return QStringLiteral("Group header");
    case ReportBandKind::GroupFooter: return QStringLiteral("Group footer");
    }
    // Reached only for a kind outside the enum's listed values.
    return {};
}

QString bandKindName(ReportBandKind kind) { return nameOf(BandNames, kind); }
QString controlKindName(ReportControlKind kind) { return nameOf(ControlNames, kind); }
QString alignName(ReportAlign align) { return nameOf(AlignNames, align); }
QString totalName(ReportTotal total) { return nameOf(TotalNames, total); }

bool bandKindFromName(const QString &name, ReportBandKind *kind)
{
    return valueOf(BandNames, name, kind);
}

bool controlKindFromName(const QString &name, ReportControlKind *kind)
{
    return valueOf(ControlNames, name, kind);
}

bool alignFromName(const QString &name, ReportAlign *align)
{
    return valueOf(AlignNames, name, align);
}

bool totalFromName(const QString &name, ReportTotal *total)
{
    return valueOf(TotalNames, name, total);
}

} // namespace gig::platform
