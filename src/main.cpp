/*
 * Creates the Qt application and returns what RunProgram's main-thread run returns.
 */
#include "app/run_program.h"

#include "platform/threads/thread_manager.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return gig::platform::ThreadManager::instance().runMainThread(gig::system::RunProgram);
}
