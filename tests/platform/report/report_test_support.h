/*
 * Test helpers that build report controls, list a page's texts, run an external tool, and render a
 * numbered song list through ReportRenderer. numberedPages is the shared fixture that output tests
 * convert to text and HTML.
 */
#pragma once

#include "platform/report/page_model.h"
#include "platform/report/report_renderer.h"
#include "platform/report/report_structure.h"
#include "platform/report/row_record_source.h"

#include <QProcess>
#include <QStringList>

namespace gig::platform::test {

// Every control sits at y 0 with height 200, so the controls of one band share a row, and x and
// width alone set the columns.
inline ReportControl textControl(ReportControlKind kind, const QString &text, int x,
                                 int width = 1500, const QString &picture = {})
{
    ReportControl control;
    control.kind = kind;
    control.text = text;
    control.picture = picture;
    control.rect = QRect(x, 0, width, 200);
    return control;
}

// The texts of one page, in drawing order.
inline QStringList pageTexts(const PageDocument &document, std::size_t page)
{
    QStringList texts;
    // Boxes, lines and images are skipped, so only texts come back, in the order they are drawn.
    for (const PageItem &item : document.page(page).items) {
        if (const auto *text = std::get_if<PageText>(&item))
            texts.append(text->text);
    }
    return texts;
}

// Runs a command-line tool and gives what it printed.
inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits at most 60 seconds; only standard output is collected, not standard error.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A list of songs "Song 001"... under a title, with "Page n of m" in the footer and a shaded
// box behind the title: 36 records a page.
inline PageDocument numberedPages(int records)
{
    std::vector<std::vector<Value>> rows;
    for (int i = 1; i <= records; ++i)
        rows.push_back({Value(QStringLiteral("Song %1").arg(i, 3, 10, QLatin1Char('0')))});
    RowRecordSource source(QStringList{QStringLiteral("Title")}, rows);
    ReportStructure report;
    report.type = QStringLiteral("SongListRpt");
    report.name = QStringLiteral("Songs");
    report.pageHeader.controls.push_back(textControl(ReportControlKind::Text, QStringLiteral("All the songs"), 0, 4000));
    report.detail.controls.push_back(textControl(ReportControlKind::Field, QStringLiteral("Title"), 0));
    report.pageFooter.controls.push_back(textControl(ReportControlKind::Text, QStringLiteral("Page"), 0, 500));
    // The PageNumber and PageCount controls sit between the "Page" and "of" texts, so the footer
    // reads "Page n of m".
    report.pageFooter.controls.push_back(textControl(ReportControlKind::PageNumber, {}, 600, 300));
    report.pageFooter.controls.push_back(textControl(ReportControlKind::Text, QStringLiteral("of"), 1000, 300));
    report.pageFooter.controls.push_back(textControl(ReportControlKind::PageCount, {}, 1400, 300));
    ReportControl box;
    box.kind = ReportControlKind::Box;
    box.rect = QRect(0, 0, 7500, 230);
    box.fillColour = 0xE3DFE0;
    // Inserted first so it is drawn first, behind the title text.
    report.pageHeader.controls.insert(report.pageHeader.controls.begin(), box);
    ReportRenderer renderer(report, &source);
    PageDocument pages;
    QString error;
    renderer.run(source, &pages, &error);
    return pages;
}

} // namespace gig::platform::test
