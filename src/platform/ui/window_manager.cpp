/*
 * Runs the window of one window procedure on its logical thread. The constructor builds the
 * widgets from the declaration and hooks the alerted keys. openWindow() shows the window and wires
 * each control's Qt signal to post() an event to the thread. ask() waits for this window's events
 * and dispatches them through takeEvent() until closeWindow() sets m_closing. kill() closes the
 * window and tables and saves the window's place and list column widths. Each event carries the
 * window as sender, which is how the loop and dropQueuedClicks() tell their own.
 */
#include "platform/ui/window_manager.h"

#include "platform/data/relation_manager.h"
#include "platform/errors/error_manager.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/handover.h"
#include "platform/threads/logical_thread.h"
#include "platform/threads/modal_scope.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/control_event.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/key_alert_filter.h"
#include "platform/ui/mdi_host.h"
#include "platform/ui/prompt.h"
#include "platform/ui/request_code.h"
#include "platform/ui/response_code.h"
#include "platform/ui/win_alert.h"
#include "platform/ui/window_builder.h"
#include "platform/ui/window_event.h"
#include "platform/ui/window_event_poster.h"
#include "platform/ui/window_events.h"
#include "platform/ui/window_position.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>

namespace gig::platform {

WindowManager::WindowManager(const QString &procedureName, const WindowDecl &decl)
    : m_procedureName(procedureName),
      m_decl(decl),
      m_response(RequestCancelled),
      m_closeResponse(RequestCancelled)
{
    detail::BuiltWindow built = detail::buildWindow(m_decl);
    m_window.reset(built.window);
    // m_guard watches the same widget, so the destructor can tell whether Qt has already destroyed
    // it.
    m_guard = built.window;
    m_controls = std::move(built.controls);
    // The thread is fixed here; post() and dropQueuedClicks() look it up again by this number each
    // time.
    if (LogicalThread *thread = ThreadManager::instance().current())
        m_threadNumber = thread->number();
    m_keys = std::make_unique<detail::KeyAlertFilter>(m_window.get(), [this](int code, QWidget *widget) {
        // The key code travels in the event's control field and the control's number in its
        // payload; takeFieldEvent unpacks them in that order for takeAlertKey.
        if (code == KeyCode::Esc && clickCancel())
            return;
        post(WindowEvent::AlertKey, code, controlOf(widget));
    });
}

WindowManager::~WindowManager()
{
    // A child window of the frame owns the window it holds, and goes with the frame.
    if (m_child || !m_guard) {
        (void)m_window.release();
        delete m_child.data();
    }
}

QWidget *WindowManager::outerWindow() const
{
    return m_child ? static_cast<QWidget *>(m_child.data()) : m_window.get();
}

int WindowManager::run()
{
    // kill() runs whatever init() answered, so a failed Init still closes the tables it opened and
    // pops the procedure name.
    if (init() == Level::Ok)
        ask();
    kill();
    return m_response;
}

QWidget *WindowManager::control(int number) const
{
    const auto found = m_controls.find(number);
    return found == m_controls.end() ? nullptr : found->second;
}

const ControlDecl *WindowManager::controlDecl(int number) const
{
    // Linear search of the declaration; the first control with the number wins.
    for (const ControlDecl &c : m_decl.controls) {
        if (c.number == number)
            return &c;
    }
    return nullptr;
}

void WindowManager::setPromptText(int prompt, const QString &text)
{
    if (auto *label = control<QLabel>(prompt))
        changePrompt(label, text);
}

void WindowManager::setButtonText(int button, const QString &text)
{
    if (auto *control = this->control<QAbstractButton>(button)) {
        control->setText(text);
        control->setAccessibleName(spokenName(text));
    }
}

std::vector<int> WindowManager::controlNumbers() const
{
    std::vector<int> numbers;
    for (const auto &entry : m_controls)
        numbers.push_back(entry.first);
    return numbers;
}

int WindowManager::controlOf(const QWidget *widget) const
{
    // Walks up from the widget to the window, so a click on an inner part of a control still maps
    // to it. The innermost numbered control wins, and reaching the window answers 0.
    for (const QWidget *w = widget; w && w != m_window.get(); w = w->parentWidget()) {
        for (const auto &[number, control] : m_controls) {
            if (control == w)
                return number;
        }
    }
    return 0;
}

void WindowManager::post(int code, int control, const QVariant &payload)
{
    // When the thread no longer exists, the event is dropped.
    if (LogicalThread *thread = ThreadManager::instance().thread(m_threadNumber))
        thread->post({code, control, payload, m_window.get()});
}

void WindowManager::dropQueuedClicks()
{
    LogicalThread *thread = ThreadManager::instance().thread(m_threadNumber);
    if (!thread)
        return;
    // Only this window's Accepted events on button controls go; those of check boxes, entries and
    // lists stay, and so does the cancel control's.
    thread->discard([this](const ThreadEvent &event) {
        if (event.sender.data() != m_window.get() || event.code != WindowEvent::Accepted
            || event.control == m_cancelControl)
            return false;
        const ControlDecl *c = controlDecl(event.control);
        return c && c->kind == ControlKind::Button;
    });
}

void WindowManager::closeWindow()
{
    // Only a flag: ask() tests it after takeEvent() returns, so the event in hand is finished
    // first.
    m_closing = true;
}

void WindowManager::alertKey(int keyCode)
{
    m_keys->alert(keyCode);
}

void WindowManager::select(int control)
{
    // A control that takes no focus (a prompt) passes it to the first one after it that does.
    for (auto at = m_controls.lower_bound(control); at != m_controls.end(); ++at) {
        QWidget *widget = at->second;
        // isVisibleTo the window rather than isVisible, so this works before the window is shown
        // while still passing over controls on hidden tab pages.
        if (widget->focusPolicy() != Qt::NoFocus && widget->isEnabled() && widget->isVisibleTo(m_window.get())) {
            // The window comes forward again (a message box may have taken the activation with
            // it), and what the entry holds is selected, so that typing replaces it.
            widget->activateWindow();
            widget->setFocus(Qt::OtherFocusReason);
            if (auto *entry = qobject_cast<QLineEdit *>(widget))
                entry->selectAll();
            return;
        }
    }
}

void WindowManager::setCloseControl(int control, int response)
{
    m_closeControl = control;
    m_closeResponse = response;
}

void WindowManager::setCancelControl(int control)
{
    m_cancelControl = control;
    // Esc has to be an alerted key for the filter to report it. Setting 0 leaves it alerted, and
    // Esc then arrives as an AlertKey event.
    if (control != 0)
        alertKey(KeyCode::Esc);
}

bool WindowManager::clickCancel()
{
    if (m_cancelControl == 0)
        return false;
    // Clicked at once rather than through the window's events: a window busy in a loop of its
    // own (a progress window) hears its button as it hears the mouse.
    if (auto *button = control<QAbstractButton>(m_cancelControl))
        button->click();
    return true;
}

Level WindowManager::openTables(const std::vector<RelationManager *> &tables)
{
    for (RelationManager *table : tables) {
        // Tables opened before a failing one stay in m_tables, so kill() closes them; the failing
        // one is not added.
        const Level level = table->open();
        if (level != Level::Ok)
            return level;
        m_tables.push_back(table);
        m_tablesOpened = true;
    }
    return Level::Ok;
}

int WindowManager::runProcedure(int number, int request)
{
    // A window opened for view leaves the hand-over values untouched.
    if (m_request == ViewRecord)
        return RequestCancelled;
    // The request is narrowed to a byte for the hand-over slot.
    pendingRequest() = std::uint8_t(request);
    callProcedure(number);
    return lastResponse();
}

Level WindowManager::init()
{
    return Level::Ok;
}

Level WindowManager::kill()
{
    // A second call does nothing and answers Notify, so a procedure that kills early and run() can
    // both call it.
    if (m_killed)
        return Level::Notify;
    m_killed = true;
    if (m_windowOpened) {
        WinAlert::withdraw(outerWindow());
        // allowClose() must come first: otherwise the poster turns the close into a CloseWindow
        // event and the window stays open.
        m_poster->allowClose();
        outerWindow()->close();
    }
    m_modal.reset();
    for (RelationManager *table : m_tables)
        table->close();
    m_tables.clear();
    if (m_windowOpened) {
        // The place is saved after the tables are closed and only for a window that was shown.
        WindowPosition::save(appSettings(), m_procedureName, outerWindow());
        saveColumnWidths();
    }
    // pushProcedure and popProcedure pair through m_named, so a procedure that never named itself
    // pops nothing.
    if (m_named)
        appErrors().popProcedure();
    m_named = false;
    return Level::Ok;
}

void WindowManager::ask()
{
    if (!m_windowOpened)
        return;
    QObject *self = m_window.get();
    QObject *outer = outerWindow();
    // Events from the window itself and from its MDI child both count as this window's.
    const auto ours = [self, outer](const ThreadEvent &e) { return e.sender.data() == self || e.sender.data() == outer; };
    // The session's end for a window of this thread beneath this one: only this window's loop
    // runs on the thread, so this window closes with the session first and hands the end on,
    // once.
    bool endHandedOn = false;
    const auto endsBeneath = [&](const ThreadEvent &e) {
        // The event needs a sender: an EndSession with none is not treated as one from a window
        // beneath.
        return !endHandedOn && e.code == WindowEvent::EndSession && e.sender && !ours(e);
    };
    while (!m_closing) {
        ThreadEvent event = ThreadManager::instance().waitEvent(
            [&](const ThreadEvent &e) { return ours(e) || endsBeneath(e); });
        if (endsBeneath(event)) {
            // The end is posted to the thread again, so the window beneath takes it once this loop
            // has ended. endHandedOn stops a second one from being taken here, and the new sender
            // makes takeEvent treat the event as this window's own end.
            ThreadManager::instance().current()->post(event);
            endHandedOn = true;
            event.sender = outer;
        }
        takeEvent(event);
        // reset() follows every event that leaves the window open.
        if (!m_closing)
            reset();
    }
}

void WindowManager::reset(bool)
{
}

void WindowManager::setAlerts()
{
    alertKey(KeyCode::CtrlF4);
}

Level WindowManager::takeAccepted(int control)
{
    // Control 0 never matches, so a window without a close control is not closed by an Accepted
    // event here.
    if (control != 0 && control == m_closeControl) {
        m_response = m_closeResponse;
        closeWindow();
    }
    return Level::Ok;
}

Level WindowManager::takeEvent(const ThreadEvent &event)
{
    // Window-level codes go to takeWindowEvent; this includes the OpenWindow that openWindow()
    // posts. Every other code goes to takeFieldEvent.
    switch (event.code) {
    case WindowEvent::CloseWindow:
    case WindowEvent::Timer:
    case WindowEvent::LoseFocus:
    case WindowEvent::EndSessionQuery:
    case WindowEvent::EndSession:
    case ControlEvent::OpenWindow:
        return takeWindowEvent(event);
    default:
        return takeFieldEvent(event);
    }
}

Level WindowManager::takeFieldEvent(const ThreadEvent &event)
{
    switch (event.code) {
    case WindowEvent::Accepted: return takeAccepted(event.control);
    case WindowEvent::AlertKey: return takeAlertKey(event.control, event.payload.toInt());
    default: return Level::Ok;
    }
}

Level WindowManager::takeWindowEvent(const ThreadEvent &event)
{
    switch (event.code) {
    case WindowEvent::CloseWindow: return takeCloseWindow();
    // timerTaken() lets the poster queue the next timer event; until it is called, no further
    // timer event is posted.
    case WindowEvent::Timer: m_poster->timerTaken(); return Level::Ok;
    case ControlEvent::OpenWindow: select(m_firstField); return Level::Ok;
    // Notify ends the handling of this event, and closeWindow() ends the loop after it.
    case WindowEvent::EndSession: closeWindow(); return Level::Notify;
    default: return Level::Ok;
    }
}

Level WindowManager::takeAlertKey(int keyCode, int)
{
    // Only Ctrl+F4 is handled here; other alerted keys are left to replacements, which call this
    // one.
    if (keyCode != KeyCode::CtrlF4)
        return Level::Ok;
    // As the window's Close button, or its close box when it has none.
    if (m_closeControl != 0)
        post(WindowEvent::Accepted, m_closeControl);
    else
        post(WindowEvent::CloseWindow);
    return Level::Notify;
}

Level WindowManager::takeCloseWindow()
{
    closeWindow();
    return Level::Ok;
}

void WindowManager::callProcedure(int)
{
}

void WindowManager::applyStyle()
{
}

void WindowManager::nameProcedure()
{
    appErrors().pushProcedure(m_procedureName);
    m_named = true;
}

void WindowManager::takeRequest()
{
    // The request is read from the thread's hand-over slot, where the caller's runProcedure() put
    // it.
    m_request = pendingRequest();
}

void WindowManager::clearHandOver()
{
    pendingRequest() = 0;
    lastResponse() = 0;
}

void WindowManager::openWindow()
{
    ThreadManager &threads = ThreadManager::instance();
    const LogicalThread *thread = threads.current();
    // A thread that already has a window makes this one modal, centred over the last window the
    // thread holds, and does not register it. Only the thread's first window is registered, inside
    // the MDI area when there is one.
    if (thread && !thread->windows().isEmpty()) {
        centreOver(thread->windows().last());
        m_modal = std::make_unique<ModalScope>(m_window.get());
    } else {
        if (QMdiArea *area = mdiHost()) {
            m_child = area->addSubWindow(m_window.get());
            // WA_DeleteOnClose is off, so close() in kill() leaves the child window for the
            // destructor to delete.
            m_child->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        threads.registerWindow(outerWindow());
    }
    // The poster watches outerWindow(), so the MDI child's close box is the one that is filtered.
    m_poster = std::make_unique<WindowEventPoster>(outerWindow());
    connectControls();
    outerWindow()->show();
    m_windowOpened = true;
    // OpenWindow is the first event the loop takes, and it focuses m_firstField.
    post(ControlEvent::OpenWindow);
}

void WindowManager::centreOver(const QWidget *caller)
{
    // adjustSize() comes first, so the size that is centred is the laid-out one.
    m_window->adjustSize();
    QRect place(QPoint(), m_window->size());
    place.moveCenter(caller->mapToGlobal(caller->rect().center()));
    if (const QScreen *screen = caller->screen()) {
        // Wholly on the screen, the title bar first.
        const QRect available = screen->availableGeometry();
        // Right and bottom are pulled in before left and top, so a window larger than the screen
        // ends with its top-left, and its title bar, on the screen. Example: width 1200 centred at
        // x 500 on a screen from 0 to 1023 runs from -100 to 1099. Right becomes 1023 (left -176),
        // then left becomes 0.
        place.moveRight(std::min(place.right(), available.right()));
        place.moveBottom(std::min(place.bottom(), available.bottom()));
        place.moveLeft(std::max(place.left(), available.left()));
        place.moveTop(std::max(place.top(), available.top()));
    }
    m_window->move(place.topLeft());
}

void WindowManager::alertEndSession()
{
    WinAlert::alertEndSession(outerWindow());
}

void WindowManager::initResizer()
{
    // The designed size is the smallest; the layouts move and size the controls beyond it.
    outerWindow()->setMinimumSize(outerWindow()->size());
    // The maximum is lifted so that no earlier limit stops the window growing.
    outerWindow()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void WindowManager::restorePosition()
{
    WindowPosition::restore(appSettings(), m_procedureName, outerWindow());
    for (const auto &[number, widget] : m_controls) {
        if (auto *list = dynamic_cast<BrowseList *>(widget)) {
            std::vector<int> widths;
            // Widths are kept comma-separated; empty parts are skipped, and a part that is not a
            // number reads as 0.
            const QString kept = appSettings().get(m_procedureName, columnWidthsKey(number));
            for (const QString &width : kept.split(u',', Qt::SkipEmptyParts))
                widths.push_back(width.toInt());
            list->setColumnWidths(widths);
        }
    }
    // The window is pulled onto the desktop last, since the saved place may lie on a screen that
    // is no longer there.
    ds_VisibleOnDesktop(outerWindow());
}

QString WindowManager::columnWidthsKey(int control)
{
    // Example: control 12 uses the key "ColumnWidths12".
    return QStringLiteral("ColumnWidths%1").arg(control);
}

void WindowManager::saveColumnWidths()
{
    appSettings().edit([this](IniDocument &ini) {
        for (const auto &[number, widget] : m_controls) {
            if (const auto *list = dynamic_cast<const BrowseList *>(widget)) {
                QStringList widths;
                for (const int width : list->columnWidths())
                    widths << QString::number(width);
                // Written to the procedure's section, beside the keys WindowPosition uses.
                ini.put(m_procedureName, columnWidthsKey(number), widths.join(u','));
            }
        }
        return true;
    });
}

void WindowManager::connectControls()
{
    QWidget *context = m_window.get();
    for (const auto &[number, widget] : m_controls) {
        const int n = number;
        // n is a copy, so each lambda posts its own control's number.
        const auto accepted = [this, n] { post(WindowEvent::Accepted, n); };
        // Every number in m_controls needs a declaration, since the answer of controlDecl() is
        // used without a check.
        switch (controlDecl(number)->kind) {
        case ControlKind::Button:
            QObject::connect(static_cast<QAbstractButton *>(widget), &QAbstractButton::clicked, context, accepted);
            break;
        // A check box or radio button is accepted when its state changes, whether by the mouse, the
        // keyboard or an assistive tool, which switches it without a click.
        case ControlKind::Check:
            QObject::connect(static_cast<QAbstractButton *>(widget), &QAbstractButton::toggled, context, accepted);
            break;
        case ControlKind::Radio:
            QObject::connect(static_cast<QAbstractButton *>(widget), &QAbstractButton::toggled, context,
                             [accepted](bool on) {
                                 // Only the button that turns on is accepted, so changing the
                                 // choice in a group gives one event, not two.
                                 if (on)
                                     accepted();
                             });
            break;
        case ControlKind::Entry: {
            // An entry is accepted by Enter, or when the user leaves it after changing it.
            auto *entry = static_cast<QLineEdit *>(widget);
            QObject::connect(entry, &QLineEdit::returnPressed, context, [entry, accepted] {
                // Qt also emits editingFinished on Enter; clearing the modified flag keeps that
                // from posting a second Accepted.
                entry->setModified(false);
                accepted();
            });
            QObject::connect(entry, &QLineEdit::editingFinished, context, [entry, accepted] {
                if (entry->isModified()) {
                    entry->setModified(false);
                    accepted();
                }
            });
            break;
        }
        case ControlKind::Spin:
            QObject::connect(static_cast<QSpinBox *>(widget), &QSpinBox::editingFinished, context, accepted);
            break;
        case ControlKind::DropList:
            QObject::connect(static_cast<QComboBox *>(widget), &QComboBox::activated, context, accepted);
            break;
        case ControlKind::Sheet:
            QObject::connect(static_cast<QTabWidget *>(widget), &QTabWidget::currentChanged, context,
                             [this, n] { post(ControlEvent::NewSelection, n); });
            break;
        case ControlKind::List:
            static_cast<BrowseList *>(widget)->setEventSink(
                [this, n](int code, const QVariant &payload) { post(code, n, payload); });
            break;
        default:
            break;
        }
    }
}

} // namespace gig::platform
