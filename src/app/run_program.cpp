#include "app/run_program.h"

#include "platform/threads/thread_manager.h"

#include <QMainWindow>

namespace gig::system {

void RunProgram()
{
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Gigdates v12.02"));
    frame.resize(1024, 700);
    // The frame is the main thread's only window: waiting on it returns when the user closes it.
    platform::ThreadManager::instance().waitModal(&frame);
}

} // namespace gig::system
