#pragma once

#include <QWidget>

namespace gig::platform {

// While it lives, `window` is the current logical thread's modal window: the thread's other
// windows drop the user's mouse, key and close input (windows of other threads stay usable).
// Scopes nest: a form that opens a lookup that opens a message blocks one level more each time.
// The windows are blocked rather than disabled because a window may contain, or be parented to,
// windows of other threads (a frame and its sub-windows), and disabling a widget disables all
// of its children.
class ModalScope {
public:
    explicit ModalScope(QWidget *window);
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;
    ~ModalScope();

    int id() const { return m_id; }

private:
    friend class ThreadManager;
    ModalScope(QWidget *window, bool awaitAnswer);

    int m_threadNumber;
    int m_id;
};

} // namespace gig::platform
