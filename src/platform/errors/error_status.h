#pragma once

#include "platform/errors/level.h"

#include <QString>
#include <QStringList>

namespace gig::platform {

// What one logical thread has told the error manager: the texts for the placeholders of its
// next message, the last message it raised, and the names of its open procedures.
struct ErrorStatus {
    QString file;      // %File
    QString key;       // %Key
    QString field;     // %Field
    QString message;   // %Message
    QString errorText; // %ErrorText
    int lastNumber = 0;
    Level lastLevel = Level::Ok;
    QStringList procedures; // innermost last
};

} // namespace gig::platform
