#pragma once

#include "platform/errors/level.h"

#include <QString>

namespace gig::platform {

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// A message ready to be shown: the text has its placeholders filled and its line breaks made.
struct PresentedMessage {
    int number = 0;
    Level level = Level::Notify;
    QString title; // the box's caption, as the table gives it
    QString text;
    // The innermost procedure of the raising thread (empty when none is open), for traces; a
    // box the user reads shows only the title and text as the table words them.
    QString procedure;
    MessageButtons buttons = MessageButtons::Ok;
};

// Shows messages to the user and answers what the user chose. The error manager calls it
// without holding its lock, so show() may wait (a modal box through the thread's queue).
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual MessageAnswer show(const PresentedMessage &message) = 0;
};

} // namespace gig::platform
