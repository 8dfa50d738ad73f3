#pragma once

#include "platform/errors/level.h"

#include <QString>

#include <optional>

namespace gig::platform {

// One numbered message. In the text "|" starts a new line and %File, %Key, %Field, %Message and
// %ErrorText stand for the raising thread's texts.
struct MessageDefinition {
    int number;
    Level level;
    QString title;
    QString text;
};

std::optional<MessageDefinition> findMessage(int number);

} // namespace gig::platform
