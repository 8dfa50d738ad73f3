#pragma once

#include "export/sendto_base.h"
#include "export/sendto_list.h"
#include "export/sendto_printer.h"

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

// Runs an exporter over every record as the driver does, without the progress window.
inline void exportAll(SendToBase &exporter, SendToRows &rows, const ListBoxProperties &list, const QString &fileName,
                      const SendToOptions &options = {})
{
    exporter.init(rows, list, &options);
    exporter.fileName = fileName;
    exporter.header = options.header;
    exporter.writeToClipboard = options.toClipboard;
    exporter.open();
    exporter.createHeader();
    while (exporter.next() == 0)
        exporter.setDetail();
    exporter.kill();
}

// The pages of a printed list whose report is made (openReport, createDetail), rendered record by
// record as its progress window renders them.
inline platform::PageDocument printedPages(SendToPrinter &printer)
{
    platform::ReportRenderer renderer(printer.report);
    printer.setRenderer(&renderer);
    renderer.begin();
    while (printer.printRecord()) {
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
