#include "platform/threads/logical_thread.h"

#include "platform/threads/thread_manager.h"

#include <boost/context/protected_fixedsize_stack.hpp>

#include <algorithm>
#include <memory>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace gig::platform {

namespace {

// Procedures written for small stacks still get room for Qt and the C++ runtime.
constexpr std::size_t MinimumStack = 1024 * 1024;

namespace ctx = boost::context;

// AddressSanitizer keeps a shadow of the stack in use. It is told of every switch between the
// main stack and a fiber's (else an exception unwound on a fiber meets the shadow of another
// stack), and a fiber's stack is cleared in the shadow when freed, since a later fiber's stack may
// take its place. Without the sanitizer these do nothing.
void startSwitch([[maybe_unused]] void **fakeStack, [[maybe_unused]] const void *bottom,
                 [[maybe_unused]] std::size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_start_switch_fiber(fakeStack, bottom, size);
#endif
}

void finishSwitch([[maybe_unused]] void *fakeStack, [[maybe_unused]] const void **bottom,
                  [[maybe_unused]] std::size_t *size)
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(fakeStack, bottom, size);
#endif
}

// A guarded fixed-size stack that tells the thread where it lies.
class FiberStack {
public:
    FiberStack(std::size_t size, detail::FiberStacks &stacks) : m_stack(size), m_stacks(&stacks) {}

    ctx::stack_context allocate()
    {
        ctx::stack_context stack = m_stack.allocate();
        m_stacks->fiberBottom = static_cast<char *>(stack.sp) - stack.size;
        m_stacks->fiberSize = stack.size;
        return stack;
    }

    void deallocate(ctx::stack_context &stack)
    {
#if defined(__SANITIZE_ADDRESS__)
        __asan_unpoison_memory_region(static_cast<char *>(stack.sp) - stack.size, stack.size);
#endif
        m_stack.deallocate(stack);
    }

private:
    ctx::protected_fixedsize_stack m_stack;
    detail::FiberStacks *m_stacks;
};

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

void LogicalThread::discard(const std::function<bool(const ThreadEvent &)> &which)
{
    std::erase_if(m_queue, which);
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
        m_fiber = ctx::fiber(std::allocator_arg, FiberStack(std::max(m_stackSize, MinimumStack), m_stacks),
                             [this](ctx::fiber &&caller) {
                                 finishSwitch(nullptr, &m_stacks.callerBottom, &m_stacks.callerSize);
                                 m_caller = std::move(caller);
                                 ThreadManager::instance().runThread(*this);
                                 // The fiber ends: its stack's shadow goes with it.
                                 startSwitch(nullptr, m_stacks.callerBottom, m_stacks.callerSize);
                                 return std::move(m_caller);
                             });
    }
    m_state = State::Running;
    void *mainFakeStack = nullptr;
    startSwitch(&mainFakeStack, m_stacks.fiberBottom, m_stacks.fiberSize);
    m_fiber = std::move(m_fiber).resume();
    finishSwitch(mainFakeStack, nullptr, nullptr);
    m_state = m_fiber ? State::Suspended : State::Finished;
}

void LogicalThread::switchOut()
{
    startSwitch(&m_stacks.fiberFakeStack, m_stacks.callerBottom, m_stacks.callerSize);
    m_caller = std::move(m_caller).resume();
    finishSwitch(m_stacks.fiberFakeStack, &m_stacks.callerBottom, &m_stacks.callerSize);
}

bool LogicalThread::hasOpenWindows() const
{
    return std::any_of(m_windows.begin(), m_windows.end(), [](const QPointer<QWidget> &window) {
        return window && window->isVisible();
    });
}

} // namespace gig::platform
