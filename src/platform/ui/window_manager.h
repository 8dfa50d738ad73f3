#pragma once

#include "platform/errors/level.h"
#include "platform/threads/thread_event.h"
#include "platform/ui/window_decl.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

class QMdiSubWindow;
class QWidget;

namespace gig::platform {

class ModalScope;
class RelationManager;
class WindowEventPoster;

namespace detail {
class KeyAlertFilter;
}

// The window of one call of a window procedure, and the procedure's life: run() is Init, the
// event loop (Ask) unless Init failed, and Kill, and answers the response for LastResponse.
//
// The window is made from its declaration when the object is created, and shown by
// openWindow(). Its controls, Qt signals and alerted keys become events of the logical thread
// that opened it (ThreadEvent with the window as sender); the event loop takes only its own
// window's events, so a form running inside a browse's event handler leaves the browse's events
// queued. A window opened while its thread has another window open is modal for that thread;
// the first window of a thread opens inside the frame's child-window area when there is one.
//
// Operations that procedures replace return a Level: Ok goes on, Notify ends the handling of
// the event in hand. Every replacement calls the operation it replaces.
class WindowManager {
public:
    WindowManager(const QString &procedureName, const WindowDecl &decl);
    virtual ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    int run();

    const QString &procedureName() const { return m_procedureName; }
    QWidget *window() const { return m_window.get(); }
    // The window as the desktop has it: its frame's child window when it opened as one.
    QWidget *outerWindow() const;
    const WindowDecl &decl() const { return m_decl; }
    int request() const { return m_request; }
    int response() const { return m_response; }
    void setResponse(int response) { m_response = response; }
    int firstField() const { return m_firstField; }
    void setFirstField(int control) { m_firstField = control; }
    bool isWindowOpened() const { return m_windowOpened; }
    bool isClosing() const { return m_closing; }

    // Controls by their number; nullptr for a number the window does not have.
    QWidget *control(int number) const;
    template <typename T>
    T *control(int number) const
    {
        return dynamic_cast<T *>(control(number));
    }
    const ControlDecl *controlDecl(int number) const;
    // The numbers of the window's controls, in number order.
    std::vector<int> controlNumbers() const;
    // The number of the control that is `widget` or contains it; 0 for none.
    int controlOf(const QWidget *widget) const;
    // Gives a prompt other text; a screen reader then names the control it labels by it too.
    void setPromptText(int prompt, const QString &text);
    // Gives a button or check box other text; a screen reader then names it by that text, as it
    // did by the one it was made with.
    void setButtonText(int button, const QString &text);

    // Posts an event of this window to its thread.
    void post(int code, int control = 0, const QVariant &payload = {});
    // Forgets the clicks on this window's buttons that its thread has queued but not yet taken,
    // but for its cancel control's: cancelling gives up whatever was being done.
    void dropQueuedClicks();
    // Ends the event loop once the event in hand has been handled.
    void closeWindow();
    // Key codes that reach the window as AlertKey events (payload: the control they went to).
    void alertKey(int keyCode);
    void select(int control);
    // The control that closes the window, and the response it leaves.
    void setCloseControl(int control, int response);
    // The window's Cancel or Close button: Esc clicks it, so that whatever the button does
    // (asking first, keeping nothing, closing) happens the same way.
    void setCancelControl(int control);

    // Opens the relation managers in the order given; Kill closes them in the same order.
    // Stops at one that does not open and answers its level.
    Level openTables(const std::vector<RelationManager *> &tables);
    bool tablesOpened() const { return m_tablesOpened; }

    // Calls the window's procedure `number` (a browse's form) with a request through the
    // thread's hand-over values and answers its LastResponse. A window opened for view answers
    // cancelled without calling anything.
    int runProcedure(int number, int request);

    virtual Level init();
    virtual Level kill();
    virtual void ask();
    virtual void reset(bool force = false);
    virtual void setAlerts();
    virtual Level takeAccepted(int control);
    virtual Level takeEvent(const ThreadEvent &event);
    virtual Level takeFieldEvent(const ThreadEvent &event);
    virtual Level takeWindowEvent(const ThreadEvent &event);
    virtual Level takeAlertKey(int keyCode, int control);
    // The window is asked to close (its close box); by default it closes.
    virtual Level takeCloseWindow();

protected:
    // The procedure that runProcedure(number, ...) calls.
    virtual void callProcedure(int number);
    // The shared window style, applied when the window opens.
    virtual void applyStyle();

    // Pieces of the procedures' Init, in the order they use them.
    void nameProcedure();
    void takeRequest();
    void clearHandOver();
    void openWindow();
    void alertEndSession();
    void initResizer();
    void restorePosition();

private:
    void connectControls();
    // A window that another window of its thread opens appears over the middle of that one.
    void centreOver(const QWidget *caller);
    // Column widths the user dragged are kept beside the window's position, one key per list.
    static QString columnWidthsKey(int control);
    void saveColumnWidths();
    // Esc as a click on the cancel control; false when the window names none.
    bool clickCancel();

    const QString m_procedureName;
    const WindowDecl m_decl;
    std::unique_ptr<QWidget> m_window;
    QPointer<QMdiSubWindow> m_child;
    QPointer<QWidget> m_guard; // the window, while it exists
    std::map<int, QWidget *> m_controls;
    std::unique_ptr<WindowEventPoster> m_poster;
    std::unique_ptr<detail::KeyAlertFilter> m_keys;
    std::unique_ptr<ModalScope> m_modal;
    std::vector<RelationManager *> m_tables;
    int m_threadNumber = 0;
    int m_request = 0;
    int m_response;
    int m_firstField = 0;
    int m_closeControl = 0;
    int m_closeResponse;
    int m_cancelControl = 0;
    bool m_named = false;
    bool m_windowOpened = false;
    bool m_tablesOpened = false;
    bool m_closing = false;
    bool m_killed = false;
};

} // namespace gig::platform
