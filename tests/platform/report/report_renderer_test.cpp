#include "report_test_support.h"

#include "full_disk.h"

#include "platform/report/html_generator.h"
#include "platform/report/pdf_generator.h"
#include "platform/report/report_renderer.h"
#include "platform/report/row_record_source.h"
#include "platform/report/text_generator.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace gig::platform;
using namespace gig::platform::test;

namespace {

RowRecordSource songs()
{
    const auto row = [](const char *genre, const char *title, const char *bpm) {
        return std::vector<Value>{Value(genre), Value(title), Value(Decimal::fromString(QString::fromLatin1(bpm)))};
    };
    return RowRecordSource(QStringList{QStringLiteral("Son:Genre"), QStringLiteral("Son:Title"),
                                       QStringLiteral("Son:BPM")},
                           {row("Blues", "Crossroads", "96.5"), row("Blues", "Hoochie", "100"),
                            row("Rock", "Layla", "116.25"), row("Swing", "Moonlight", "80"),
                            row("Swing", "Sing Sing", "120")});
}

} // namespace

TEST(ReportRenderer, GroupsBreakWithFootersOnTheGroupsLastRecordAndTotalsPerGroupAndRun)
{
    RowRecordSource source = songs();
    ReportStructure report;
    report.pageHeader.height = 0;
    report.pageFooter.height = 0;
    ReportGroup genre;
    genre.name = QStringLiteral("Genre");
    genre.breakExpression = QStringLiteral("Son:Genre");
    genre.header.height = 200;
    genre.header.controls.push_back(textControl(ReportControlKind::Field, QStringLiteral("'[' & Son:Genre & ']'"), 0));
    genre.footer.height = 200;
    genre.footer.controls.push_back(textControl(ReportControlKind::Field, QStringLiteral("'end ' & Son:Title"), 0));
    genre.footer.controls.push_back(textControl(ReportControlKind::Total, {}, 2000));
    ReportControl sum = textControl(ReportControlKind::Total, QStringLiteral("Son:BPM"), 4000, 1500,
                                    QStringLiteral("@n8.2"));
    sum.total = ReportTotal::Sum;
    genre.footer.controls.push_back(sum);
    report.groups.push_back(genre);
    report.detail.controls.push_back(textControl(ReportControlKind::Field, QStringLiteral("Son:Title"), 0));
    report.summary.height = 200;
    report.summary.controls.push_back(textControl(ReportControlKind::Total, {}, 0));
    report.summary.controls.push_back(sum);

    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
    ASSERT_EQ(pages.pages.size(), 1u);
    EXPECT_EQ(pageTexts(pages, 0),
              (QStringList{"[Blues]", "Crossroads", "Hoochie", "end Hoochie", "2", "196.50",
                           "[Rock]", "Layla", "end Layla", "1", "116.25",
                           "[Swing]", "Moonlight", "Sing Sing", "end Sing Sing", "2", "200.00",
                           "5", "512.75"}));
    EXPECT_EQ(renderer.records(), 5);
}

TEST(ReportRenderer, PagesBreakWithHeadersFootersAndPageNOfM)
{
    std::vector<std::vector<Value>> rows;
    for (int i = 1; i <= 25; ++i)
        rows.push_back({Value(i)});
    RowRecordSource source(QStringList{QStringLiteral("N")}, rows);
    ReportStructure report;
    report.page.paperHeight = 3000; // body 2000: header 500, footer 400, room for 4 details
    report.pageHeader.controls.push_back(textControl(ReportControlKind::Text, QStringLiteral("Title"), 0));
    report.detail.controls.push_back(textControl(ReportControlKind::Field, QStringLiteral("N"), 0));
    report.pageFooter.controls.push_back(textControl(ReportControlKind::PageNumber, {}, 0));
    report.pageFooter.controls.push_back(textControl(ReportControlKind::PageCount, {}, 2000));
    report.summary.height = 250;
    report.summary.controls.push_back(textControl(ReportControlKind::Total, {}, 0));

    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
    // Four details a page: 25 records fill 7 pages, the summary fitting under the last one.
    ASSERT_EQ(pages.pages.size(), 7u);
    EXPECT_EQ(pageTexts(pages, 0), (QStringList{"Title", "1", "2", "3", "4", "1", "7"}));
    EXPECT_EQ(pageTexts(pages, 6), (QStringList{"Title", "25", "25", "7", "7"}));
    // Every item lies inside the page.
    for (const Page &page : pages.pages) {
        for (const PageItem &item : page.items) {
            const QRect rect = std::get<PageText>(item).rect;
            EXPECT_LE(rect.bottom(), report.page.pageHeight() - report.page.marginBottom);
        }
    }
}

