/*
 * Shows a mass update's progress in a small window and answers the run's callbacks. started
 * creates and opens the window, advanced moves its bar, answerRefusal asks the user what to do
 * with a refused record, and finished closes the window and reports the outcome. The window exists
 * only between started and finished; advanced before started or after finished finds no window and
 * does nothing.
 */
#include "browsetools/mass_update_progress.h"

#include "browsetools/mass_update_look.h"
#include "common/styled_window.h"
#include "platform/errors/error_manager.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/window_manager.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace gig::system {

namespace {

using platform::ControlKind;

namespace Control {
// The progress bar is the window's only declared control.
enum : int { Progress = 1 };
}

const platform::WindowDecl &progressDecl()
{
    static const platform::WindowDecl decl{
        "Mass update",
        {{.number = Control::Progress, .use = "?PROGRESS1", .kind = ControlKind::Progress}},
    };
    return decl;
}

// The bar's range is a whole number: a count beyond it is shown in proportion.
constexpr qint64 kBarLimit = 1'000'000'000;

} // namespace

// The window itself: opened when the run starts and closed when it ends, with no event loop of
// its own (the run yields to the main loop, which repaints it).
class MassUpdateProgressWindow::Window : public StyledWindow<platform::WindowManager> {
public:
    explicit Window(const MassUpdateClass &update)
        : StyledWindow(QStringLiteral("MassUpdateProgress"), progressDecl())
    {
        window()->setObjectName(QStringLiteral("P12$WINDOW"));
        window()->setWindowIcon(namedIcon(update.icon()));
        translateWindow(*this, update);
        window()->setMinimumWidth(320);
    }
    void open(qint64 total)
    {
        nameProcedure();
        // Example: a total of 3,000,000,000 gives a scale of 1/3 and a range of 0 to
        // 1,000,000,000, and reading 1,500,000,000 records shows 500,000,000. Any total up to the
        // limit keeps a scale of 1.
        m_scale = total > kBarLimit ? double(kBarLimit) / double(total) : 1.0;
        bar()->setRange(0, int(double(total) * m_scale));
        bar()->setValue(0);
        openWindow();
        applyStyle();
    }
    // The min keeps a read count beyond the total from passing the bar's maximum or overflowing
    // the int cast.
    void show(qint64 read) { bar()->setValue(int(std::min(double(read) * m_scale, double(bar()->maximum())))); }

private:
    QProgressBar *bar() const { return control<QProgressBar>(Control::Progress); }
    double m_scale = 1.0;
};

MassUpdateProgressWindow::MassUpdateProgressWindow(const MassUpdateClass &update) : m_update(update)
{
}

// If finished was never reached, the window still exists and is killed here before the unique_ptr
// frees it.
MassUpdateProgressWindow::~MassUpdateProgressWindow()
{
    if (m_window)
        m_window->kill();
}

void MassUpdateProgressWindow::started(qint64 total)
{
    // Each run gets a fresh window, built and translated from the update object's icon and
    // language.
    m_window = std::make_unique<Window>(m_update);
    m_window->open(total);
}

void MassUpdateProgressWindow::advanced(qint64 read)
{
    if (m_window)
        m_window->show(read);
}

MassUpdateRefusal MassUpdateProgressWindow::answerRefusal(const QString &errorText)
{
    QMessageBox box(QMessageBox::Warning, m_update.translate(QStringLiteral("Abort")), errorText,
                    QMessageBox::NoButton, m_window ? m_window->window() : nullptr);
    box.setObjectName(QStringLiteral("?ABORT"));
    QPushButton *skip = box.addButton(m_update.translate(QStringLiteral("&Skip")), QMessageBox::AcceptRole);
    QPushButton *skipAll = box.addButton(m_update.translate(QStringLiteral("Skip &all")), QMessageBox::AcceptRole);
    QPushButton *stop = box.addButton(m_update.translate(QStringLiteral("S&top")), QMessageBox::RejectRole);
    skip->setObjectName(QStringLiteral("?SKIP"));
    skipAll->setObjectName(QStringLiteral("?SKIPALL"));
    stop->setObjectName(QStringLiteral("?STOP"));
    // Stop is both the default and the escape button, so Enter, Esc or closing the box stop the
    // run; only the two skip buttons give another answer.
    box.setDefaultButton(stop);
    box.setEscapeButton(stop);
    platform::ThreadManager::instance().waitModal(&box);
    if (box.clickedButton() == skip)
        return MassUpdateRefusal::Skip;
    return box.clickedButton() == skipAll ? MassUpdateRefusal::SkipAll : MassUpdateRefusal::Stop;
}

void MassUpdateProgressWindow::finished(const MassUpdateOutcome &outcome)
{
    if (m_window) {
        // The window is killed and freed, so a later advanced call finds nothing to move.
        m_window->kill();
        m_window.reset();
    }
    // The user hears about the outcome only when it is worth telling; a plain finished run closes
    // silently.
    if (outcome.worthTelling())
        platform::appErrors().inform(m_update.translate(QStringLiteral("Mass update")), outcome.summary());
}

} // namespace gig::system
