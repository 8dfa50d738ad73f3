#include "platform/ui/win_alert.h"

#include "platform/threads/logical_thread.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/window_event.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace gig::platform {

namespace {

struct Alert {
    QPointer<QWidget> window;
    int threadNumber = 0;
};

struct Session {
    std::vector<Alert> alerts;
    OkToEndSessionHandler okToEnd = nullptr;
    EndSessionHandler end = nullptr;
    bool connected = false;
    bool ending = false; // the last query was answered yes
};

Session &session()
{
    static Session state;
    return state;
}

// A termination signal only writes a byte to this socket; the main loop reads it and ends the
// session there, where windows may be touched.
int g_signalSocket[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    (void)!::write(g_signalSocket[0], &byte, 1);
}

void watchTerminationSignals(QObject *app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSocket) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char byte = 0;
        (void)!::read(g_signalSocket[1], &byte, 1);
        detail::endSession();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

// Every window that asked for the session's end closes on its own thread, asking nothing. Every
// dialog a thread waits on is closed first, as its user would close it, whether or not its thread
// asked: the program is ending, and a window beneath a dialog can close only once its wait is
// over (a window waiting above an alerted one closes with it, as WindowManager::ask says).
void closeAlertedWindows()
{
    ThreadManager &threads = ThreadManager::instance();
    for (const LogicalThread *thread : threads.threads())
        threads.closeAwaitedWindows(thread->number());
    for (const Alert &alert : session().alerts) {
        LogicalThread *thread = threads.thread(alert.threadNumber);
        if (alert.window && thread)
            thread->post({WindowEvent::EndSession, 0, {}, alert.window.data()});
    }
}

void connectToSessionManagement()
{
    Session &state = session();
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (state.connected || !app)
        return;
    state.connected = true;
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager &manager) {
        if (!detail::queryEndSession())
            manager.cancel();
    });
#endif
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
        if (session().ending)
            detail::endSession();
    });
    watchTerminationSignals(app);
}

} // namespace

void WinAlert::alertEndSession(QWidget *window)
{
    LogicalThread *thread = ThreadManager::instance().current();
    if (!window || !thread)
        return;
    withdraw(window);
    session().alerts.push_back({window, thread->number()});
}

void WinAlert::withdraw(QWidget *window)
{
    std::erase_if(session().alerts, [window](const Alert &alert) { return !alert.window || alert.window == window; });
}

void ds_SetOkToEndSessionHandler(OkToEndSessionHandler handler)
{
    session().okToEnd = handler;
    connectToSessionManagement();
}

void ds_SetEndSessionHandler(EndSessionHandler handler)
{
    session().end = handler;
    connectToSessionManagement();
}

namespace detail {

bool queryEndSession()
{
    Session &state = session();
    for (const Alert &alert : state.alerts) {
        LogicalThread *thread = ThreadManager::instance().thread(alert.threadNumber);
        if (alert.window && thread)
            thread->post({WindowEvent::EndSessionQuery, 0, {}, alert.window.data()});
    }
    state.ending = !state.okToEnd || state.okToEnd(0) != 0;
    if (state.ending)
        closeAlertedWindows();
    return state.ending;
}

void endSession()
{
    closeAlertedWindows();
    if (session().end)
        session().end(0);
}

} // namespace detail

} // namespace gig::platform
