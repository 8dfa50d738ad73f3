#pragma once

namespace gig::platform {

// Codes of the events that the controls of a window post to its logical thread's queue, beside
// the window's own (WindowEvent). ThreadEvent::control names the control.
struct ControlEvent {
    enum Code : int {
        OpenWindow = 100, // the window has just been shown
        NewSelection,     // a list, drop list or sheet has a new current item
        ScrollUp,         // a list is asked to move one row, or one page, or to an end
        ScrollDown,
        PageUp,
        PageDown,
        ScrollTop,
        ScrollBottom,
        ScrollDrag, // a list's thumb was dragged; the payload is its position, 0 to 100
        Locate,     // keys typed in a list; the payload is the text ("\b" for Backspace)
        Sized,      // a list's visible rows changed
        ContextMenu, // a list's popup menu is asked for; the payload is the global position
        LinkClicked, // a cell of a list's link column was clicked; the payload is the column, from 1
        // A list's column header was clicked (released on the header cell it went down on); the
        // payload is a QPoint: x the column, from 1, y the key code of the click (1 plain,
        // 257 Shift, 513 Ctrl).
        HeaderClicked,
    };
};

} // namespace gig::platform
