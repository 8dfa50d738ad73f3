#pragma once

#include "platform/errors/message_presenter.h"

namespace gig::platform {

// The presenter used until a real one is set: writes each message to standard error and answers
// No to questions, so that nothing retries for ever without a user.
class StderrPresenter : public MessagePresenter {
public:
    MessageAnswer show(const PresentedMessage &message) override;
};

} // namespace gig::platform
