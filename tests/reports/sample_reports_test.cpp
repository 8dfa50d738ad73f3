#include "reports/sample_reports.h"
#include "reports/report_types.h"

#include "platform/report/page_painter.h"
#include "platform/report/report_renderer.h"
#include "platform/report/report_structure.h"
#include "platform/report/row_record_source.h"
#include "platform/report/text_generator.h"
#include "platform/core/date.h"
#include "platform/core/decimal.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace gig::system {
namespace {

// A record for the detail band of a sample of `type`: the fields it shows, into *fields, and a
// value for each; a text field's is `text` of the field and its place in the row.
std::vector<platform::Value> detailRow(const ReportType &type, const platform::ReportStructure &report, QStringList *fields,
                                       const std::function<QString(const platform::FieldDef &, int)> &text)
{
    const platform::TableDef &table = tableDef(type.table);
    std::vector<platform::Value> values;
    for (const platform::ReportControl &control : report.detail.controls) {
        const platform::FieldDef &field = table.field(control.text).def();
        *fields << control.text;
        if (field.isText())
            values.emplace_back(text(field, int(values.size())));
        else if (field.type == platform::FieldType::Decimal)
            values.emplace_back(platform::Decimal::fromScaled(-17541, 2));
        else // the samples' other fields are dates
            values.emplace_back(platform::dateSerial(2024, 12, 28));
    }
    return values;
}

// A new user's first run of each report must not show cut headings: every fixed text of a
// sample fits its box in the font it is printed with, and every box stays on the page.
TEST(SampleReportsTest, EveryTextFitsItsBoxAndEveryBoxThePage)
{
    for (const ReportType &type : reportTypes()) {
        SCOPED_TRACE(type.name);
        const platform::ReportStructure report = sampleReport(type);
        const int width = report.page.bodyRect().width();
        for (const platform::ReportBand *band : {&report.pageHeader, &report.detail, &report.summary, &report.pageFooter}) {
            for (const platform::ReportControl &control : band->controls) {
                EXPECT_LE(control.rect.right(), width) << control.text.toStdString();
                if (control.kind != platform::ReportControlKind::Text)
                    continue;
                const QFontMetricsF metrics(platform::reportQFont(control.font));
                EXPECT_LE(metrics.horizontalAdvance(control.text), control.rect.width()) << control.text.toStdString();
            }
        }
    }
}

// The song list's sample over more than a hundred pages: a title as long as its field allows
// prints whole on paper (its box holds it at its font) and in the text output, where each song
// is a line of its own, one after the other, and page 100 reads "Page 100 of n".
TEST(SampleReportsTest, LongestTitlesPrintWholeAndTheTextKeepsALinePerSongAndPageNumbersApart)
{
    const QString longest = QStringLiteral("Someday I Will Come Back Home To You Now");
    ASSERT_EQ(longest.size(), 40);
    std::vector<std::vector<platform::Value>> rows;
    for (int i = 1; i <= 6000; ++i) {
        const QString title = i % 7 == 0 ? longest : QStringLiteral("Song %1").arg(i);
        rows.push_back({platform::Value(title), platform::Value(QStringLiteral("Original Artist of Song %1").arg(i)),
                        platform::Value(QStringLiteral("Rock")), platform::Value(QStringLiteral("C#m"))});
    }
    platform::RowRecordSource source(
        QStringList{QStringLiteral("Son:Title"), QStringLiteral("Son:Artist"), QStringLiteral("Son:Genre"), QStringLiteral("Son:Key")},
        rows);
    const platform::ReportStructure report = sampleReport(*findReportType(u"SongListRpt"));
    platform::ReportRenderer renderer(report, &source);
    platform::PageDocument pages;
    QString error;
    ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
    ASSERT_GT(pages.pages.size(), 100u);

    int longestShown = 0;
    for (const platform::PageItem &item : pages.pages[0].items) {
        const auto *text = std::get_if<platform::PageText>(&item);
        if (!text || text->text.isEmpty())
            continue;
        const QFontMetricsF metrics(platform::reportQFont(pages.fonts.at(std::size_t(text->font))));
        EXPECT_LE(metrics.horizontalAdvance(text->text), text->rect.width()) << text->text.toStdString();
        longestShown += text->text == longest;
    }
    EXPECT_GT(longestShown, 0);

    platform::TextGenerator text;
    text.setUp();
    const QStringList textPages = text.render(pages).split(u'\f');
    ASSERT_EQ(textPages.size(), qsizetype(pages.pages.size()));
    const QStringList lines = textPages.first().split(u'\n');
    const auto lineOf = [&lines](const QString &start) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].trimmed().startsWith(start + QLatin1Char(' ')))
                return i;
        }
        return qsizetype(-1);
    };
    for (int song = 1; song <= 5; ++song)
        EXPECT_EQ(lineOf(QStringLiteral("Song %1").arg(song + 1)), lineOf(QStringLiteral("Song %1").arg(song)) + 1) << song;
    EXPECT_EQ(lineOf(longest), lineOf(QStringLiteral("Song 6")) + 1);
    for (const char *heading : {"Song Title", "Original Artist", "Song Genre", "Original Key"})
        EXPECT_TRUE(textPages.first().contains(QLatin1String(heading))) << heading;
    EXPECT_TRUE(textPages[99].contains(QRegularExpression(QStringLiteral("Page +100 +of +%1\\b").arg(pages.pages.size()))))
        << textPages[99].toStdString();
}

