#pragma once

#include "platform/errors/level.h"

#include <QString>

#include <optional>

namespace gig::platform {

// The messages of the table by what they say; each value is the message's number.
enum class Message {
    AccessDenied = 2,
    FileCreationError = 12,
    DuplicateKey = 15,
    ValueNotInList = 17,
    ValueOutOfRange = 18,
    TransactionCancelled = 24,
    FileAccessError = 26,
    ProcedureNotDefined = 27,
    KeyNotBuilt = 29,
    InvalidKey = 30,
    ReferencedOnDelete = 33,
    AutoIncrementFailed = 35,
    ConfirmDelete = 36,
    ConfirmCancel = 37,
    InvalidDate = 47,
    NotListed = 48,
    RecordChanged = 49,
    RecordDeleted = 50,
    // What the keeper of the protection key found (see SecretBox).
    ProtectionKeyMadePrivate = 60,
    ProtectionKeyMadeAnew = 61,
    ProtectedValueNotRead = 62,
    ProtectedValueNotKept = 63,
    HelpNotOpened = 64,
    // A settings file larger than the program ever writes there (see SettingsManager).
    SettingsSetAside = 65,
    SettingsNotSetAside = 66,
    // A settings file that is no file at all: a folder, a named pipe, a device.
    SettingsNotAFileSetAside = 67,
    SettingsNotAFileNotSetAside = 68,
    // A settings file that cannot be written (see SettingsManager).
    SettingsNotWritten = 69,
};

// The texts a message's placeholders stand for; a message uses those its text names.
// Each has an initialiser, so that a call names only those it gives.
struct MessageTexts {
    QString file = {};      // %File
    QString key = {};       // %Key
    QString field = {};     // %Field
    QString message = {};   // %Message
    QString errorText = {}; // %ErrorText
};

// One message of the table. In the text "|" starts a new line and %File, %Key, %Field,
// %Message and %ErrorText stand for the texts given when it is raised.
struct MessageDefinition {
    int number;
    Level level;
    QString title;
    QString text;
};

std::optional<MessageDefinition> findMessage(Message message);

} // namespace gig::platform
