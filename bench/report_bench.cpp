// A report of 70,000 records (about 2,000 pages) against its 200-page cut of 7,000: the time to
// render the pages, the time to write them as PDF, and the peak memory of each run, each run in a
// process of its own so that its peak is its own. Prints the ratios next to their targets
// (render and PDF at most 11x, memory under 4x). Usage: report_bench [records of the cut]
#include "report_run_figures.h"

#include "platform/core/decimal.h"
#include "platform/expr/name_resolver.h"
#include "platform/report/pdf_generator.h"
#include "platform/report/record_source.h"
#include "platform/report/report_renderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace gig::platform;
namespace bench = gig::bench;

namespace {

constexpr int Rounds = 5;
constexpr int Scale = 10;

// Songs made up as they are read, as a table view hands them over: nothing is held but the
// record buffers.
class SongSource : public RecordSource, public NameResolver {
public:
    explicit SongSource(int records) : m_records(records) {}

    bool open(QString *) override
    {
        m_next = 0;
        return true;
    }
    bool next() override
    {
        if (m_next >= m_records)
            return false;
        ++m_next;
        m_buffer->title = QStringLiteral("Song title number %1").arg(m_next);
        m_buffer->genre = QStringLiteral("Genre %1").arg(m_next / 500);
        m_buffer->bpm = Decimal::fromScaled(60000 + (m_next * 37) % 120000, 3);
        return true;
    }
    void close() override {}
    void saveBuffer() override
    {
        m_previous = m_current;
        m_current = *m_buffer;
    }
    void restoreBuffer() override { *m_buffer = m_current; }
    void restorePrevious() override { *m_buffer = m_previous; }

