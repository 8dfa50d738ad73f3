#pragma once

// What the report benchmarks share: a run of one size in a process of its own (so that its peak
// memory is its own), which prints its figures on one line, and the medians of several runs.

#include "bench_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace gig::bench {

struct ReportFigures {
    long pages = 0;
    double renderMs = 0;
    double outputMs = 0; // writing the output file
    long peakKb = 0;
    double pauseMs = 0; // the longest the windows went unanswered while the output was written
    long long bytes = 0; // of the output written, all its files together
};

// The longest the windows go unanswered while an output is written: the program lets them
// answer at each page the output reports done (OutputGenerator::progress), so the longest time
// between two reports, or before the first or after the last.
class LongestPause {
public:
    LongestPause() { m_sinceTurn.start(); }
    // What the output calls as it reports a page.
    bool turn()
    {
        m_longest = std::max(m_longest, double(m_sinceTurn.nsecsElapsed()) / 1e6);
        m_sinceTurn.restart();
        return true;
    }
    double longestMs() const { return std::max(m_longest, double(m_sinceTurn.nsecsElapsed()) / 1e6); }

private:
    QElapsedTimer m_sinceTurn;
    double m_longest = 0;
};

// The line a run in its own process prints.
inline void printReportFigures(std::size_t pages, double renderMs, double outputMs, double pauseMs, long long bytes = 0)
{
    std::printf("%zu %.1f %.1f %ld %.1f %lld\n", pages, renderMs, outputMs, peakKilobytes(), pauseMs, bytes);
}

// Runs `program --once records [output]` and reads the line it printed; a run that fails ends
// the benchmark.
inline ReportFigures runReportChild(const QString &program, int records, const QString &output = {})
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--once"), QString::number(records)};
    if (!output.isEmpty())
        arguments << output;
    child.start(program, arguments);
    child.waitForFinished(-1);
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 6) {
        std::fprintf(stderr, "a run of %d records failed\n", records);
        std::exit(1);
    }
    return {parts[0].toLong(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toLong(), parts[4].toDouble(),
            parts[5].toLongLong()};
}

// The median of the runs of one size, figure by figure.
inline ReportFigures medianFigures(const std::vector<ReportFigures> &runs)
{
    const auto middle = [&](auto member) {
        std::vector<double> values;
        for (const ReportFigures &run : runs)
            values.push_back(double(run.*member));
        return median(values);
    };
    return {runs.front().pages, middle(&ReportFigures::renderMs), middle(&ReportFigures::outputMs),
            long(middle(&ReportFigures::peakKb)), middle(&ReportFigures::pauseMs), runs.front().bytes};
}

} // namespace gig::bench
