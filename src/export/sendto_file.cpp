/*
 * Runs one exporter over its records. SendToFile::init sets up and opens the exporter and writes
 * its header rows, next fetches one record and updates progress, and kill ends or discards the
 * output. SendToFileWindow maps these onto the progress window's prepare, step and finish hooks,
 * and calls setDetail after each record that next fetched. The exporter is shared by reference
 * between the driver and the window. The driver's sendToClass is only set in init, so a kill
 * before init does nothing.
 */
#include "export/sendto_file.h"

#include "export/sendto_process.h"

#include "platform/threads/handover.h"

namespace gig::system {

int SendToFile::init(SendToBase &exporter, const QString &fileName, SendToRows &rows, const ListBoxProperties &list,
                     int preview, const SendToOptions &options)
{
    sendToClass = &exporter;
    // The exporter's own init runs first; the file name, preview, header and clipboard fields are
    // set after it and before open.
    exporter.init(rows, list, &options);
    exporter.fileName = fileName;
    exporter.preview = preview;
    exporter.header = options.header;
    exporter.writeToClipboard = options.toClipboard;
    if (exporter.debugOutput)
        exporter.trace(QStringLiteral("SendToFile.init: %1 records: %2").arg(fileName).arg(exporter.records()));
    exporter.open();
    // Copied after open and before createHeader. It can only switch the exporter's flag on, so an
    // exporter that set it itself keeps it.
    if (noColumnHeadings)
        exporter.noColumnHeadings = true;
    exporter.createHeader();
    // createHeader runs even when open produced no output. The result is then 2, and prepare
    // treats any nonzero result as failure.
    const int result = exporter.hasOutput() ? 0 : 2;
    if (exporter.debugOutput)
        exporter.trace(QStringLiteral("SendToFile.init: result %1").arg(result));
    return result;
}

int SendToFile::next(qint64 &recordsDone, int &progress, QProgressBar *thermometer, QLabel *text)
{
    // An answer other than 0 is passed back at once, so recordsDone counts only the records
    // actually fetched.
    if (const int answer = sendToClass->next(); answer != 0)
        return answer;
    ++recordsDone;
    sendToClass->displayProgress(progress, thermometer, text);
    return 0;
}

void SendToFile::kill()
{
    if (!sendToClass)
        return;
    // The records read would pass for the whole list: nothing is kept, and an older file of that
    // name stays as it was.
    if (sendToClass->readFailed()) {
        sendToClass->discard();
        return;
    }
    // The exporter's own kill ends the output before run is considered.
    sendToClass->kill();
    // A file that was not saved is not opened: an older one of that name may be there.
    if (!sendToClass->writeFailed())
        sendToClass->run();
}

namespace {

class SendToFileWindow : public ProcessWindow {
public:
    SendToFileWindow(SendToBase &exporter, SendToRows &rows, const ListBoxProperties &list, int preview,
                     const QString &fileName, const SendToOptions &options)
        : ProcessWindow(QStringLiteral("SendTo_File"), "Processing Records")
        , m_exporter(exporter)
        , m_rows(rows)
        , m_list(list)
        , m_preview(preview)
        , m_fileName(fileName)
        , m_options(options)
    {
    }

protected:
    bool prepare() override
    {
        // The window goes on to its steps only when init answered 0.
        return m_driver.init(m_exporter, m_fileName, m_rows, m_list, m_preview, m_options) == 0;
    }
    bool step() override
    {
        // Any nonzero answer, including the end of the records, stops the steps; otherwise the
        // record just fetched is written.
        if (m_driver.next(m_done, m_progress, thermometer(), percentText()) != 0)
            return false;
        m_exporter.setDetail();
        return true;
    }
    // Runs however the steps ended, Cancel included, so the output is still ended or discarded.
    void finish() override { m_driver.kill(); }
    bool failed() const override { return m_exporter.readFailed() || m_exporter.writeFailed(); }

private:
    SendToBase &m_exporter;
    SendToRows &m_rows;
    const ListBoxProperties &m_list;
    int m_preview;
    QString m_fileName;
    const SendToOptions &m_options;
    SendToFile m_driver;
    qint64 m_done = 0;
    int m_progress = 0;
};

} // namespace

void SendTo_File(SendToBase &exporter, SendToRows &rows, const ListBoxProperties &list, int preview,
                 const QString &fileName, const SendToOptions &options)
{
    SendToFileWindow window(exporter, rows, list, preview, fileName, options);
    // The window's result is narrowed to a byte for lastResponse.
    platform::lastResponse() = std::uint8_t(window.run());
}

} // namespace gig::system