    std::shared_ptr<const BoundField> findField(const QString &name) const override
    {
        const auto buffer = m_buffer;
        if (name.compare(QLatin1String("Son:Title"), Qt::CaseInsensitive) == 0)
            return std::make_shared<BoundField>(BoundField{name, [buffer] { return Value(buffer->title); }});
        if (name.compare(QLatin1String("Son:Genre"), Qt::CaseInsensitive) == 0)
            return std::make_shared<BoundField>(BoundField{name, [buffer] { return Value(buffer->genre); }});
        if (name.compare(QLatin1String("Son:BPM"), Qt::CaseInsensitive) == 0)
            return std::make_shared<BoundField>(BoundField{name, [buffer] { return Value(buffer->bpm); }});
        return nullptr;
    }
    std::shared_ptr<const BoundFunction> findFunction(const QString &) const override { return nullptr; }

private:
    struct Song {
        QString title;
        QString genre;
        Decimal bpm;
    };
    int m_records;
    int m_next = 0;
    std::shared_ptr<Song> m_buffer = std::make_shared<Song>();
    Song m_current;
    Song m_previous;
};

ReportControl control(ReportControlKind kind, const QString &text, int x, int width,
                      const QString &picture = {})
{
    ReportControl result;
    result.kind = kind;
    result.text = text;
    result.picture = picture;
    result.rect = QRect(x, 0, width, 220);
    return result;
}

// A page header with a title and a shaded box, the songs grouped by genre (500 a genre) under a
// header with the genre's count, filled in when the genre ends, three fields a record (35
// records a page), a footer "Page n of m" and a summary count and sum.
ReportStructure songReport()
{
    ReportStructure report;
    report.type = QStringLiteral("SongListRpt");
    report.name = QStringLiteral("Songs");
    ReportControl box = control(ReportControlKind::Box, {}, 0, 7500);
    box.fillColour = 0xE3DFE0;
    report.pageHeader.controls = {box, control(ReportControlKind::Text, QStringLiteral("All the songs"), 0, 5000)};
    report.detail.height = 260;
    report.detail.controls = {control(ReportControlKind::Field, QStringLiteral("Son:Title"), 0, 3500, QStringLiteral("@s40")),
                              control(ReportControlKind::Field, QStringLiteral("Son:Genre"), 3600, 2000, QStringLiteral("@s20")),
                              control(ReportControlKind::Field, QStringLiteral("Son:BPM"), 5700, 1500, QStringLiteral("@n10.3"))};
    report.detail.controls[2].align = ReportAlign::Right;
    ReportGroup genre;
    genre.name = QStringLiteral("Genre");
    genre.breakExpression = QStringLiteral("Son:Genre");
    genre.header.height = 260;
    genre.header.controls = {control(ReportControlKind::Field, QStringLiteral("Son:Genre"), 0, 3500, QStringLiteral("@s20")),
                             control(ReportControlKind::Total, {}, 3600, 2000)};
    report.groups.push_back(genre);
    report.pageFooter.controls = {control(ReportControlKind::Text, QStringLiteral("Page"), 0, 500),
                                  control(ReportControlKind::PageNumber, {}, 600, 500),
                                  control(ReportControlKind::Text, QStringLiteral("of"), 1200, 300),
                                  control(ReportControlKind::PageCount, {}, 1600, 500)};
    ReportControl sum = control(ReportControlKind::Total, QStringLiteral("Son:BPM"), 3000, 2000, QStringLiteral("@n14.3"));
    sum.total = ReportTotal::Sum;
    report.summary.height = 300;
    report.summary.controls = {control(ReportControlKind::Total, {}, 0, 2000), sum};
    return report;
}

// One run in this process, as a user's run starts: prints "pages renderMs pdfMs peakKB".
int runOnce(int records)
{
    const ReportStructure report = songReport();
    SongSource source(records);
    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    QElapsedTimer clock;
    clock.start();
    if (!renderer.run(source, &pages, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double renderMs = clock.nsecsElapsed() / 1e6;
    QTemporaryDir folder;
    PdfGenerator pdf;
    pdf.setUp();
    pdf.title = QStringLiteral("VL Report");
    pdf.outputFileName = QDir(folder.path()).filePath(QStringLiteral("songs.pdf"));
    bench::LongestPause pause;
    pdf.progress = [&pause](int, int) { return pause.turn(); };
    clock.restart();
    if (!pdf.convert(pages, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double pdfMs = clock.nsecsElapsed() / 1e6;
    bench::printReportFigures(pages.pages.size(), renderMs, pdfMs, pause.longestMs());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--once"))
        return runOnce(arguments[2].toInt());
    const int cut = arguments.size() > 1 ? arguments[1].toInt() : 7000;

    // The two sizes take turns, so that a machine whose load changes meanwhile weighs on both;
    // the medians count.
    std::vector<bench::ReportFigures> smallRuns;
    std::vector<bench::ReportFigures> largeRuns;
    for (int round = 0; round < Rounds; ++round) {
        smallRuns.push_back(bench::runReportChild(app.applicationFilePath(), cut));
        largeRuns.push_back(bench::runReportChild(app.applicationFilePath(), cut * Scale));
    }
    const bench::ReportFigures small = bench::medianFigures(smallRuns);
    const bench::ReportFigures large = bench::medianFigures(largeRuns);
    std::printf("records  pages  render ms  pdf ms  peak MB  pause ms\n");
    for (const auto &[records, f] : {std::pair{cut, small}, std::pair{cut * Scale, large}})
        std::printf("%7d  %5ld  %9.1f  %6.1f  %7.1f  %8.1f\n", records, f.pages, f.renderMs, f.outputMs, f.peakKb / 1024.0,
                    f.pauseMs);
    std::printf("render: %.2fx the cut's time (target at most 11x)\n", large.renderMs / small.renderMs);
    std::printf("pdf:    %.2fx the cut's time (target at most 11x)\n", large.outputMs / small.outputMs);
    std::printf("memory: %.2fx the cut's peak (target under 4x)\n", double(large.peakKb) / double(small.peakKb));
    return 0;
}