// Both groups break on the record where the year and the month change together (December to
// January): the inner footer, then the outer one, each seeing the last record of its group with
// its own count, then the outer header before the inner one, the counts started again. A header
// shows its own group's count and sum too, though they are known only once the group ends.
TEST(ReportRenderer, TwoGroupsBreakingOnTheSameRecordCloseInnerFirstAndOpenOuterFirst)
{
    const auto gig = [](int year, int month, const char *venue, const char *fee) {
        return std::vector<Value>{Value(qint64(year)), Value(qint64(month)), Value(venue),
                                  Value(Decimal::fromString(QString::fromLatin1(fee)))};
    };
    RowRecordSource source(QStringList{QStringLiteral("Year"), QStringLiteral("Month"), QStringLiteral("Venue"),
                                       QStringLiteral("Fee")},
                           {gig(2025, 11, "Blue Moon", "100"), gig(2025, 12, "Rialto", "250.5"),
                            gig(2025, 12, "Elks Lodge", "75"), gig(2026, 1, "Grange Hall", "300")});
    ReportStructure report;
    // A body of 600: the year 2025 runs over several pages, and its header's totals are filled
    // in together with those of the month that ends with it, on another page.
    report.page.paperHeight = 1600;
    report.pageHeader.height = 0;
    report.pageFooter.height = 0;
    ReportControl fees = textControl(ReportControlKind::Total, QStringLiteral("Fee"), 6000, 1500, QStringLiteral("@n8.2"));
    fees.total = ReportTotal::Sum;
    for (const char *level : {"Year", "Month"}) {
        ReportGroup group;
        group.name = QLatin1String(level);
        group.breakExpression = QLatin1String(level);
        group.header.height = 200;
        group.header.controls = {
            textControl(ReportControlKind::Field, QStringLiteral("'%1 ' & %1").arg(QLatin1String(level)), 0),
            textControl(ReportControlKind::Total, {}, 4000), fees};
        group.footer.height = 200;
        group.footer.controls.push_back(
            textControl(ReportControlKind::Field, QStringLiteral("'end %1 ' & %1 & ' at ' & Venue").arg(QLatin1String(level)), 0));
        group.footer.controls.push_back(textControl(ReportControlKind::Total, {}, 4000));
        report.groups.push_back(group);
    }
    report.detail.controls.push_back(textControl(ReportControlKind::Field, QStringLiteral("Venue"), 0));
    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
    ASSERT_GT(pages.pages.size(), 3u);
    QStringList texts;
    for (std::size_t page = 0; page < pages.pages.size(); ++page)
        texts += pageTexts(pages, page);
    EXPECT_EQ(texts,
              (QStringList{"Year 2025", "3", "425.50", "Month 11", "1", "100.00", "Blue Moon",
                           "end Month 11 at Blue Moon", "1",
                           "Month 12", "2", "325.50", "Rialto", "Elks Lodge", "end Month 12 at Elks Lodge", "2",
                           "end Year 2025 at Elks Lodge", "3",
                           "Year 2026", "1", "300.00", "Month 1", "1", "300.00", "Grange Hall",
                           "end Month 1 at Grange Hall", "1",
                           "end Year 2026 at Grange Hall", "1"}));
}

