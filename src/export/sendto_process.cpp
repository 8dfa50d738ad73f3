/*
 * Runs a record-by-record export inside a progress window. init sets the response to cancelled,
 * asks prepare whether there is work, and only then opens and styles the window and wires Cancel
 * to m_cancelled. ask calls step until step answers false, which marks the request completed, or
 * until Cancel sets the flag; it yields between steps through a YieldPacer. kill closes the window
 * first, then calls finish, and only after that asks failed whether to turn the response back to
 * cancelled.
 */
#include "export/sendto_process.h"

#include "platform/threads/yield_pacer.h"
#include "platform/ui/response_code.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace gig::system {

namespace {

struct Control {
    // Numbered from 1 so that each control() lookup below finds the control of the same number in
    // processDecl.
    enum : int { Thermometer = 1, UserText, PercentText, Cancel };
};

platform::WindowDecl processDecl(const char *title)
{
    using platform::ControlKind;
    return {
        title,
        {
            {.number = Control::Thermometer, .use = "?PROGRESS:THERMOMETER", .kind = ControlKind::Progress},
            {.number = Control::UserText, .use = "?PROGRESS:USERSTRING", .kind = ControlKind::String},
            {.number = Control::PercentText, .use = "?PROGRESS:PCTTEXT", .kind = ControlKind::String},
            {.number = Control::Cancel, .use = "?PROGRESS:CANCEL", .kind = ControlKind::Button, .text = "Cancel"},
        },
    };
}

} // namespace

ProcessWindow::ProcessWindow(const QString &procedureName, const char *title)
    : StyledWindow(procedureName, processDecl(title))
{
}

QProgressBar *ProcessWindow::thermometer() const
{
    return control<QProgressBar>(Control::Thermometer);
}

QLabel *ProcessWindow::percentText() const
{
    return control<QLabel>(Control::PercentText);
}

platform::Level ProcessWindow::init()
{
    nameProcedure();
    // The response starts cancelled, so any way out other than ask reaching the end leaves it
    // cancelled.
    setResponse(platform::RequestCancelled);
    // When prepare answers false, init returns Notify before openWindow, so the window never
    // appears.
    if (!prepare())
        return platform::Level::Notify;
    openWindow();
    alertEndSession();
    applyStyle();
    restorePosition();
    // The percentage and the user text are reset each time the window opens, before the first step
    // runs.
    percentText()->setText(QStringLiteral("0% Completed"));
    control<QLabel>(Control::UserText)->clear();
    // A click only raises the flag; ask reads it between steps, so a step already running is
    // finished first.
    QObject::connect(control<QPushButton>(Control::Cancel), &QPushButton::clicked, window(),
                     [this] { m_cancelled = true; });
    setCancelControl(Control::Cancel);
    return platform::Level::Ok;
}

void ProcessWindow::ask()
{
    platform::YieldPacer pacer;
    // Tested before every step, so a Cancel heard during a pacer yield stops the loop before the
    // next record.
    while (!m_cancelled) {
        if (!step()) {
            setResponse(platform::RequestCompleted);
            return;
        }
        // Lets the window repaint and take the Cancel click between records.
        pacer.tick();
    }
}

platform::Level ProcessWindow::kill()
{
    const platform::Level level = StyledWindow::kill();
    // finish runs after the base kill on both ends, completed and cancelled, and failed is read
    // only once finish is done.
    finish();
    // Judged only now: a file that cannot be written whole is found when it is saved.
    if (failed())
        setResponse(platform::RequestCancelled);
    return level;
}

} // namespace gig::system
