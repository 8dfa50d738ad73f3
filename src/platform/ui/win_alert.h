#pragma once

#include <QtGlobal>

class QWidget;

namespace gig::platform {

// Turns the desktop session's end query into a window event: a window that asks for it gets
// WindowEvent::EndSessionQuery posted to the queue of the logical thread that asked. When the
// session ends (the query was answered yes) or the program receives SIGTERM, SIGHUP or SIGINT,
// each such window gets WindowEvent::EndSession and closes without asking.
class WinAlert {
public:
    // Called by a window's initialisation, on its own thread, right after it opens.
    static void alertEndSession(QWidget *window);
    // Called by a window's closing: withdraws the window's alerts.
    static void withdraw(QWidget *window);
};

// The session's handlers: the first answers whether the session may end (non-zero: yes), the
// second is told when it ends. Setting either starts watching the session and the signals. Each takes one 32-bit argument, passed as 0.
using OkToEndSessionHandler = int (*)(qint32);
using EndSessionHandler = void (*)(qint32);
void ds_SetOkToEndSessionHandler(OkToEndSessionHandler handler);
void ds_SetEndSessionHandler(EndSessionHandler handler);

namespace detail {
// What the desktop session's query and end run (Qt session management calls them): the query
// posts the alerted windows' events and answers whether the session may end.
bool queryEndSession();
void endSession();
} // namespace detail

} // namespace gig::platform
