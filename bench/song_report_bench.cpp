// The song-list sample report run to PDF, to text and to HTML as the program runs it: its data
// feed reading the song list's data file in the report's order (+UPPER(Son:Title)), the pages
// rendered, the output written. For each output, 100,000 songs against 10,000 (target: at most 12
// times the time and the bytes written, the peak memory within 25 MB), then 1,000,000 songs once,
// whose peak memory is set beside that of 100,000 (target: flat, the same give or take a little),
// and whose longest pause while the output is written (the windows unanswered) is shown for each
// output (target: within a quarter of a second). Every run is a process of its own, so that its
// peak memory is its own; the two smaller sizes take turns and their medians count.
// Usage: song_report_bench [songs of the cut [rounds [songs of the large run, 0 for none]]]
#include "report_run_figures.h"
#include "dictionary/dictionary.h"
#include "reports/report_types.h"
#include "reports/sample_reports.h"
#include "reports/table_report.h"

#include "platform/data/file_manager.h"
#include "platform/data/record_names.h"
#include "platform/report/html_generator.h"
#include "platform/report/pdf_generator.h"
#include "platform/report/text_generator.h"
#include "platform/report/report_renderer.h"
#include "platform/threads/thread_manager.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace gig;

namespace {

// Songs in no order at all, so that the report's order has work to do.
void fillSongs(int songs)
{
    QRandomGenerator random(25);
    const char *genres[] = {"Rock", "Pop", "Blues", "Jazz", "Country"};
    bench::insertRows("SONGLIST.db",
                      "INSERT INTO Songlist (ID, Title, Artist, Genre, Key, Status, Print) "
                      "VALUES (?1, ?2, ?3, ?4, 'C', 'Current', 'Yes')",
                      songs, [&](sqlite3_stmt *insert, int i) {
                          const QByteArray title = QByteArray(1, char((random.bounded(2) ? 'A' : 'a') + random.bounded(26)))
                                                   + "ong number " + QByteArray::number(random.bounded(1'000'000'000));
                          sqlite3_bind_int64(insert, 1, i + 1);
                          bench::bindText(insert, 2, title);
                          bench::bindText(insert, 3, "Artist " + QByteArray::number(random.bounded(5000)));
                          bench::bindText(insert, 4, genres[random.bounded(5)]);
                      });
}

// The output a run writes: "pdf", "text" or "html", the last with its pages in their folder as
// the report procedures write it.
std::unique_ptr<platform::OutputGenerator> generatorFor(const QString &output)
{
    if (output == QLatin1String("text"))
        return std::make_unique<platform::TextGenerator>();
    if (output == QLatin1String("html")) {
        auto html = std::make_unique<platform::HtmlGenerator>();
        html->onSetUp = [html = html.get()](platform::OutputGenerator &) { html->createSubdirectory = true; };
        return html;
    }
    return std::make_unique<platform::PdfGenerator>();
}

long long bytesUnder(const QString &folder)
{
    long long bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += it.nextFileInfo().size();
    return bytes;
}

// One run in this process over a new data folder: prints "pages renderMs outputMs peakKB pauseMs
// bytes", the filling of the data file left out of the times.
int runOnce(int songs, const QString &output)
{
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    int result = 1;
    platform::ThreadManager::instance().runMainThread([&] {
        system::installDictionaryHook();
        system::SetupDictionary();
        platform::FileManager &file = system::access(system::Table::Songlist);
        file.open();
        file.close();
        fillSongs(songs);
        if (file.open() != platform::Level::Ok)
            return;
        const platform::ReportStructure report = system::sampleReport(*system::findReportType(u"SongListRpt"));
        system::TableReport data(file);
        data.order = report.order;
        const platform::RecordNames names(file.table(), std::make_shared<const platform::Record *>(&file.buffer()));
        platform::ReportRenderer renderer(report, &names);
        platform::PageDocument pages;
        QString error;
        QElapsedTimer clock;
        clock.start();
        if (!renderer.run(data, &pages, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        const double renderMs = double(clock.nsecsElapsed()) / 1e6;
        const std::unique_ptr<platform::OutputGenerator> generator = generatorFor(output);
        generator->setUp();
        const QString outputFolder = QDir(folder.path()).filePath(QStringLiteral("output"));
        QDir().mkdir(outputFolder);
        generator->outputFileName = QDir(outputFolder).filePath(QStringLiteral("songs"));
        bench::LongestPause pause;
        generator->progress = [&pause](int, int) { return pause.turn(); };
        clock.restart();
        if (!generator->convert(pages, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        const double outputMs = double(clock.nsecsElapsed()) / 1e6;
        const double pauseMs = pause.longestMs();
        file.close();
        bench::printReportFigures(pages.pages.size(), renderMs, outputMs, pauseMs, bytesUnder(outputFolder));
        result = 0;
    });
    return result;
}

void row(const char *output, int songs, const bench::ReportFigures &f)
{
    std::printf("%-6s  %9d  %6ld  %9.1f  %9.1f  %9.1f  %7.1f  %8.1f  %9.1f\n", output, songs, f.pages, f.renderMs, f.outputMs,
                f.renderMs + f.outputMs, double(f.peakKb) / 1024.0, f.pauseMs, double(f.bytes) / (1024.0 * 1024.0));
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--once"))
        return runOnce(arguments[2].toInt(), arguments[3]);
    const int cut = arguments.size() > 1 ? arguments[1].toInt() : 10'000;
    const int rounds = arguments.size() > 2 ? arguments[2].toInt() : 3;
    const int large = arguments.size() > 3 ? arguments[3].toInt() : 1'000'000;
    const QString program = app.applicationFilePath();

    std::printf("output      songs   pages  render ms  output ms   total ms  peak MB  pause ms   output MB\n");
    for (const char *output : {"pdf", "text", "html"}) {
        std::vector<bench::ReportFigures> smallRuns;
        std::vector<bench::ReportFigures> tenfoldRuns;
        for (int round = 0; round < rounds; ++round) {
            smallRuns.push_back(bench::runReportChild(program, cut, QLatin1String(output)));
            tenfoldRuns.push_back(bench::runReportChild(program, cut * 10, QLatin1String(output)));
        }
        const bench::ReportFigures small = bench::medianFigures(smallRuns);
        const bench::ReportFigures tenfold = bench::medianFigures(tenfoldRuns);
        row(output, cut, small);
        row(output, cut * 10, tenfold);
        std::printf("%s time:   %.2fx the cut's (target at most 12x)\n", output,
                    (tenfold.renderMs + tenfold.outputMs) / (small.renderMs + small.outputMs));
        std::printf("%s bytes:  %.2fx the cut's (target at most 12x)\n", output, double(tenfold.bytes) / double(small.bytes));
        std::printf("%s memory: %d songs peak %.1f MB above %d (target: within 25 MB)\n", output, cut * 10,
                    double(tenfold.peakKb - small.peakKb) / 1024.0, cut);
        if (large > 0) {
            const bench::ReportFigures largest = bench::runReportChild(program, large, QLatin1String(output));
            row(output, large, largest);
            std::printf("%s memory: %d songs peak at %.2fx the peak of %d (target: flat)\n", output, large,
                        double(largest.peakKb) / double(tenfold.peakKb), cut * 10);
            std::printf("%s pause:  %d songs: the windows answer within %.0f ms (target: within 250 ms)\n", output,
                        large, largest.pauseMs);
        }
    }
    return 0;
}