// A group that runs over more pages than are held in memory: its header's page has been stored
// by the time the group ends, and still shows the group's count, read back from the pages and
// in every output; the page stays stored. Groups that end on their header's page, and on a page
// held in memory, show theirs too. Each genre holds sets of five songs, a group inside it with
// a count in its header too: a genre's count is filled in together with that of its last set,
// on another page, and each stands on its own page, every song's title kept.
TEST(ReportRenderer, AGroupsHeaderTotalShowsOnItsPageWhereverThatPageIsKept)
{
    const int perPage = 8;
    const std::pair<const char *, int> groups[] = {
        {"A", 3}, {"B", 40 * perPage}, {"C", 3 * perPage}, {"D", 2}};
    std::vector<std::vector<Value>> rows;
    QStringList titles;
    for (const auto &[genre, count] : groups) {
        for (int i = 1; i <= count; ++i) {
            titles << QStringLiteral("song %1%2").arg(QLatin1String(genre)).arg(i);
            rows.push_back({Value(genre), Value(titles.back()), Value(qint64((i - 1) / 5))});
        }
    }
    RowRecordSource source(QStringList{QStringLiteral("Genre"), QStringLiteral("Title"), QStringLiteral("Set")}, rows);
    ReportStructure report;
    report.page.paperHeight = 3000; // a body of 2000: eight bands of 250
    report.pageHeader.height = 0;
    report.pageFooter.height = 0;
    ReportGroup genre;
    genre.breakExpression = QStringLiteral("Genre");
    genre.header.height = 250;
    genre.header.controls = {textControl(ReportControlKind::Field, QStringLiteral("'[' & Genre & ']'"), 0),
                             textControl(ReportControlKind::Total, {}, 2000)};
    report.groups.push_back(genre);
    ReportGroup set;
    set.breakExpression = QStringLiteral("Set");
    set.header.height = 250;
    set.header.controls = {textControl(ReportControlKind::Field, QStringLiteral("'<' & Set & '>'"), 0),
                           textControl(ReportControlKind::Total, {}, 2000)};
    report.groups.push_back(set);
    report.detail.controls.push_back(textControl(ReportControlKind::Field, QStringLiteral("Title"), 0));
    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
    ASSERT_GT(pages.pages.size(), PageDocument::ResidentPages + 3);

    const std::string expected = "[A] 3 [B] 320 [C] 24 [D] 2";
    // Each header's name and the word after it, in the order they stand.
    const auto headers = [](const QStringList &words) {
        QStringList found;
        for (qsizetype i = 0; i + 1 < words.size(); ++i) {
            if (QRegularExpression(QStringLiteral("^\\[[A-D]\\]$")).match(words[i]).hasMatch())
                found << words[i] << words[i + 1];
        }
        return found.join(u' ').toStdString();
    };
    QStringList texts;
    for (std::size_t p = 0; p < pages.pages.size(); ++p) {
        const QStringList onPage = pageTexts(pages, p);
        if (onPage.contains(QLatin1String("[C]"))) {
            EXPECT_TRUE(pages.pages[p].isStored()) << p;
        }
        texts += onPage;
    }
    EXPECT_EQ(headers(texts), expected);
    EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^song "))), titles);
    // The count of each set of five, the last of a genre's holding the rest.
    QStringList setCounts;
    for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
        if (texts[i].startsWith(u'<'))
            setCounts << texts[i + 1];
    }
    QStringList expectedSetCounts;
    for (const auto &[genre, count] : groups) {
        for (int first = 0; first < count; first += 5)
            expectedSetCounts << QString::number(std::min(5, count - first));
    }
    EXPECT_EQ(setCounts, expectedSetCounts);

    const auto wordsOf = [](const QString &written) {
        return written.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    };
    const auto readAll = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    TextGenerator text;
    text.setUp();
    text.outputFileName = QStringLiteral("genres.txt");
    ASSERT_TRUE(text.convert(pages, &error)) << error.toStdString();
    EXPECT_EQ(headers(wordsOf(readAll(text.outputFileName))), expected) << "TEXT";

    PdfGenerator pdf;
    pdf.setUp();
    pdf.outputFileName = QStringLiteral("genres.pdf");
    ASSERT_TRUE(pdf.convert(pages, &error)) << error.toStdString();
    EXPECT_EQ(headers(wordsOf(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.outputFileName, QStringLiteral("-")}))), expected)
        << "PDF";

    HtmlGenerator html;
    html.setUp();
    html.outputFileName = QStringLiteral("genres.html");
    ASSERT_TRUE(html.convert(pages, &error)) << error.toStdString();
    QString shown;
    for (std::size_t page = 1; page <= pages.pages.size(); ++page) {
        const QString file = page == 1 ? html.outputFileName : QStringLiteral("genres_%1.html").arg(page);
        shown += readAll(file).remove(QRegularExpression(QStringLiteral("^.*<div class=\"page\">"),
                                                         QRegularExpression::DotMatchesEverythingOption))
                     .replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    }
    EXPECT_EQ(headers(wordsOf(shown)), expected) << "HTML";
}

