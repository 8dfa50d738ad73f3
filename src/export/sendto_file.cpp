#include "export/sendto_file.h"

#include "maintenance/styled_window.h"

#include "platform/threads/handover.h"
#include "platform/threads/yield_pacer.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_manager.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace gig::system {

int SendToFile::init(SendToBase &exporter, const QString &fileName, SendToRows &rows, const ListBoxProperties &list,
                     int preview, const SendToOptions &options)
{
    sendToClass = &exporter;
    exporter.init(rows, list, &options);
    exporter.fileName = fileName;
    exporter.preview = preview;
    exporter.header = options.header;
    exporter.writeToClipboard = options.toClipboard;
    if (exporter.debugOutput)
        exporter.trace(QStringLiteral("SendToFile.init: %1 records: %2").arg(fileName).arg(exporter.records()));
    exporter.open();
    if (noColumnHeadings)
        exporter.noColumnHeadings = true;
    exporter.createHeader();
    const int result = exporter.hasOutput() ? 0 : 2;
    if (exporter.debugOutput)
        exporter.trace(QStringLiteral("SendToFile.init: result %1").arg(result));
    return result;
}

int SendToFile::next(qint64 &recordsDone, int &progress, QProgressBar *thermometer, QLabel *text)
{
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
    sendToClass->kill();
    sendToClass->run();
}

namespace {

struct Control {
    enum : int { Thermometer = 1, UserText, PercentText, Cancel };
};

const platform::WindowDecl &progressDecl()
{
    using platform::ControlKind;
    static const platform::WindowDecl decl{
        "Processing Records",
        {
            {.number = Control::Thermometer, .use = "?PROGRESS:THERMOMETER", .kind = ControlKind::Progress},
            {.number = Control::UserText, .use = "?PROGRESS:USERSTRING", .kind = ControlKind::String},
            {.number = Control::PercentText, .use = "?PROGRESS:PCTTEXT", .kind = ControlKind::String},
            {.number = Control::Cancel, .use = "?PROGRESS:CANCEL", .kind = ControlKind::Button, .text = "Cancel"},
        },
    };
    return decl;
}

// The progress window: the records are processed while the window is up, yielding every few
// milliseconds so that it repaints and Cancel is heard.
class SendToFileWindow : public StyledWindow<platform::WindowManager> {
public:
    SendToFileWindow(SendToBase &exporter, SendToRows &rows, const ListBoxProperties &list, int preview,
                     const QString &fileName, const SendToOptions &options)
        : StyledWindow(QStringLiteral("SendTo_File"), progressDecl())
        , m_exporter(exporter)
        , m_rows(rows)
        , m_list(list)
        , m_preview(preview)
        , m_fileName(fileName)
        , m_options(options)
    {
    }

    platform::Level init() override
    {
        nameProcedure();
        setResponse(platform::RequestCancelled);
        if (m_driver.init(m_exporter, m_fileName, m_rows, m_list, m_preview, m_options) != 0)
            return platform::Level::Notify;
        openWindow();
        alertEndSession();
        applyStyle();
        restorePosition();
        control<QLabel>(Control::PercentText)->setText(QStringLiteral("0% Completed"));
        control<QLabel>(Control::UserText)->clear();
        // Heard between two batches of records, while the loop yields.
        QObject::connect(control<QPushButton>(Control::Cancel), &QPushButton::clicked, window(),
                         [this] { m_cancelled = true; });
        return platform::Level::Ok;
    }

    void ask() override
    {
        platform::YieldPacer pacer;
        qint64 done = 0;
        int progress = 0;
        auto *thermometer = control<QProgressBar>(Control::Thermometer);
        auto *percent = control<QLabel>(Control::PercentText);
        while (!m_cancelled) {
            if (m_driver.next(done, progress, thermometer, percent) != 0) {
                setResponse(platform::RequestCompleted);
                return;
            }
            m_exporter.setDetail();
            pacer.tick();
        }
    }

    platform::Level kill() override
    {
        const platform::Level level = StyledWindow::kill();
        m_driver.kill();
        return level;
    }

private:
    SendToBase &m_exporter;
    SendToRows &m_rows;
    const ListBoxProperties &m_list;
    int m_preview;
    QString m_fileName;
    const SendToOptions &m_options;
    SendToFile m_driver;
    bool m_cancelled = false;
};

} // namespace

void SendTo_File(SendToBase &exporter, SendToRows &rows, const ListBoxProperties &list, int preview,
                 const QString &fileName, const SendToOptions &options)
{
    SendToFileWindow window(exporter, rows, list, preview, fileName, options);
    platform::lastResponse() = std::uint8_t(window.run());
}

} // namespace gig::system
