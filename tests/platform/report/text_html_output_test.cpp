#include "report_test_support.h"

#include "platform/report/html_generator.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_measure.h"
#include "platform/report/text_generator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <csignal>
#include <cwchar>
#include <locale.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace gig::platform;
using namespace gig::platform::test;

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The song titles in the order a text holds them.
QStringList songsIn(const QString &text)
{
    QStringList songs;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("Song \\d{3}")).globalMatch(text);
    while (it.hasNext())
        songs.append(it.next().captured());
    return songs;
}

QStringList expectedSongs(int count)
{
    QStringList songs;
    for (int i = 1; i <= count; ++i)
        songs.append(QStringLiteral("Song %1").arg(i, 3, 10, QLatin1Char('0')));
    return songs;
}

} // namespace

TEST(TextOutput, DrawsBoxesLinesAndAlignedTextOnACharacterGrid)
{
    PageDocument pages;
    pages.pageSize = QSize(1000, 1000);
    pages.fonts.push_back(ReportFont());
    Page page;
    page.items.push_back(PageBox{QRect(0, 0, 800, 500), 10, 0, 0xA0A0A0}); // mid grey
    page.items.push_back(PageText{QRect(100, 167, 600, 167), QStringLiteral("abc"), 0, ReportAlign::Right, -1});
    page.items.push_back(PageLine{QPoint(0, 667), QPoint(500, 667), 10, 0});
    page.items.push_back(PageText{QRect(0, 834, 300, 167), QStringLiteral("xyz"), 0, ReportAlign::Left, -1});
    pages.pages.push_back(page);
    pages.pages.push_back(page);
    TextGenerator text;
    text.setUp();
    text.columnWidth = 100;
    const QString expected = QStringLiteral("/------\\\n"
                                            "|▒▒▒abc|\n"
                                            "|▒▒▒▒▒▒|\n"
                                            "\\------/\n"
                                            "-----\n"
                                            "xyz\n");
    EXPECT_EQ(text.render(pages), expected + QLatin1Char('\f') + expected);
}

// Boxes laid out for narrower characters than the text output's (a report made where its face
// is installed, printed where another stands in): every text keeps all its characters, a column
// of values stays aligned under its heading, columns stay a blank apart as on paper, and a rule
// under them reaches as far as they now do.
TEST(TextOutput, ATextNarrowerOnPaperThanInCharactersKeepsEveryCharacter)
{
    PageDocument pages;
    pages.fonts.push_back(ReportFont());
    Page page;
    const auto row = [&page](int y, const char *date, const char *amount, const char *venue) {
        page.items.push_back(PageText{QRect(0, y, 500, 200), QLatin1String(date), 0, ReportAlign::Left, -1});
        page.items.push_back(PageText{QRect(600, y, 500, 200), QLatin1String(amount), 0, ReportAlign::Right, -1});
        page.items.push_back(PageText{QRect(1200, y, 500, 200), QLatin1String(venue), 0, ReportAlign::Left, -1});
    };
    row(0, "Date", "Profit or Loss", "Venue");
    row(200, "12/4/2024", "1,234.50", "The Blue Note Jazz Club");
    row(400, "1/1/2025", "-5.00", "Pub");
    page.items.push_back(PageLine{QPoint(0, 600), QPoint(1700, 600), 10, 0});
    pages.pages.push_back(page);
    TextGenerator text;
    text.setUp();
    text.columnWidth = 100; // five columns to a box that holds up to twenty-three characters
    EXPECT_EQ(text.render(pages), QStringLiteral("Date      Profit or Loss Venue\n"
                                                 "12/4/2024       1,234.50 The Blue Note Jazz Club\n"
                                                 "1/1/2025           -5.00 Pub\n"
                                                 "------------------------------------------------\n"));
}

