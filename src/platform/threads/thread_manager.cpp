/*
 * Schedules logical threads as fibers on the GUI's OS thread. wake() puts a thread number in
 * m_ready and queues a single dispatch() on the watcher. dispatch() resumes ready threads from the
 * main stack through resume() and switchIn(), and runThread() is the body each fiber runs. A fiber
 * hands control back through suspend(), which throws ThreadCancelled once cancel() has flagged the
 * thread. Windows map to threads through m_windowOwner, m_blocked counts the modal scopes blocking
 * each window, and windowClosed() turns an awaited window's close into a ModalAnswered event.
 */
#include "platform/threads/thread_manager.h"

#include "platform/threads/modal_scope.h"
#include "platform/threads/thread_cancelled.h"
#include "platform/threads/thread_watcher.h"

#include <QApplication>
#include <QMetaObject>

#include <algorithm>
#include <exception>

namespace gig::platform {

namespace detail {
// With no running thread and no main thread, this is m_outsideStorage, so a PerThread used before
// runMainThread still works.
ThreadStorage &currentThreadStorage()
{
    return ThreadManager::instance().currentStorage();
}

void forgetInAllThreads(const void *key)
{
    ThreadManager::instance().forgetInAllStorages(key);
}
} // namespace detail

namespace {

// Runs `step`, reporting what it throws instead of letting it leave the fiber (which would end
// the process).
template <typename Step>
void guarded(const LogicalThread &thread, const char *what, Step &&step)
{
    // ThreadCancelled is caught without a report, since it is how a cancelled thread normally
    // unwinds.
    try {
        step();
    } catch (const ThreadCancelled &) {
    } catch (const std::exception &error) {
        qCritical("Thread %d (%s): %s ended by an exception: %s", thread.number(),
                  qPrintable(thread.name()), what, error.what());
    } catch (...) {
        qCritical("Thread %d (%s): %s ended by an unknown exception", thread.number(),
                  qPrintable(thread.name()), what);
    }
}

} // namespace

ThreadManager &ThreadManager::instance()
{
    // Never destroyed: a fiber still suspended at exit must not unwind after Qt is gone.
    static ThreadManager *manager = new ThreadManager;
    return *manager;
}

int ThreadManager::start(std::function<void()> procedure, const QString &name, std::size_t stackSize)
{
    // Refused while ending, so endOtherThreads, which loops until only the main thread is left, is
    // not fed new threads.
    if (m_ending)
        return 0;
    const int number = m_nextNumber++;
    // addThread only wakes the thread, so the procedure starts at a later dispatch, never inside
    // this call.
    addThread(number, name, stackSize, std::move(procedure));
    return number;
}

int ThreadManager::runMainThread(std::function<void()> procedure)
{
    // A second call while thread 1 exists stops the program.
    if (thread(MainThread))
        qFatal("The main thread is already running");
    // Reset because the end of an earlier run left it set, which would refuse every start().
    m_ending = false;
    // The application ends when the main thread ends, not when its last window closes.
    const bool quitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Stack size 0 gets the 1 MiB minimum that LogicalThread applies.
    addThread(MainThread, QStringLiteral("main"), 0, std::move(procedure));

    // Returns when runThread calls QCoreApplication::exit after the main procedure returns, or
    // when something else quits the loop.
    const int exitCode = QApplication::exec();

    // Normally the main thread has returned and waits for the others; if the loop was ended
    // from elsewhere, the main thread is cancelled too, after the others.
    m_ending = true;
    // The event loop no longer turns, so endOtherThreads calls dispatch() itself.
    endOtherThreads();
    if (LogicalThread *main = thread(MainThread)) {
        // A main thread that is parked in runThread's switchOut loop is woken and finishes; one
        // still inside its procedure gets ThreadCancelled. A never-started one is removed at once,
        // leaving drain nothing to do.
        cancel(*main);
        drain([this] { return thread(MainThread) != nullptr; });
    }
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
    return exitCode;
}

LogicalThread *ThreadManager::current() const
{
    // Code on the main stack, such as event filters, acts for the main thread.
    return m_running ? m_running : thread(MainThread);
}

LogicalThread *ThreadManager::thread(int number) const
{
    const auto found = m_threads.find(number);
    return found == m_threads.end() ? nullptr : found->second.get();
}

std::vector<LogicalThread *> ThreadManager::threads() const
{
    std::vector<LogicalThread *> result;
    for (const auto &entry : m_threads)
        result.push_back(entry.second.get());
    return result;
}

int ThreadManager::addStartHook(std::function<void()> hook)
{
    // Start and end hooks share one id counter, so removeHook can erase from both lists without
    // knowing the kind.
    m_startHooks.emplace_back(m_nextHookId, std::move(hook));
    return m_nextHookId++;
}

int ThreadManager::addEndHook(std::function<void()> hook)
{
    m_endHooks.emplace_back(m_nextHookId, std::move(hook));
    return m_nextHookId++;
}

void ThreadManager::removeHook(int id)
{
    const auto hasId = [id](const auto &hook) { return hook.first == id; };
    std::erase_if(m_startHooks, hasId);
    std::erase_if(m_endHooks, hasId);
}

void ThreadManager::registerWindow(QWidget *window)
{
    LogicalThread *owner = current();
    // On the main stack the window goes to the main thread; with no main thread, nothing is
    // recorded.
    if (!owner || !window)
        return;
    detail::ThreadWatcher &events = watcher();
    const auto found = m_windowOwner.find(window);
    if (found == m_windowOwner.end()) {
        m_windowOwner.insert(window, owner->number());
        // The destroyed connection is made only at first registration, and a move between threads
        // keeps it; the watcher as context object drops it if the watcher goes.
        QObject::connect(window, &QObject::destroyed, &events,
                         [this](QObject *gone) { windowDestroyed(gone); });
    } else {
        if (found.value() == owner->number())
            return;
        // The previous owner, if still alive, loses the window from its list before the new owner
        // gains it.
        if (LogicalThread *previous = thread(found.value()))
            previous->m_windows.removeAll(window);
        found.value() = owner->number();
    }
    owner->m_windows.append(window);
}

LogicalThread *ThreadManager::ownerOf(const QWidget *widget) const
{
    // Walks up the parent chain, so a button inside registered form F maps to F's thread.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const auto found = m_windowOwner.constFind(w);
        if (found != m_windowOwner.constEnd())
            return thread(found.value());
    }
    return nullptr;
}

