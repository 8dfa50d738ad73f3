#pragma once

namespace gig::platform {

// Codes of the events that windows post to their logical thread's queue (ThreadEvent::code).
struct WindowEvent {
    enum Code : int {
        Accepted = 1,    // a control or menu item was chosen; ThreadEvent::control names which
        CloseWindow,     // the window is asked to close
        Timer,           // the window's timer went off
        LoseFocus,       // the window stopped being the active window
        AlertKey,        // an alerted key or mouse button; ThreadEvent::control is its key code
        EndSessionQuery, // the desktop session asks whether it may end
        EndSession,      // the session ends or the program is told to stop: close, asking nothing
    };
};

} // namespace gig::platform