// Rows printed a band apart are lines one after the other, never a blank line between some of
// them; a box that holds its picture on paper holds it in the text too, whatever the font.
TEST(TextOutput, EachBandIsALineAndABoxThatHoldsItsPictureOnPaperHoldsItHere)
{
    const QString longest = QStringLiteral("Someday I Will Come Back Home To You Now");
    ASSERT_EQ(longest.size(), 40);
    std::vector<std::vector<Value>> rows;
    for (const char *title : {"Angie", "Layla", "Tulsa Time", "Wonderwall", "Yesterday"})
        rows.push_back({Value(QString::fromLatin1(title))});
    rows.push_back({Value(longest)});
    RowRecordSource source(QStringList{QStringLiteral("Son:Title")}, rows);
    ReportStructure report;
    report.pageHeader.height = 0;
    report.pageFooter.height = 0;
    report.detail.height = 220;
    ReportControl title = textControl(ReportControlKind::Field, QStringLiteral("Son:Title"), 0, 0, QStringLiteral("@s40"));
    title.rect.setWidth(reportPictureWidth(Picture(title.picture), title.font));
    report.detail.controls = {title, textControl(ReportControlKind::Text, QStringLiteral("|"), title.rect.width(), 100)};
    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();

    TextGenerator text;
    text.setUp();
    QStringList lines = text.render(pages).split(u'\n');
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    QStringList titles;
    for (const QString &line : lines.mid(0, 6))
        titles << line.section(u'|', 0, 0).trimmed();
    EXPECT_EQ(titles, (QStringList{"Angie", "Layla", "Tulsa Time", "Wonderwall", "Yesterday", longest}));
}

// Bands that stand closer than a text line still take a line each, so the text of a full page
// runs lower than its paper: the footer stands below the fullest page's last line, with the
// blank lines its room on paper gives above it (two here: it stands 500 units, three whole lines,
// below the last band's top), and on that line of every page.
TEST(TextOutput, TheFooterStandsBelowTheFullestPageWithItsBlankLinesAbove)
{
    const auto page = [](int records) {
        Page page;
        for (int i = 0; i < records; ++i) {
            page.bandStarts.push_back(page.items.size());
            page.items.push_back(PageText{QRect(0, 100 * i, 1000, 100), QStringLiteral("Song %1").arg(i + 1), 0,
                                          ReportAlign::Left, -1});
        }
        page.bandStarts.push_back(page.items.size());
        page.footStart = page.items.size();
        page.items.push_back(PageText{QRect(0, 2400, 1000, 100), QStringLiteral("Footer"), 0,
                                      ReportAlign::Left, -1});
        return page;
    };
    PageDocument pages;
    pages.fonts.push_back(ReportFont());
    pages.pages = {page(20), page(1)};
    TextGenerator text;
    text.setUp();
    text.columnWidth = 100;
    QString fullest;
    for (int song = 1; song <= 20; ++song)
        fullest += QStringLiteral("Song %1\n").arg(song);
    const QString expected = fullest + QStringLiteral("\n\nFooter\n\f") + QStringLiteral("Song 1\n") + QString(21, u'\n')
                             + QStringLiteral("Footer\n");
    EXPECT_EQ(text.render(pages).toStdString(), expected.toStdString());
}

