#pragma once

#include "export/sendto_base.h"
#include "export/sendto_list.h"
#include "export/sendto_printer.h"

#include "deadline_watch.h"
#include "package_part.h"

#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"
#include "platform/report/report_renderer.h"
#include "platform/ui/list_format.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gig::system::test {

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A list box of the given format in the list's default font, and queue rows of plain values.
inline ListBoxProperties listBox(const char *format)
{
    ListBoxProperties box;
    box.control = 1;
    box.format = platform::ListFormat::parse(QString::fromLatin1(format));
    box.fontName = QStringLiteral("Tahoma");
    box.fontSize = 8;
    box.fontStyle = 400;
    box.fontColorFg = 0;
    box.fontColorBg = 0xFFFFFF;
    return box;
}

inline platform::ListQueue queueOf(const std::vector<std::vector<platform::Value>> &rows)
{
    platform::ListQueue queue;
    for (const std::vector<platform::Value> &fields : rows)
        queue.push_back(platform::QueueRow{fields, 0, {}});
    return queue;
}

inline QByteArray contents(const QString &fileName)
{
    return gig::test::fileContents(fileName);
}

// Runs an exporter over every record as the driver does, without the progress window. An
// exporter cannot meet more records than the rows hold: one that does would never end, and is
// stopped there as a failure, as is one whose step never comes back.
inline void exportAll(SendToBase &exporter, SendToRows &rows, const ListBoxProperties &list, const QString &fileName,
                      const SendToOptions &options = {})
{
    const gig::test::DeadlineWatch watch("an export");
    exporter.init(rows, list, &options);
    exporter.fileName = fileName;
    exporter.header = options.header;
    exporter.writeToClipboard = options.toClipboard;
    exporter.open();
    exporter.createHeader();
    const qint64 held = rows.count();
    for (qint64 met = 0; exporter.next() == 0; ++met) {
        if (met == held) {
            ADD_FAILURE() << "the export met more records than the rows held (" << held << "): it does not end";
            break;
        }
        exporter.setDetail();
    }
    exporter.kill();
}

// The pages of a printed list whose report is made (openReport, createDetail), rendered record by
// record as its progress window renders them: each record once in each strip of pages across,
// and no more, as in exportAll.
inline platform::PageDocument printedPages(SendToPrinter &printer)
{
    const gig::test::DeadlineWatch watch("a printed list");
    platform::ReportRenderer renderer(printer.report);
    printer.setRenderer(&renderer);
    renderer.begin();
    const qint64 held = printer.records() * printer.pagesWide;
    for (qint64 met = 0; printer.printRecord(); ++met) {
        if (met == held) {
            ADD_FAILURE() << "the printed list met more records than its strips hold (" << held << "): it does not end";
            break;
        }
    }
    printer.setRenderer(nullptr);
    return renderer.finish();
}

class ExportTest : public ::testing::Test {
protected:
    ExportTest() { platform::appErrors().setPresenter(m_messages); }
    ~ExportTest() override { platform::appErrors().setPresenter(nullptr); }

    std::shared_ptr<platform::RecordingPresenter> m_messages = std::make_shared<platform::RecordingPresenter>();
};

} // namespace gig::system::test