bool ThreadManager::isBlocked(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // Only the nearest registered ancestor decides: a blocked frame does not block a
        // registered sub-window of another thread inside it.
        if (m_windowOwner.contains(w))
            return m_blocked.value(w) > 0;
    }
    return false;
}

ThreadEvent ThreadManager::waitEvent()
{
    return waitEvent([](const ThreadEvent &) { return true; });
}

ThreadEvent ThreadManager::waitEvent(const std::function<bool(const ThreadEvent &)> &accept)
{
    // Stops the program when called on the main stack.
    LogicalThread &self = runningThread();
    for (;;) {
        // Checked before the queue, so a cancelled thread takes no further event.
        if (self.m_cancelled)
            throw ThreadCancelled{};
        // For queue [A, B] with accept taking only B, B is returned and [A] stays.
        const auto found = std::find_if(self.m_queue.begin(), self.m_queue.end(), accept);
        if (found != self.m_queue.end()) {
            ThreadEvent event = std::move(*found);
            self.m_queue.erase(found);
            return event;
        }
        // Woken by post() or by windowClosed(), possibly with no matching event, hence the rescan.
        suspend(self);
    }
}

void ThreadManager::yield()
{
    LogicalThread &self = runningThread();
    // The thread queues itself before leaving; dispatch only takes entries present when its pass
    // began, so it resumes at the next pass, not the same one.
    wake(self);
    suspend(self);
}

int ThreadManager::waitModal(QWidget *window)
{
    // Built before show(), so the other windows are blocked as the window appears; its destructor
    // ends the modal level on return and on ThreadCancelled alike.
    const ModalScope scope(window, true);
    // Qt's own modality would block every window of the application; blocking here is per thread
    // instead.
    window->setWindowModality(Qt::NonModal);
    window->show();
    const int id = scope.id();
    // Only the answer carrying this scope's id ends the wait; other events stay queued in order.
    const ThreadEvent answer = waitEvent([id](const ThreadEvent &event) {
        return event.code == ThreadEvent::ModalAnswered && event.control == id;
    });
    // A destroyed window answers 0 through windowDestroyed.
    return answer.payload.toInt();
}

void ThreadManager::closeAwaitedWindows(int threadNumber)
{
    const LogicalThread *owner = thread(threadNumber);
    if (!owner)
        return;
    // Closing a window ends its modal scope: the windows are taken first.
    QList<QPointer<QWidget>> awaited;
    for (const LogicalThread::Modal &modal : owner->m_modals) {
        if (modal.answerPending)
            awaited << modal.window;
    }
    // Checked again because closing one window may take another with it.
    for (const QPointer<QWidget> &window : std::as_const(awaited)) {
        if (window)
            window->close();
    }
}

LogicalThread &ThreadManager::runningThread() const
{
    if (!m_running)
        qFatal("A logical thread's wait was called outside any logical thread");
    return *m_running;
}