// The boxes of one band that stand beside each other print on one line, the lower one a little
// lower than its neighbour too (a sideways drag that slipped); a band's second line of boxes,
// and the next band, however close, print on lines of their own, on pages held in memory and on
// pages read back from store alike.
TEST(TextOutput, TheBoxesOfABandThatStandBesideEachOtherShareALine)
{
    const struct {
        const char *what;
        int bandHeight;
        int secondTop; // of the second box; the first stands at 0, both are 220 high
        int records;
        QStringList lines; // for each record, "%1" its number
    } cases[] = {
        {"level", 220, 0, 2, {"a%1 b%1"}},
        {"ten lower", 220, 10, 2, {"a%1 b%1"}},
        {"ten higher", 220, -10, 2, {"a%1 b%1"}},
        {"a line below, touching the first", 440, 210, 2, {"a%1", "b%1"}},
        {"boxes taller than their band", 100, 10, 2, {"a%1 b%1"}},
        {"over more pages than are held in memory", 100, 10, int(PageDocument::ResidentPages + 2) * 100, {"a%1 b%1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<Value>> rows;
        QStringList expected;
        for (int i = 1; i <= c.records; ++i) {
            rows.push_back({Value(QStringLiteral("a%1").arg(i)), Value(QStringLiteral("b%1").arg(i))});
            for (const QString &line : c.lines)
                expected << line.arg(i);
        }
        RowRecordSource source(QStringList{QStringLiteral("A"), QStringLiteral("B")}, rows);
        ReportStructure report;
        report.pageHeader.height = 0;
        report.pageFooter.height = 0;
        report.detail.height = c.bandHeight;
        ReportControl a = textControl(ReportControlKind::Field, QStringLiteral("A"), 0, 1000);
        ReportControl b = textControl(ReportControlKind::Field, QStringLiteral("B"), 1100, 1000);
        a.rect.setHeight(220);
        b.rect = QRect(1100, c.secondTop, 1000, 220);
        report.detail.controls = {a, b};
        ReportRenderer renderer(report, &source);
        PageDocument pages;
        QString error;
        ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
        TextGenerator text;
        text.setUp();
        text.columnWidth = 100;
        QStringList lines;
        for (const QString &line : text.render(pages).split(u'\n')) {
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        }
        // The first line that differs, rather than thousands of them.
        const auto differs = std::mismatch(lines.begin(), lines.end(), expected.begin(), expected.end());
        EXPECT_TRUE(differs.first == lines.end() && differs.second == expected.end())
            << "line " << (differs.first - lines.begin()) << " reads \""
            << (differs.first == lines.end() ? QString() : *differs.first).toStdString() << "\", expected \""
            << (differs.second == expected.end() ? QString() : *differs.second).toStdString() << '"';
    }
}

// Boxes side by side on paper keep at least a blank between them in the text, however close
// they stand: touching, nearer than half a column, or right of a value longer than its box.
TEST(TextOutput, BoxesSideBySideKeepABlankBetweenThem)
{
    const auto text = [](int left, int right, const char *shown, ReportAlign align = ReportAlign::Left) {
        return PageText{QRect(left, 0, right - left, 200), QString::fromLatin1(shown), 0, align, -1};
    };
    const struct {
        const char *what;
        std::vector<PageText> texts;
        const char *line;
    } cases[] = {
        {"touching", {text(0, 700, "Net", ReportAlign::Right), text(700, 1400, "Status")}, "    Net Status"},
        {"0.05 inch apart", {text(0, 760, "$175.41", ReportAlign::Right), text(810, 1700, "Cancelled")}, " $175.41 Cancelled"},
        {"right of a longer value", {text(0, 300, "WWWWWWWWWW"), text(330, 800, "rock")}, "WWWWWWWWWW rock"},
        {"a page footer",
         {text(0, 460, "Page", ReportAlign::Right), text(500, 800, "1"), text(840, 1060, "of", ReportAlign::Center),
          text(1100, 1600, "9")},
         " Page 1   of  9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PageDocument pages;
        pages.fonts.push_back(ReportFont());
        Page page;
        page.items.assign(c.texts.begin(), c.texts.end());
        pages.pages.push_back(page);
        TextGenerator generator;
        generator.setUp();
        generator.columnWidth = 100;
        EXPECT_EQ(generator.render(pages).toStdString(), c.line + std::string("\n"));
    }
}

namespace {

// The cells a line takes up to `end` in a monospace viewer, as the C library counts them in a
// UTF-8 locale.
int cellsBefore(const QString &line, qsizetype end)
{
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    const locale_t before = ::uselocale(utf8);
    int cells = 0;
    for (const char32_t c : line.left(end).toUcs4())
        cells += std::max(0, ::wcwidth(wchar_t(c)));
    ::uselocale(before);
    ::freelocale(utf8);
    return cells;
}

} // namespace

// Titles of wide characters (two cells each), of emoji beyond the 16-bit range, of zero-width
// spaces and combining accents leave the amount beside them in its column, and one longer than
// its box moves the column for every row alike.
TEST(TextOutput, AColumnStandsWhereItIsAfterWideAndZeroWidthCharacters)
{
    const QStringList titles = {
        QStringLiteral("Blue Moon"),
        QStringLiteral("\u5317\u56fd\u4e4b\u6625 \u5343\u660c\u592b\u306e\u6b4c"),
        QStringLiteral("\U0001F3B8 Guitar \U0001F3A4"),
        QStringLiteral("Zero\u200Bwidth\u200Bspaces"),
        QStringLiteral("Cafe\u0301 Ole\u0301"),
        QStringLiteral("\u0301Accent first"),
        QStringLiteral("\u6625\u6625\u6625\u6625\u6625\u6625\u6625\u6625\u6625\u6625\u6625\u6625"),
    };
    PageDocument pages;
    pages.fonts.push_back(ReportFont());
    Page page;
    for (int i = 0; i < titles.size(); ++i) {
        page.items.push_back(PageText{QRect(0, i * 200, 2000, 200), titles[i], 0, ReportAlign::Left, -1});
        page.items.push_back(PageText{QRect(2100, i * 200, 900, 200), QStringLiteral("$12.00"), 0, ReportAlign::Right, -1});
    }
    pages.pages.push_back(page);
    TextGenerator text;
    text.setUp();
    text.columnWidth = 100;
    const QStringList lines = text.render(pages).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        EXPECT_TRUE(lines[i].startsWith(titles[i]));
        EXPECT_EQ(cellsBefore(lines[i], lines[i].indexOf(u'$')), 28) << "the amount's column";
    }
}

// A text written over half of a wide character leaves a blank in its other half: no character
// stands half cut or a cell out of its place.
TEST(TextOutput, ATextOverHalfAWideCharacterLeavesABlankInItsOtherHalf)
{
    PageDocument pages;
    pages.fonts.push_back(ReportFont());
    Page page;
    page.items.push_back(PageText{QRect(0, 0, 1000, 200), QStringLiteral("\u5317\u56fd\u4e4b\u6625\u5317\u56fd\u4e4b\u6625"),
                                  0, ReportAlign::Left, -1});
    page.items.push_back(PageText{QRect(500, 0, 500, 200), QStringLiteral("xy"), 0, ReportAlign::Left, -1});
    pages.pages.push_back(page);
    TextGenerator text;
    text.setUp();
    text.columnWidth = 100;
    EXPECT_EQ(text.render(pages).toStdString(),
              QStringLiteral("\u5317\u56fd xy \u5317\u56fd\u4e4b\u6625\n").toStdString());
}

// A value's line breaks, tabs and other controls keep its row on one line, in the text as on
// paper: the amount beside it stays on its line, and the pages break only where the report's do.
TEST(TextOutputAndPaper, AValuesLineBreaksAndControlsKeepItsRowOnOneLine)
{
    const struct {
        const char *what;
        QString value;
        QString shown;
    } cases[] = {
        {"line feeds", QStringLiteral("CD Vol 1\nT-shirt (L)\nPoster"), QStringLiteral("CD Vol 1 T-shirt (L) Poster")},
        {"CR LF", QStringLiteral("CD Vol 1\r\nPoster"), QStringLiteral("CD Vol 1  Poster")},
        {"a carriage return", QStringLiteral("Side A\rSide B"), QStringLiteral("Side A Side B")},
        {"a tab", QStringLiteral("Live\t1999"), QStringLiteral("Live 1999")},
        {"line and paragraph separators", QStringLiteral("One\u2028Two\u2029Three"), QStringLiteral("One Two Three")},
        {"a form feed", QStringLiteral("Part 1\fPart 2"), QStringLiteral("Part 1\u240CPart 2")},
        {"escape and NUL", QStringLiteral("Red\x1b[2J") + QChar(0), QStringLiteral("Red\u241B[2J\u2400")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PageDocument pages;
        pages.fonts.push_back(ReportFont());
        for (int i = 0; i < 2; ++i) {
            Page page;
            page.items.push_back(PageText{QRect(0, 0, 4000, 200), c.value, 0, ReportAlign::Left, -1});
            page.items.push_back(PageText{QRect(4100, 0, 900, 200), QStringLiteral("$12.00"), 0, ReportAlign::Right, -1});
            pages.pages.push_back(page);
        }
        TextGenerator text;
        text.setUp();
        text.columnWidth = 100;
        const QString line = (c.shown + QString(40 - c.shown.size(), u' ')) + QStringLiteral("    $12.00\n");
        EXPECT_EQ(text.render(pages).toStdString(), (line + QChar(u'\f') + line).toStdString());

        // Paper (the preview, the printer and PDF) draws the value as the text shows it.
        const auto painted = [&pages](const QString &value) {
            PageDocument paper = pages;
            paper.pageSize = QSize(4000, 200);
            Page page;
            page.items.push_back(PageText{QRect(0, 0, 4000, 200), value, 0, ReportAlign::Left, -1});
            QImage image(800, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            paintPage(painter, paper, page, QRectF(0, 0, 800, 40));
            return image;
        };
        EXPECT_TRUE(painted(c.value) == painted(c.shown));
    }
}

// A Song List whose values hold line breaks, tabs and other controls, as HTML: no control stands
// raw in the page (a browser would lay a line break out as a second line in the row's one-line
// box, cut top and bottom, and NUL or BEL are not allowed at all); each value shows on its line as
// the text output and paper show it.
TEST(HtmlOutput, AValuesLineBreaksAndControlsShowOnItsLine)
{
    std::vector<std::vector<Value>> rows = {
        {Value(QStringLiteral("Line\nBreak Song")), Value(QStringLiteral("CR\rArtist"))},
        {Value(QStringLiteral("Live\t1999")), Value(QStringLiteral("Bell\a"))},
        {Value(QStringLiteral("Part 1\fPart 2")), Value(QStringLiteral("Nul") + QChar(0))},
        {Value(QStringLiteral("One\u2028Two\u2029Three")), Value(QStringLiteral("Next") + QChar(0x85) + QStringLiteral("Line"))},
    };
    RowRecordSource source(QStringList{QStringLiteral("Son:Title"), QStringLiteral("Son:Artist")}, rows);
    ReportStructure report;
    report.name = QStringLiteral("Song List");
    report.pageHeader.controls = {textControl(ReportControlKind::Text, QStringLiteral("Song Title"), 0, 3000),
                                  textControl(ReportControlKind::Text, QStringLiteral("Original Artist"), 3100, 3000)};
    report.detail.controls = {textControl(ReportControlKind::Field, QStringLiteral("Son:Title"), 0, 3000),
                              textControl(ReportControlKind::Field, QStringLiteral("Son:Artist"), 3100, 3000)};
    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    ASSERT_TRUE(renderer.run(source, &pages, &error)) << error.toStdString();
    HtmlGenerator html;
    html.setUp();
    html.outputFileName = QStringLiteral("songs.html");
    ASSERT_TRUE(html.convert(pages, &error)) << error.toStdString();
    const QString page = readText(QStringLiteral("songs.html"));

    // The page's own line ends, between its elements, are the only controls in it.
    for (const QChar c : page) {
        const char16_t u = c.unicode();
        EXPECT_FALSE((u < 0x20 && u != u'\n') || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            << "U+" << QString::number(u, 16).toStdString();
    }
    QStringList shown;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("<div class=\"t [^\"]*\" style=\"[^\"]*\">([^<]*)</div>")).globalMatch(page);
    while (it.hasNext())
        shown << it.next().captured(1);
    EXPECT_EQ(shown.join(u'|').toStdString(), QStringList({"Song Title", "Original Artist", "Line Break Song", "CR Artist",
                                                           "Live 1999", "Bell\u2407", "Part 1\u240CPart 2", "Nul\u2400",
                                                           "One Two Three", "Next Line"})
                                                  .join(u'|')
                                                  .toStdString());
}

TEST(TextAndHtmlOutput, HoldEveryRecordInOrder)
{
    const PageDocument pages = numberedPages(75);
    ASSERT_EQ(pages.pages.size(), 3u);
    TextGenerator text;
    text.setUp();
    text.outputFileName = QStringLiteral("songs.txt");
    QString error;
    ASSERT_TRUE(text.convert(pages, &error)) << error.toStdString();
    const QString written = readText(QStringLiteral("songs.txt"));
    EXPECT_EQ(songsIn(written), expectedSongs(75));
    EXPECT_EQ(written.count(QLatin1Char('\f')), 2);
    EXPECT_TRUE(written.contains(QRegularExpression(QStringLiteral("Page +3 +of +3"))));

    HtmlGenerator html;
    html.setUp();
    html.createSubdirectory = true;
    html.outputFileName = QStringLiteral("songs.html");
    ASSERT_TRUE(html.convert(pages, &error)) << error.toStdString();
    QString all = readText(QStringLiteral("songs.html"));
    all += readText(QStringLiteral("songs_Files/songs_2.html"));
    all += readText(QStringLiteral("songs_Files/songs_3.html"));
    EXPECT_EQ(songsIn(all), expectedSongs(75));
}

// With a file per page, page n goes to "<name>_n.txt" and holds that page alone.
TEST(TextOutput, AFilePerPageHoldsItsPageAlone)
{
    const PageDocument pages = numberedPages(75);
    TextGenerator text;
    text.setUp();
    text.pagesAsDifferentFile = true;
    text.outputFileName = QStringLiteral("out/songs.txt");
    QDir().mkdir(QStringLiteral("out"));
    QString error;
    ASSERT_TRUE(text.convert(pages, &error)) << error.toStdString();
    EXPECT_EQ(QDir(QStringLiteral("out")).entryList(QDir::Files), (QStringList{"songs_1.txt", "songs_2.txt", "songs_3.txt"}));
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QString written = readText(QStringLiteral("out/songs_%1.txt").arg(page));
        EXPECT_EQ(songsIn(written), songsIn(pageTexts(pages, std::size_t(page - 1)).join(u'\n')));
        EXPECT_FALSE(written.contains(QLatin1Char('\f')));
        EXPECT_TRUE(written.contains(QRegularExpression(QStringLiteral("Page +%1 +of +3").arg(page))));
    }
}

// Before it writes its first page, the text output reads every page (for its columns and the
// line of its footers), which takes a while over a long report: it reports progress, none done,
// after each, so that the other windows answer meanwhile and the output can be stopped.
TEST(TextOutput, ReportsProgressAsItReadsEachPageBeforeWritingTheFirst)
{
    const PageDocument pages = numberedPages(36 * int(PageDocument::ResidentPages + 8));
    TextGenerator text;
    text.setUp();
    text.outputFileName = QStringLiteral("songs.txt");
    std::vector<int> reported;
    text.progress = [&reported](int done, int) {
        reported.push_back(done);
        return true;
    };
    QString error;
    ASSERT_TRUE(text.convert(pages, &error)) << error.toStdString();
    std::vector<int> expected(pages.pages.size(), 0);
    for (std::size_t page = 1; page <= pages.pages.size(); ++page)
        expected.push_back(int(page));
    EXPECT_EQ(reported, expected);
}

// With a file per page, a page whose file cannot be written (a folder stands at its name) fails
// the run there, naming the file: the pages before it stay written, none after it is.
TEST(TextOutput, AFilePerPageThatCannotBeWrittenFailsTheRunNamingIt)
{
    QDir().mkpath(QStringLiteral("out/songs_2.txt"));
    TextGenerator text;
    text.setUp();
    text.pagesAsDifferentFile = true;
    text.outputFileName = QStringLiteral("out/songs.txt");
    QString error;
    EXPECT_FALSE(text.convert(numberedPages(75), &error));
    EXPECT_TRUE(error.contains(QLatin1String("songs_2.txt"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(QStringLiteral("out/songs_1.txt")).isFile());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("out/songs_3.txt")));
}

// Stopped while it lays its pages out (before it writes any) or after its second page, the output
// says it was stopped. In one file it leaves an older file of its name as it was, and nothing
// beside it; with a file per page, the pages saved before the stop stay, and none other.
TEST(TextOutput, AStoppedOutputSaysSoAndLeavesTheOlderFileAsItWas)
{
    const struct {
        const char *what;
        bool filePerPage;
        int stopAt; // pages written when Stop is pressed: 0 while the pages are laid out
        QStringList left;
    } cases[] = {
        {"one file, during layout", false, 0, {"songs.txt"}},
        {"one file, after page 2", false, 2, {"songs.txt"}},
        {"a file per page, during layout", true, 0, {"songs.txt"}},
        {"a file per page, after page 2", true, 2, {"songs.txt", "songs_1.txt", "songs_2.txt"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(QStringLiteral("out")).removeRecursively();
        QDir().mkdir(QStringLiteral("out"));
        {
            QFile older(QStringLiteral("out/songs.txt"));
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("older\n");
        }
        TextGenerator text;
        text.setUp();
        text.pagesAsDifferentFile = c.filePerPage;
        text.outputFileName = QStringLiteral("out/songs.txt");
        text.progress = [&c](int done, int) { return done != c.stopAt; };
        QString error;
        EXPECT_FALSE(text.convert(numberedPages(75), &error));
        EXPECT_EQ(error.toStdString(), "The output was stopped.");
        EXPECT_EQ(readText(QStringLiteral("out/songs.txt")), QStringLiteral("older\n"));
        EXPECT_EQ(QDir(QStringLiteral("out"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
                      .join(u' ')
                      .toStdString(),
                  c.left.join(u' ').toStdString());
    }
}

namespace {

// The Select Page list every page of an HTML output loads: each entry's text and its file, named
// from the folder of the script that holds the list.
std::vector<std::pair<QString, QString>> pageListIn(const QString &script)
{
    std::vector<std::pair<QString, QString>> entries;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("^\\[\"([^\"]*)\",\"([^\"]*)\"\\],?$"), QRegularExpression::MultilineOption)
            .globalMatch(script);
    while (it.hasNext()) {
        const QRegularExpressionMatch entry = it.next();
        entries.emplace_back(entry.captured(1), entry.captured(2));
    }
    return entries;
}

} // namespace

// Saved under either name the save dialog offers, with its pages in their folder or beside it:
// every link, image and entry of the page list of every page leads to a file that is there, the
// entry of page n to page n.
TEST(HtmlOutput, PagesLinkToEachOtherAndKeepImagesInTheirFolder)
{
    struct Case {
        const char *name;
        bool subdirectory;
        QStringList written; // in "out"
        QStringList pages;   // in order
        const char *pageList;
    };
    const Case cases[] = {
        {"list.html", true, {"list.html", "list_Files", "list_Images"},
         {"list.html", "list_Files/list_2.html", "list_Files/list_3.html"}, "list_Files/list_pages.js"},
        {"list.htm", true, {"list.htm", "list_Files", "list_Images"},
         {"list.htm", "list_Files/list_2.html", "list_Files/list_3.html"}, "list_Files/list_pages.js"},
        {"list.htm", false, {"image1.png", "list.htm", "list_2.html", "list_3.html", "list_pages.js"},
         {"list.htm", "list_2.html", "list_3.html"}, "list_pages.js"},
    };
    PageDocument pages = numberedPages(75);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    pages.images.push_back(image);
    pages.pages[1].items.push_back(PageImage{QRect(0, 0, 500, 500), 0});
    pages.pages[0].items.push_back(PageText{QRect(0, 0, 500, 200), QStringLiteral("<b>&"), 0, ReportAlign::Left, -1});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.subdirectory ? " in folders" : " beside"));
        QDir out(QStringLiteral("out"));
        out.removeRecursively();
        QDir().mkdir(out.path());
        HtmlGenerator html;
        html.setUp();
        html.createSubdirectory = c.subdirectory;
        html.outputFileName = out.filePath(QString::fromLatin1(c.name));
        QString error;
        ASSERT_TRUE(html.convert(pages, &error)) << error.toStdString();
        EXPECT_EQ(out.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), c.written);

        const QString first = readText(out.filePath(c.pages.front()));
        EXPECT_TRUE(first.contains(QLatin1String("&lt;b&gt;&amp;")));
        EXPECT_FALSE(first.contains(QLatin1String("<b>&")));
        for (const char *nav : {">First<", ">Prior<", ">Next<", ">Last<", ">Select Page<", ">Load Page<"})
            EXPECT_TRUE(first.contains(QLatin1String(nav))) << nav;
        const QRegularExpression reference(QStringLiteral("(?:href|src|value)=\"([^\"]+)\""));
        for (const QString &page : c.pages) {
            const QString content = readText(out.filePath(page));
            ASSERT_FALSE(content.isEmpty()) << page.toStdString();
            const QDir from = QFileInfo(out.filePath(page)).dir();
            QRegularExpressionMatchIterator it = reference.globalMatch(content);
            QStringList targets;
            while (it.hasNext()) {
                const QString target = it.next().captured(1);
                targets << QFileInfo(from.filePath(target)).canonicalFilePath();
                EXPECT_TRUE(QFileInfo::exists(from.filePath(target))) << page.toStdString() << " -> " << target.toStdString();
            }
            EXPECT_TRUE(targets.contains(QFileInfo(out.filePath(QString::fromLatin1(c.pageList))).canonicalFilePath()))
                << page.toStdString();
        }

        const QString pageList = out.filePath(QString::fromLatin1(c.pageList));
        const auto entries = pageListIn(readText(pageList));
        ASSERT_EQ(entries.size(), std::size_t(c.pages.size()));
        for (std::size_t page = 0; page < entries.size(); ++page) {
            EXPECT_EQ(entries[page].first, QStringLiteral("Page_%1").arg(page + 1));
            EXPECT_EQ(QFileInfo(QFileInfo(pageList).dir().filePath(entries[page].second)).canonicalFilePath(),
                      QFileInfo(out.filePath(c.pages[qsizetype(page)])).canonicalFilePath())
                << entries[page].second.toStdString();
        }
    }
}

// The list of pages is written once, not on every page: a page is the same size however many
// pages its report has, and ten times the pages take about ten times the bytes.
TEST(HtmlOutput, TenTimesThePagesTakeAboutTenTimesTheBytes)
{
    const auto write = [](int pages, const QString &folder) {
        HtmlGenerator html;
        html.setUp();
        html.createSubdirectory = true;
        QDir().mkdir(folder);
        html.outputFileName = QDir(folder).filePath(QStringLiteral("list.html"));
        QString error;
        EXPECT_TRUE(html.convert(numberedPages(36 * pages), &error)) << error.toStdString();
        qint64 bytes = 0;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            bytes += it.nextFileInfo().size();
        return bytes;
    };
    const qint64 ten = write(10, QStringLiteral("ten"));
    const qint64 hundred = write(100, QStringLiteral("hundred"));
    ASSERT_GT(ten, 0);
    // Page 1 differs by the digits of the last page's number alone.
    EXPECT_LE(std::abs(QFileInfo(QStringLiteral("hundred/list.html")).size() - QFileInfo(QStringLiteral("ten/list.html")).size()),
              16);
    EXPECT_LE(hundred, 12 * ten) << hundred << " bytes against " << ten;
}

// Written over a longer run, the report's folders hold this run alone: its own pages and images
// of the earlier run go, anything else there stays.
TEST(HtmlOutput, RewritingClearsTheReportsOwnEarlierPagesAndImages)
{
    PageDocument longer = numberedPages(150);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    longer.images = {image, image};
    HtmlGenerator html;
    html.setUp();
    html.createSubdirectory = true;
    html.outputFileName = QStringLiteral("list.html");
    QString error;
    ASSERT_TRUE(html.convert(longer, &error)) << error.toStdString();
    ASSERT_TRUE(QFile::exists(QStringLiteral("list_Files/list_5.html")));
    ASSERT_TRUE(QFile::exists(QStringLiteral("list_Images/image2.png")));
    for (const char *foreign : {"list_Files/notes.txt", "list_Files/list_5.html.bak", "list_Files/list_x.html"}) {
        QFile file(QString::fromLatin1(foreign));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    ASSERT_TRUE(html.convert(numberedPages(40), &error)) << error.toStdString();
    EXPECT_EQ(QDir(QStringLiteral("list_Files")).entryList(QDir::Files),
              (QStringList{"list_2.html", "list_5.html.bak", "list_pages.js", "list_x.html", "notes.txt"}));
    EXPECT_TRUE(QDir(QStringLiteral("list_Images")).entryList(QDir::Files).isEmpty());
}

// The pages are put in place, and an earlier, longer run's cleared, a file at a time with a turn
// for the windows at each, as while they were written; a stop asked for by then comes too late,
// and the output stands whole.
TEST(HtmlOutput, PuttingThePagesInPlaceLetsTheWindowsAnswerAndIsNotStoppedHalfWay)
{
    HtmlGenerator html;
    html.setUp();
    html.createSubdirectory = true;
    html.outputFileName = QStringLiteral("list.html");
    QString error;
    const PageDocument earlier = numberedPages(36 * 20);
    ASSERT_TRUE(html.convert(earlier, &error)) << error.toStdString();

    const PageDocument pages = numberedPages(36 * 10);
    int turnsOnceWritten = 0;
    html.progress = [&turnsOnceWritten](int done, int total) {
        if (done < total)
            return true;
        ++turnsOnceWritten;
        return false;
    };
    ASSERT_TRUE(html.convert(pages, &error)) << error.toStdString();
    EXPECT_GE(turnsOnceWritten, int(pages.pages.size() + earlier.pages.size()));
    // Pages 2 on, and the list of pages.
    EXPECT_EQ(QDir(QStringLiteral("list_Files")).entryList(QDir::Files).size(), qsizetype(pages.pages.size()));
    EXPECT_TRUE(readText(QStringLiteral("list.html")).contains(QStringLiteral("Song 001")));
}

TEST(HtmlOutput, FailedWriteLeavesNothing)
{
    HtmlGenerator html;
    html.setUp();
    html.createSubdirectory = true;
    html.outputFileName = QStringLiteral("missing/list.html");
    QString error;
    EXPECT_FALSE(html.convert(numberedPages(40), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("missing")));
}

// A run killed while it writes leaves its staging folder beside the file; the next run to the same
// place removes it, but not the one of a run still under way there.
TEST(HtmlOutput, AWriteRemovesWhatAKilledOneLeftButNotWhatOneUnderWayHolds)
{
    const PageDocument pages = numberedPages(150);
    const auto hidden = [] {
        return QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression(QStringLiteral("^\\.")));
    };
    const auto html = [](const QString &file) {
        auto generator = std::make_unique<HtmlGenerator>();
        generator->setUp();
        generator->createSubdirectory = true;
        generator->outputFileName = file;
        return generator;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto killed = html(QStringLiteral("list.html"));
        killed->progress = [](int, int) { return ::kill(::getpid(), SIGKILL) != 0; };
        QString error;
        killed->convert(pages, &error);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(hidden().size(), 1);

    const auto underWay = html(QStringLiteral("list.html"));
    QStringList hiddenMeanwhile;
    bool laterWritten = false;
    underWay->progress = [&](int done, int) {
        if (done == 1) {
            QString error;
            laterWritten = html(QStringLiteral("list.html"))->convert(numberedPages(40), &error);
            hiddenMeanwhile = hidden();
        }
        return true;
    };
    QString error;
    ASSERT_TRUE(underWay->convert(pages, &error)) << error.toStdString();
    EXPECT_TRUE(laterWritten);
    EXPECT_EQ(hiddenMeanwhile.size(), 1); // the staging folder of the run under way alone
    EXPECT_TRUE(hidden().isEmpty());
    EXPECT_EQ(songsIn(readText(QStringLiteral("list_Files/list_5.html"))), expectedSongs(150).mid(144));
}
