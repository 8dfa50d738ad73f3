#pragma once

#include <QObject>

namespace gig::platform::detail {

// Watches the application's events for the thread manager: drops input to blocked windows,
// notices registered windows closing, and carries the manager's queued calls.
class ThreadWatcher : public QObject {
    Q_OBJECT
public:
    explicit ThreadWatcher(QObject *parent);

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;
};

} // namespace gig::platform::detail
