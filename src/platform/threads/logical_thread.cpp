#include "platform/threads/logical_thread.h"

#include "platform/threads/thread_manager.h"

#include <boost/context/protected_fixedsize_stack.hpp>

#include <algorithm>
#include <memory>
#include <utility>

namespace gig::platform {

namespace {
// Procedures written for small stacks still get room for Qt and the C++ runtime.
constexpr std::size_t MinimumStack = 1024 * 1024;
} // namespace

LogicalThread::LogicalThread(int number, QString name, std::size_t stackSize,
                             std::function<void()> procedure)
    : m_number(number),
      m_name(std::move(name)),
      m_stackSize(stackSize),
      m_procedure(std::move(procedure))
{
}

LogicalThread::~LogicalThread() = default;

void LogicalThread::post(ThreadEvent event)
{
    m_queue.push_back(std::move(event));
    ThreadManager::instance().wake(*this);
}

QList<QWidget *> LogicalThread::windows() const
{
    QList<QWidget *> result;
    for (const QPointer<QWidget> &window : m_windows) {
        if (window)
            result.append(window.data());
    }
    return result;
}

void LogicalThread::switchIn()
{
    if (m_state == State::NotStarted) {
        namespace ctx = boost::context;
        m_fiber = ctx::fiber(std::allocator_arg,
                             ctx::protected_fixedsize_stack(std::max(m_stackSize, MinimumStack)),
                             [this](ctx::fiber &&caller) {
                                 m_caller = std::move(caller);
                                 ThreadManager::instance().runThread(*this);
                                 return std::move(m_caller);
                             });
    }
    m_state = State::Running;
    m_fiber = std::move(m_fiber).resume();
    m_state = m_fiber ? State::Suspended : State::Finished;
}

void LogicalThread::switchOut()
{
    m_caller = std::move(m_caller).resume();
}

bool LogicalThread::hasOpenWindows() const
{
    return std::any_of(m_windows.begin(), m_windows.end(), [](const QPointer<QWidget> &window) {
        return window && window->isVisible();
    });
}

} // namespace gig::platform