detail::ThreadWatcher &ThreadManager::watcher()
{
    // Created lazily as a child of qApp, so a QApplication must exist; the filter on qApp sees
    // events for every object.
    if (!m_watcher) {
        m_watcher = new detail::ThreadWatcher(qApp);
        qApp->installEventFilter(m_watcher);
    }
    return *m_watcher;
}

void ThreadManager::forgetInAllStorages(const void *key)
{
    // Every thread's storage and the outside one, so a later key at the same address finds
    // nothing.
    for (auto &entry : m_threads)
        entry.second->m_storage.erase(key);
    m_outsideStorage.erase(key);
}

detail::ThreadStorage &ThreadManager::currentStorage()
{
    LogicalThread *running = current();
    return running ? running->m_storage : m_outsideStorage;
}

void ThreadManager::addThread(int number, const QString &name, std::size_t stackSize,
                              std::function<void()> procedure)
{
    // The constructor is private and ThreadManager is a friend, which std::make_unique could not
    // use.
    auto created = std::unique_ptr<LogicalThread>(
        new LogicalThread(number, name, stackSize, std::move(procedure)));
    LogicalThread &added = *created;
    m_threads.emplace(number, std::move(created));
    wake(added);
}

void ThreadManager::removeThread(int number)
{
    const auto found = m_threads.find(number);
    if (found == m_threads.end())
        return;
    // Drops the ownership and block counts of the thread's windows along with the thread.
    for (const QPointer<QWidget> &window : found->second->m_windows) {
        m_windowOwner.remove(window.data());
        m_blocked.remove(window.data());
    }
    // Numbers come back (the main thread's always does): a turn left for the ended thread would
    // otherwise fall to its successor as a second place in the ready list.
    std::erase(m_ready, number);
    // Destroys the LogicalThread with its queue and storage; callers reach this only after the
    // fiber has returned or when it never started.
    m_threads.erase(found);
}

void ThreadManager::runThread(LogicalThread &thread)
{
    guarded(thread, "procedure", [&] {
        // Iterates a copy, so a hook that adds or removes hooks does not disturb the loop; a
        // throwing start hook ends the step before the procedure runs.
        for (const auto &hook : std::vector(m_startHooks))
            hook.second();
        thread.m_procedure();
        // Windows the procedure left open keep the thread alive until they close.
        while (thread.hasOpenWindows())
            suspend(thread);
        // Not reached when the procedure or the window wait throws.
        thread.m_returned = true;
    });
    // Releases what the procedure captured, on this fiber and before the end hooks.
    thread.m_procedure = nullptr;
    if (thread.number() == MainThread) {
        // If the loop ended first, runMainThread has set m_ending and exit is skipped.
        if (!m_ending) {
            m_ending = true;
            QCoreApplication::exit(0);
        }
        // runMainThread ends the other threads once the loop has returned, then resumes this one.
        while (m_threads.size() > 1)
            thread.switchOut();
    }
    // Reversed copy: the last registered hook runs first.
    const std::vector endHooks(m_endHooks.rbegin(), m_endHooks.rend());
    for (const auto &hook : endHooks)
        guarded(thread, "end hook", hook.second);
    // Cleared after the end hooks so that they can still reach this thread's values.
    thread.m_storage.clear();
}

void ThreadManager::suspend(LogicalThread &thread)
{
    // Checked before parking, and again after return because cancel() wakes the thread to deliver
    // the cancellation.
    if (thread.m_cancelled)
        throw ThreadCancelled{};
    thread.switchOut();
    if (thread.m_cancelled)
        throw ThreadCancelled{};
}

void ThreadManager::wake(LogicalThread &thread)
{
    // m_scheduled keeps at most one place per thread in m_ready, however many posts arrive first.
    if (!thread.m_scheduled) {
        thread.m_scheduled = true;
        m_ready.push_back(thread.number());
    }
    scheduleDispatch();
}

void ThreadManager::scheduleDispatch()
{
    // At most one dispatch is queued; the queued call runs from the event loop, on the main stack.
    if (m_dispatchPending)
        return;
    m_dispatchPending = true;
    QMetaObject::invokeMethod(&watcher(), [this] { dispatch(); }, Qt::QueuedConnection);
}

void ThreadManager::dispatch()
{
    m_dispatchPending = false;
    if (m_running) {
        // Someone ran the event loop inside a fiber; fibers are resumed from the main stack only.
        scheduleDispatch();
        return;
    }
    // Threads woken meanwhile (a yield among them) wait for the next turn of the loop.
    for (std::size_t count = m_ready.size(); count > 0 && !m_ready.empty(); --count) {
        const int number = m_ready.front();
        m_ready.pop_front();
        LogicalThread *ready = thread(number);
        // A number whose thread has been removed is skipped.
        if (!ready)
            continue;
        // Cleared before resuming, so a wake during the run queues the thread again.
        ready->m_scheduled = false;
        if (ready->m_state == LogicalThread::State::NotStarted
            || ready->m_state == LogicalThread::State::Suspended)
            resume(*ready);
    }
}