// A report laid out where its face is installed, printed where a wider one stands in for it
// (here: every font of the run at twice its size): the text output still holds every heading
// and value whole, each year of each date among them.
TEST(SampleReportsTest, TheTextOutputKeepsEveryCharacterWhereTheFontsAreWiderThanTheLayouts)
{
    std::vector<std::vector<platform::Value>> rows;
    for (int i = 1; i <= 40; ++i) {
        rows.push_back({platform::Value(platform::dateSerial(2024, 1 + i % 12, 1 + i % 28)),
                        platform::Value(QStringLiteral("The Longest Venue Name Of Them All %1").arg(i, 5, 10, QLatin1Char('0'))),
                        platform::Value(QStringLiteral("Definite")),
                        platform::Value(platform::Decimal::fromScaled(-123456 * i, 2))});
    }
    platform::RowRecordSource source(
        QStringList{QStringLiteral("gig:Date"), QStringLiteral("gig:Venue"), QStringLiteral("gig:Status"), QStringLiteral("gig:NetRevenue")},
        rows);
    const platform::ReportStructure report = sampleReport(*findReportType(u"GigdateRpts"));
    platform::ReportRenderer renderer(report, &source);
    platform::PageDocument pages;
    QString error;
    ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
    for (platform::ReportFont &font : pages.fonts)
        font.pointSize *= 2;

    platform::TextGenerator text;
    text.setUp();
    const QString written = text.render(pages);
    int texts = 0;
    for (std::size_t page = 0; page < pages.pages.size(); ++page) {
        for (const platform::PageItem &item : pages.page(page).items) {
            const auto *shown = std::get_if<platform::PageText>(&item);
            if (!shown || shown->text.isEmpty())
                continue;
            ++texts;
            EXPECT_TRUE(written.contains(shown->text)) << shown->text.toStdString();
        }
    }
    EXPECT_GT(texts, 160);
}

// Each sample over values as long as their fields allow, printed where the fonts are as wide as
// the layout's or wider (a report laid out where its face is installed, printed where a wider one
// stands in): in the text output every heading and value stands apart from the next.
TEST(SampleReportsTest, TheTextOutputKeepsEveryValueApartFromTheNext)
{
    for (const ReportType &type : reportTypes()) {
        SCOPED_TRACE(type.name);
        const platform::ReportStructure report = sampleReport(type);
        QStringList fields;
        const std::vector<platform::Value> values = detailRow(type, report, &fields, [](const platform::FieldDef &field, int n) {
            return QString(field.maxChars(), QChar(u'A' + n));
        });
        for (const double scale : {1.0, 1.2, 1.5}) {
            SCOPED_TRACE(scale);
            platform::RowRecordSource source(fields, {values});
            platform::ReportRenderer renderer(report, &source);
            platform::PageDocument pages;
            QString error;
            ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
            for (platform::ReportFont &font : pages.fonts)
                font.pointSize *= scale;
            platform::TextGenerator text;
            text.setUp();
            const QString written = text.render(pages);
            for (const platform::PageItem &item : pages.page(0).items) {
                const auto *shown = std::get_if<platform::PageText>(&item);
                if (!shown || shown->text.isEmpty())
                    continue;
                const QRegularExpression apart(QStringLiteral("(?:^|(?<= ))%1(?= |$)").arg(QRegularExpression::escape(shown->text)),
                                               QRegularExpression::MultilineOption);
                EXPECT_TRUE(written.contains(apart)) << shown->text.toStdString() << " in\n" << written.toStdString();
            }
        }
    }
}

