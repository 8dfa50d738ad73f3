#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace gig::platform {

// One entry of a logical thread's event queue.
struct ThreadEvent {
    // The code of the event that ends ThreadManager::waitModal(); its control is the wait's id
    // and its payload the window's result. Other codes belong to the windows layer.
    static constexpr int ModalAnswered = -1;

    int code = 0;
    int control = 0;
    QVariant payload;
    QPointer<QObject> sender;
};

} // namespace gig::platform