void ThreadManager::resume(LogicalThread &thread)
{
    // m_running is set only across switchIn, so current() and isOnFiber() see the fiber exactly
    // while it runs.
    m_running = &thread;
    thread.switchIn();
    m_running = nullptr;
    // Removal happens here on the main stack, after the fiber has returned.
    if (thread.m_state == LogicalThread::State::Finished)
        removeThread(thread.number());
}

void ThreadManager::cancel(LogicalThread &thread)
{
    // A thread that never started is dropped without running hooks or its procedure.
    if (thread.m_state == LogicalThread::State::NotStarted) {
        removeThread(thread.number());
        return;
    }
    // The flag makes the thread's next suspend throw ThreadCancelled, and the wake gets it resumed
    // to do so.
    thread.m_cancelled = true;
    wake(thread);
}

void ThreadManager::endOtherThreads()
{
    for (;;) {
        // Numbers are collected first because cancel() may erase from m_threads.
        std::vector<int> others;
        for (const auto &entry : m_threads) {
            if (entry.first != MainThread)
                others.push_back(entry.first);
        }
        if (others.empty())
            return;
        for (const int number : others) {
            if (LogicalThread *other = thread(number))
                cancel(*other);
        }
        // Repeats because a cancelled thread leaves only when its fiber has finished, which can
        // take more than one pass.
        dispatch();
    }
}

void ThreadManager::drain(const std::function<bool()> &pending)
{
    // Stops when nothing is ready, since no queued resumption could then change `pending`.
    while (pending() && !m_ready.empty())
        dispatch();
}

int ThreadManager::beginModal(QWidget *window, bool awaitAnswer)
{
    registerWindow(window);
    LogicalThread *owner = current();
    if (!owner)
        qFatal("A modal window needs a logical thread");
    LogicalThread::Modal modal;
    modal.id = m_nextModalId++;
    modal.key = window;
    modal.window = window;
    modal.answerPending = awaitAnswer;
    // Every other live window gains one block: form F, then lookup L, then message M leaves F at 2
    // and L at 1.
    for (const QPointer<QWidget> &other : owner->m_windows) {
        if (other && other != window) {
            ++m_blocked[other.data()];
            modal.blocked.append(other);
        }
    }
    owner->m_modals.push_back(std::move(modal));
    // Ids come from a single counter shared by all threads.
    return owner->m_modals.back().id;
}

void ThreadManager::endModal(int threadNumber, int modalId)
{
    LogicalThread *owner = thread(threadNumber);
    // A scope outliving its thread or modal changes nothing.
    if (!owner)
        return;
    const auto found = std::find_if(owner->m_modals.begin(), owner->m_modals.end(),
                                    [modalId](const auto &modal) { return modal.id == modalId; });
    if (found == owner->m_modals.end())
        return;
    for (const QPointer<QWidget> &blocked : found->blocked) {
        const auto count = m_blocked.find(blocked.data());
        // Null pointers are skipped because windowDestroyed already erased their counts; a count
        // reaching zero is erased, so isBlocked finds no entry.
        if (blocked && count != m_blocked.end() && --count.value() <= 0)
            m_blocked.erase(count);
    }
    owner->m_modals.erase(found);
}

void ThreadManager::windowClosed(const QObject *window, QObject *sender, int result)
{
    // An unregistered window maps to 0, and no thread has that number.
    LogicalThread *owner = thread(m_windowOwner.value(window));
    if (!owner)
        return;
    for (LogicalThread::Modal &modal : owner->m_modals) {
        if (modal.key == window && modal.answerPending) {
            // Cleared first, so a second close posts no second answer.
            modal.answerPending = false;
            owner->post({ThreadEvent::ModalAnswered, modal.id, result, sender});
        }
    }
    // A thread whose procedure has returned may be waiting for its last window to close.
    wake(*owner);
}

void ThreadManager::raiseModal(const QWidget *widget)
{
    // The innermost modal is the last one pushed; its QPointer is null if the window has gone.
    const LogicalThread *owner = ownerOf(widget);
    if (!owner || owner->m_modals.empty())
        return;
    if (QWidget *modal = owner->m_modals.back().window) {
        modal->raise();
        modal->activateWindow();
    }
}

void ThreadManager::windowDestroyed(const QObject *window)
{
    // Treated as a close with result 0, so a waitModal on this window answers.
    windowClosed(window, nullptr, 0);
    if (LogicalThread *owner = thread(m_windowOwner.value(window)))
        owner->m_windows.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    // Dropped last, because the lookups above go through m_windowOwner.
    m_windowOwner.remove(window);
    m_blocked.remove(window);
}

} // namespace gig::platform