// Each sample as text over two full pages and a short last one, and the song list's grouped by
// genre under headers and footers of other heights than its records', over pages held in memory
// and stored: the footer "Page n of m" stands on the same line of every page, as on paper,
// whatever the page holds above it.
TEST(SampleReportsTest, EveryPageOfTheTextHasItsFooterOnTheSameLine)
{
    // The line of each page that holds its "Page n of m".
    const auto footerLines = [](const platform::ReportStructure &report, const QStringList &fields,
                                const std::vector<std::vector<platform::Value>> &rows) {
        platform::RowRecordSource source(fields, rows);
        platform::ReportRenderer renderer(report, &source);
        platform::PageDocument pages;
        QString error;
        EXPECT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
        platform::TextGenerator text;
        text.setUp();
        std::vector<qsizetype> lines;
        for (const QString &page : text.render(pages).split(u'\f')) {
            const QStringList pageLines = page.split(u'\n');
            const auto footer = std::find_if(pageLines.begin(), pageLines.end(), [](const QString &line) {
                return line.contains(QRegularExpression(QStringLiteral("Page +\\d+ +of +\\d+")));
            });
            lines.push_back(footer == pageLines.end() ? -1 : footer - pageLines.begin());
        }
        return lines;
    };
    const auto onOneLine = [](const std::vector<qsizetype> &lines) {
        return lines.size() >= 3 && lines.front() >= 0 && std::all_of(lines.begin(), lines.end(), [&lines](qsizetype line) {
            return line == lines.front();
        });
    };
    const auto listed = [](const std::vector<qsizetype> &lines) {
        QStringList pages;
        for (std::size_t page = 0; page < lines.size(); ++page)
            pages << QStringLiteral("page %1: %2").arg(page + 1).arg(lines[page]);
        return pages.join(QStringLiteral(", ")).toStdString();
    };

    for (const ReportType &type : reportTypes()) {
        SCOPED_TRACE(type.name);
        const platform::ReportStructure report = sampleReport(type);
        QStringList fields;
        const std::vector<platform::Value> values = detailRow(type, report, &fields, [](const platform::FieldDef &, int n) {
            return QStringLiteral("Value %1").arg(n + 1);
        });
        const int perPage = (report.page.bodyRect().height() - report.pageHeader.height - report.pageFooter.height)
            / report.detail.height;
        const std::vector<qsizetype> lines = footerLines(report, fields, std::vector(std::size_t(2 * perPage + 3), values));
        EXPECT_TRUE(onOneLine(lines)) << listed(lines);
    }

    platform::ReportStructure grouped = sampleReport(*findReportType(u"SongListRpt"));
    platform::ReportGroup genre;
    genre.name = QStringLiteral("Genre");
    genre.breakExpression = QStringLiteral("Son:Genre");
    genre.header.height = 300;
    genre.header.controls = {grouped.detail.controls[2]};
    genre.footer.height = 250;
    platform::ReportControl count = grouped.summary.controls.back();
    count.rect.moveTop(0);
    genre.footer.controls = {count};
    grouped.groups.push_back(genre);
    // Genres of two to nine songs, so that pages hold more group bands or fewer; more pages than
    // are held in memory.
    std::vector<std::vector<platform::Value>> rows;
    for (int i = 0, genreNumber = 0, left = 0; i < 1500; ++i, --left) {
        if (left == 0)
            left = 2 + ++genreNumber % 8;
        rows.push_back({platform::Value(QStringLiteral("Song %1").arg(i)), platform::Value(QStringLiteral("Artist")),
                        platform::Value(QStringLiteral("Genre %1").arg(genreNumber)), platform::Value(QStringLiteral("C"))});
    }
    const std::vector<qsizetype> lines = footerLines(
        grouped, QStringList{QStringLiteral("Son:Title"), QStringLiteral("Son:Artist"), QStringLiteral("Son:Genre"), QStringLiteral("Son:Key")},
        rows);
    EXPECT_TRUE(onOneLine(lines)) << listed(lines);
}

} // namespace
} // namespace gig::system