// The body between the page header and footer takes as many details as fit in it exactly, one
// fewer when they are a unit taller; a detail taller than the whole body prints on a page of its
// own, each record on one, rather than never.
TEST(ReportRenderer, ThePageTakesTheDetailsThatFitExactlyAndABandTallerThanThePageAlone)
{
    const struct {
        int height;
        std::size_t pages;
        QStringList firstPage;
    } cases[] = {
        {275, 2, {"Title", "1", "2", "3", "4"}}, // a body of 1100: exactly four
        {276, 3, {"Title", "1", "2", "3"}},
        {1500, 8, {"Title", "1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        std::vector<std::vector<Value>> rows;
        for (int i = 1; i <= 8; ++i)
            rows.push_back({Value(i)});
        RowRecordSource source(QStringList{QStringLiteral("N")}, rows);
        ReportStructure report;
        report.page.paperHeight = 3000; // body 2000: header 500, footer 400, room for 1100
        report.pageHeader.controls.push_back(textControl(ReportControlKind::Text, QStringLiteral("Title"), 0));
        report.detail.height = c.height;
        report.detail.controls.push_back(textControl(ReportControlKind::Field, QStringLiteral("N"), 0));
        ReportRenderer renderer(report, &source);
        PageDocument pages;
        QString error;
        ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
        EXPECT_EQ(pages.pages.size(), c.pages);
        EXPECT_EQ(pageTexts(pages, 0), c.firstPage);
        QStringList numbers;
        for (std::size_t p = 0; p < pages.pages.size(); ++p)
            numbers += pageTexts(pages, p).mid(1);
        EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    }
}

TEST(ReportRenderer, ExpressionThatDoesNotCompileStopsTheRunAndNamesTheControl)
{
    RowRecordSource source = songs();
    ReportStructure report;
    ReportControl bad = textControl(ReportControlKind::Field, QStringLiteral("Son:Nope & 1"), 0);
    bad.name = QStringLiteral("?BAD");
    report.detail.controls.push_back(bad);
    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    EXPECT_FALSE(renderer.run(source, &pages, &error));
    EXPECT_TRUE(error.contains(QLatin1String("Detail"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("?BAD"))) << error.toStdString();
    EXPECT_TRUE(pages.pages.empty());
}

// A value that cannot be computed prints blank, and the run says which control and which record
// failed first, and how many values failed in all.
TEST(ReportRenderer, AValueThatFailsToComputeNamesItsControlAndRecord)
{
    const auto song = [](const char *title, int bpm) { return std::vector<Value>{Value(title), Value(qint64(bpm))}; };
    RowRecordSource source(QStringList{QStringLiteral("Son:Title"), QStringLiteral("Son:BPM")},
                           {song("Angie", 120), song("Layla", 0), song("Tulsa", 0)});
    ReportStructure report;
    ReportControl rate = textControl(ReportControlKind::Field, QStringLiteral("6000 / Son:BPM"), 2000, 1500,
                                     QStringLiteral("@n8.2"));
    rate.name = QStringLiteral("?RATE");
    report.detail.controls = {textControl(ReportControlKind::Field, QStringLiteral("Son:Title"), 0), rate};
    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
    EXPECT_EQ(pageTexts(pages, 0), (QStringList{"Angie", "50.00", "Layla", "", "Tulsa", ""}));
    EXPECT_EQ(renderer.evaluationError(), QStringLiteral("Detail, ?RATE (6000 / Son:BPM), record 2: Division by zero"));
    EXPECT_EQ(renderer.evaluationFailures(), 2);
}

// A source whose reads fail after its first records, as a walk does when its sort cannot be read
// back.
class FailingSource : public RowRecordSource {
public:
    using RowRecordSource::RowRecordSource;
    bool next() override
    {
        if (m_read == 2) {
            m_failure = QStringLiteral("disk I/O error");
            return false;
        }
        ++m_read;
        return RowRecordSource::next();
    }
    QString readFailure() const override { return m_failure; }

private:
    int m_read = 0;
    QString m_failure;
};

// Stopping short would print a report that passes for the whole list, totals and all.
TEST(ReportRenderer, ARunWhoseRecordsCannotAllBeReadFailsWithTheReason)
{
    FailingSource source(QStringList{QStringLiteral("Son:Title")},
                         {{Value("Angie")}, {Value("Layla")}, {Value("Tulsa")}, {Value("Vera")}});
    ReportStructure report;
    report.detail.controls = {textControl(ReportControlKind::Field, QStringLiteral("Son:Title"), 0)};
    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    EXPECT_FALSE(renderer.run(source, &pages, &error));
    EXPECT_EQ(error, QStringLiteral("disk I/O error"));
    EXPECT_TRUE(pages.pages.empty());
}

TEST(ReportRenderer, ReportBuiltInCodeIsPrintedBandByBand)
{
    // The way a list printed from code drives it: its own band, whose control texts change per
    // row, a forced page break, and the structure's page footer.
    ReportStructure report;
    report.pageHeader.height = 0;
    report.pageFooter.controls.push_back(textControl(ReportControlKind::PageNumber, {}, 0));
    ReportBand row;
    row.height = 300;
    row.controls.push_back(textControl(ReportControlKind::Text, {}, 0));
    row.controls.push_back(textControl(ReportControlKind::Image, QStringLiteral("icon"), 2000, 240));
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue = red.copy();
    blue.fill(Qt::blue);
    ReportRenderer renderer(report);
    renderer.begin();
    for (const char *cell : {"a", "b", "c"}) {
        renderer.setImage(QStringLiteral("icon"), *cell == 'b' ? blue : red);
        row.controls[0].text = QString::fromLatin1(cell);
        renderer.printBand(row);
        if (renderer.pageNumber() == 1 && row.controls[0].text == QLatin1String("b"))
            renderer.newPage();
    }
    const PageDocument pages = renderer.finish();
    ASSERT_EQ(pages.pages.size(), 2u);
    EXPECT_EQ(pageTexts(pages, 0), (QStringList{"a", "b", "1"}));
    EXPECT_EQ(pageTexts(pages, 1), (QStringList{"c", "2"}));
    // Icons given in memory, each kept once: red, blue, red again.
    ASSERT_EQ(pages.images.size(), 2u);
    EXPECT_EQ(std::get<PageImage>(pages.pages[0].items[1]).image, 0);
    EXPECT_EQ(std::get<PageImage>(pages.pages[0].items[3]).image, 1);
    EXPECT_EQ(std::get<PageImage>(pages.pages[1].items[1]).image, 0);
    EXPECT_EQ(pages.images[1].pixelColor(0, 0), QColor(Qt::blue));
}

// A long run keeps only its first pages in memory: the others read back as they were made, with
// the number of pages filled in, from the document and from any copy of it.
TEST(ReportRenderer, PagesPastThoseHeldInMemoryReadBackWhole)
{
    PageDocument copy;
    int count = 0;
    {
        const PageDocument pages = numberedPages(40 * int(PageDocument::ResidentPages));
        count = int(pages.pages.size());
        ASSERT_GT(count, int(PageDocument::ResidentPages));
        EXPECT_FALSE(pages.pages.front().isStored());
        EXPECT_TRUE(pages.pages.back().isStored());
        const int perPage = int(pageTexts(pages, 0).size()) - 5; // the title and the footer's four
        for (const int page : {1, int(PageDocument::ResidentPages) + 1, count - 1}) {
            SCOPED_TRACE(page);
            const QStringList texts = pageTexts(pages, std::size_t(page - 1));
            ASSERT_EQ(texts.size(), perPage + 5);
            EXPECT_EQ(texts[1], QStringLiteral("Song %1").arg((page - 1) * perPage + 1, 3, 10, QLatin1Char('0')));
            EXPECT_EQ(texts.mid(perPage + 1), (QStringList{"Page", QString::number(page), "of", QString::number(count)}));
        }
        copy = pages;
    }
    EXPECT_EQ(pageTexts(copy, std::size_t(count - 1)).mid(1).last(), QString::number(count));
    EXPECT_EQ(std::get<PageBox>(copy.page(std::size_t(count - 1)).items[0]).fillColour, 0xE3DFE0);
}

// Pages that find no room in the temporary folder stay in memory: every record of a long run is
// read back on its page, in order, those stored before the folder filled up as well.
TEST(ReportRenderer, PagesThatFindNoRoomToBeStoredAreKeptWhole)
{
    const int records = 100 * 36;
    PageDocument pages;
    {
        const gig::test::FullDisk full(24 * 1024);
        pages = numberedPages(records);
    }
    ASSERT_EQ(pages.pages.size(), 100u);
    EXPECT_TRUE(pages.pages[std::size_t(PageDocument::ResidentPages)].isStored());
    EXPECT_FALSE(pages.pages.back().isStored());
    QStringList read;
    for (std::size_t page = 0; page < pages.pages.size(); ++page)
        read += pageTexts(pages, page).filter(QRegularExpression(QStringLiteral("^Song ")));
    int next = 1;
    while (next <= read.size() && read[next - 1] == QStringLiteral("Song %1").arg(next, 3, 10, QLatin1Char('0')))
        ++next;
    EXPECT_EQ(next, records + 1) << read.size() << " songs read back, the first one amiss: " << next;
    EXPECT_EQ(read.size(), records);
}

// An image control shows a picture file; a named pipe in its place shows nothing, at once.
TEST(ReportRenderer, AnImageThatIsANamedPipeShowsNothingAndIsNotWaitedOn)
{
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(QStringLiteral("dot.png")));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {QStringLiteral("pipe.png")}), 0);
    RowRecordSource source = songs();
    ReportStructure report;
    for (const char *file : {"dot.png", "pipe.png"}) {
        ReportControl image = textControl(ReportControlKind::Image, QString::fromLatin1(file), 0);
        report.pageHeader.controls.push_back(image);
    }
    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
    ASSERT_EQ(pages.images.size(), 1u);
    EXPECT_EQ(pages.images[0].pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(pages.pages[0].items.size(), 1u);
}
