#pragma once

#include "common/styled_window.h"

#include "platform/ui/window_manager.h"

#include <QString>

class QLabel;
class QProgressBar;

namespace gig::system {

// The window of an export that walks its records: a thermometer, a text, the percentage and
// Cancel. prepare() runs before the window opens (false: nothing to do, the window never
// shows); step() handles one record and answers false at the end; finish() runs last, after a
// Cancel too. The loop yields every few milliseconds so that the window repaints and Cancel is
// heard. Response: completed at the end, cancelled otherwise, and cancelled too when failed()
// says, after finish(), that the run could not do all its work, so that nothing is sent on.
class ProcessWindow : public StyledWindow<platform::WindowManager> {
public:
    ProcessWindow(const QString &procedureName, const char *title);

    platform::Level init() override;
    void ask() override;
    platform::Level kill() override;

protected:
    virtual bool prepare() = 0;
    virtual bool step() = 0;
    virtual void finish() = 0;
    virtual bool failed() const { return false; }
    QProgressBar *thermometer() const;
    QLabel *percentText() const;

private:
    bool m_cancelled = false;
};

} // namespace gig::system
