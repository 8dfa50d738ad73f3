#pragma once

#include "platform/errors/level.h"
#include "platform/errors/message_table.h"

#include <QString>
#include <QStringList>

namespace gig::platform {

// What one logical thread has told the error manager: the last message it raised with the texts
// it gave, and the names of its open procedures.
struct ErrorStatus {
    MessageTexts texts;
    int lastNumber = 0;
    Level lastLevel = Level::Ok;
    QStringList procedures; // innermost last
};

} // namespace gig::platform
