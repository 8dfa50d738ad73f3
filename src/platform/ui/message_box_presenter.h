#pragma once

#include "platform/errors/message_presenter.h"

namespace gig::platform {

// Shows the error manager's messages on screen: a message box that is modal for the raising
// logical thread only (its other windows wait; other threads' windows stay usable).
class MessageBoxPresenter : public MessagePresenter {
public:
    MessageAnswer show(const PresentedMessage &message) override;
};

} // namespace gig::platform
