#include "platform/report/report_progress.h"

#include "platform/threads/thread_manager.h"
#include "platform/ui/window_manager.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

namespace gig::platform {

namespace {

struct Control {
    enum : int { Text = 1, Bar, Cancel };
};

const WindowDecl &progressDecl()
{
    static const WindowDecl decl{
        "Report Progress",
        {
            {.number = Control::Text, .use = "?PROGRESS:USERSTRING", .kind = ControlKind::String},
            {.number = Control::Bar, .use = "?PROGRESS:THERMOMETER", .kind = ControlKind::Progress},
            {.number = Control::Cancel, .use = "?PROGRESS:CANCEL", .kind = ControlKind::Button, .text = "Cancel"},
        },
    };
    return decl;
}

// The bar's range is a whole number: a count beyond it is shown in proportion.
constexpr qint64 kBarLimit = 1'000'000'000;

} // namespace

// The window itself: no event loop of its own; the run yields to the main loop, which repaints
// it and hears its button.
class ReportProgress::Window : public WindowManager {
public:
    explicit Window(bool *cancelled) : WindowManager(QStringLiteral("ReportProgress"), progressDecl())
    {
        window()->setMinimumWidth(window()->fontMetrics().averageCharWidth() * 60);
        openWindow();
        restorePosition();
        QObject::connect(control<QPushButton>(Control::Cancel), &QPushButton::clicked, window(),
                         [this, cancelled] {
                             *cancelled = true;
                             control<QPushButton>(Control::Cancel)->setEnabled(false);
                             control<QLabel>(Control::Text)->setText(QStringLiteral("Stopping..."));
                         });
        setCancelControl(Control::Cancel);
    }
    ~Window() override { kill(); }

    void show(const QString &text, qint64 done, qint64 total)
    {
        const double scale = total > kBarLimit ? double(kBarLimit) / double(total) : 1.0;
        auto *bar = control<QProgressBar>(Control::Bar);
        bar->setRange(0, int(double(qMax<qint64>(total, 1)) * scale));
        bar->setValue(int(double(qMin(done, qMax<qint64>(total, 1))) * scale));
        control<QLabel>(Control::Text)->setText(text);
    }
};

ReportProgress::ReportProgress(const QString &reportName, int hideSeconds)
    : m_reportName(reportName)
    , m_hideMs(qint64(hideSeconds) * 1000)
{
    m_sinceStart.start();
}

ReportProgress::~ReportProgress() = default;

bool ReportProgress::recordRead(qint64 done, qint64 expected)
{
    return step(Reading, done, qMax(expected, done));
}

bool ReportProgress::pageWritten(int done, int pages)
{
    return step(Writing, done, pages);
}

bool ReportProgress::pagePrinted(int done, int pages)
{
    return step(Printing, done, pages);
}

void ReportProgress::close()
{
    m_window.reset();
    m_closed = true;
}

bool ReportProgress::step(Phase phase, qint64 done, qint64 total)
{
    if (m_cancelled || m_closed || !ThreadManager::instance().isOnFiber())
        return !m_cancelled;
    const bool opening = !m_window && m_sinceStart.elapsed() >= m_hideMs;
    if (opening)
        m_window = std::make_unique<Window>(&m_cancelled);
    // The texts are made only when they are shown: a step comes for every record.
    if (m_window && (opening || m_pacer.isDue())) {
        const QLocale locale;
        const char *const what[] = {"reading records", "writing page", "printing page"};
        m_window->show(QStringLiteral("%1: %2 %3 of %4")
                           .arg(m_reportName, QLatin1String(what[phase]), locale.toString(done), locale.toString(total)),
                       done, total);
    }
    // Shown before the run goes on, so that it can be stopped from the start.
    if (opening)
        ThreadManager::instance().yield();
    m_pacer.tick();
    return !m_cancelled;
}

} // namespace gig::platform
