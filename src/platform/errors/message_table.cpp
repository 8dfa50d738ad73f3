/*
 * Keeps the message table, one row per message with its level, caption and text, and answers a
 * lookup by Message value. findMessage walks the rows in order and copies the match into a
 * MessageDefinition whose number is the enum value itself, so Message::DuplicateKey comes back as
 * number 15. A compile-time check refuses to build a table that lists any message twice, so the
 * row a lookup finds is the only row for that message. A Message value with no row gets nullopt,
 * not a default text.
 */
#include "platform/errors/message_table.h"

#include <array>

namespace gig::platform {

namespace {

// One row of the table. The strings are literals that live as long as the program, so a row holds
// only pointers to them. findMessage reads them with QString::fromLatin1, which takes each byte as
// one character, so text outside Latin-1 would come out wrong.
struct Entry {
    Message message;
    Level level;
    const char *title;
    const char *text;
};

// std::array deduces the element type and the count from the initialisers, so a row is added here
// and nowhere else. The order of rows means nothing to a lookup, which goes by message; the enum,
// not the position, gives each message its number. The "|" breaks and placeholders are handed on
// raw.
constexpr std::array kMessages = {
    Entry{Message::AccessDenied, Level::Notify, "Access Denied",
          "Could not get write access to %File so trying read-only."},
    Entry{Message::FileCreationError, Level::Fatal, "File Creation Error", "Error: (%ErrorText) creating %File."},
    Entry{Message::DuplicateKey, Level::Notify, "Duplicate Key Error",
          "Adding this record creates a duplicate entry for the key: %Message"},
    Entry{Message::ValueNotInList, Level::Notify, "Value Error", "The value of %Field must be in the list : %Message."},
    Entry{Message::ValueOutOfRange, Level::Notify, "Range Error", "The value of %Field must be in range %Message."},
    Entry{Message::TransactionCancelled, Level::Notify, "Transaction cancelled",
          "Error: (%ErrorText) attempting to frame the transaction on %File."},
    Entry{Message::FileAccessError, Level::Fatal, "File Access Error",
          "File %File could not be opened.  Error: %ErrorText."},
    Entry{Message::ProcedureNotDefined, Level::Notify, "Procedure not defined",
          "The Procedure %Message has not been defined."},
    Entry{Message::KeyNotBuilt, Level::Fatal, "Key was not built", "Error: (%ErrorText) repairing key for %File."},
    Entry{Message::InvalidKey, Level::Notify, "Invalid Key", "%File key file is invalid. Key must be rebuilt."},
    Entry{Message::ReferencedOnDelete, Level::Notify, "Referential Integrity Delete Error",
          "This record is referenced from the file %File. This record cannot be deleted while these "
          "references exist."},
    Entry{Message::AutoIncrementFailed, Level::Question, "Auto Increment Error",
          "Attempts to automatically number this record have failed.|File: %File|Key: %Key|Error: "
          "%ErrorText.|Try Again?"},
    // The questions of the record forms.
    Entry{Message::ConfirmDelete, Level::Question, "Confirm Delete",
          "Are you sure you want to delete the highlighted record?"},
    Entry{Message::ConfirmCancel, Level::Question, "Changes will be lost!", "Are you sure you want to cancel?"},
    // What the record forms refuse.
    Entry{Message::InvalidDate, Level::Notify, "Invalid Date", "The value of %Field must be a date written as %Message."},
    Entry{Message::NotListed, Level::Notify, "Record Not Listed",
          "Please fill in %Field: a record without it would not be shown in any list."},
    // A write that finds its record no longer as it was read: what the caller did about it
    // follows the line break.
    Entry{Message::RecordChanged, Level::Notify, "Record Changed Elsewhere",
          "This record of %File was changed in another window or program after it was read here.|%Message"},
    Entry{Message::RecordDeleted, Level::Notify, "Record Deleted Elsewhere",
          "This record of %File was deleted in another window or program after it was read here.|%Message"},
    // The key that protects passwords kept in the files (%File is the key's own file).
    Entry{Message::ProtectionKeyMadePrivate, Level::Notify, "Protection Key",
          "The protection key %File could be read by other users. It has been made private again, readable by "
          "you alone.|If someone else may have copied it, change the %Field where it is used and type the new one in."},
    Entry{Message::ProtectionKeyMadeAnew, Level::Notify, "Protection Key",
          "The protection key %File %Message, so a new key has been made.|The %Field kept with the old key cannot "
          "be read: please type it again."},
    Entry{Message::ProtectedValueNotRead, Level::Notify, "Protection Key",
          "The %Field cannot be read: the protection key %File %ErrorText.|Mend the key, or remove it so that a new "
          "one is made, then type the %Field again."},
    Entry{Message::ProtectedValueNotKept, Level::Notify, "Protection Key",
          "The %Field was not saved: the protection key %File %ErrorText. Everything else was saved.|Mend the key, "
          "or remove it so that a new one is made, then type the %Field again."},
    // A help address the system cannot open (%Message: the setting that gives it).
    Entry{Message::HelpNotOpened, Level::Notify, "Help Not Opened",
          "The help at %File could not be opened.|Its address is set by %Message."},
    // %Message: where the file was set aside.
    Entry{Message::SettingsSetAside, Level::Notify, "Settings Set Aside",
          "The settings file %File is larger than this program ever makes it, so it was not read. It is "
          "kept unchanged as %Message.|The settings it held start again from their defaults."},
    Entry{Message::SettingsNotSetAside, Level::Notify, "Settings Not Read",
          "The settings file %File is larger than this program ever makes it, so it was not read, and it "
          "cannot be set aside: %ErrorText.|The settings start from their defaults and are not saved until "
          "the file is moved away."},
    Entry{Message::SettingsNotAFileSetAside, Level::Notify, "Settings Set Aside",
          "The settings file %File is a folder, a named pipe or a device rather than a plain file, so it "
          "was not read. It is kept unchanged as %Message.|The settings start from their defaults."},
    Entry{Message::SettingsNotAFileNotSetAside, Level::Notify, "Settings Not Read",
          "The settings file %File is a folder, a named pipe or a device rather than a plain file, so it "
          "was not read, and it cannot be set aside: %ErrorText.|The settings start from their defaults "
          "and are not saved until it is moved away."},
    Entry{Message::SettingsNotWritten, Level::Notify, "Settings Not Saved",
          "The settings file %File cannot be written: %ErrorText.|Window places and the last choices made "
          "are not saved while it cannot be written."},
};

// True when no two rows name the same message. Each pair is compared once, since j starts just
// after i, so n rows cost n(n-1)/2 comparisons, all made by the compiler: the 28 rows here make
// 378.
constexpr bool eachMessageOnce()
{
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        for (std::size_t j = i + 1; j < kMessages.size(); ++j) {
            if (kMessages[i].message == kMessages[j].message)
                return false;
        }
    }
    return true;
}
// Turns a duplicate into a build error. With two rows for one message, the scan in findMessage
// would always return the first row and never the second.
static_assert(eachMessageOnce(), "a message is in the table twice");

} // namespace

// A linear scan, which is enough for a table this small. Each hit builds fresh QStrings from the
// literals, so a caller can change its copy without touching the table.
std::optional<MessageDefinition> findMessage(Message message)
{
    for (const Entry &e : kMessages) {
        if (e.message == message)
            return MessageDefinition{int(e.message), e.level, QString::fromLatin1(e.title), QString::fromLatin1(e.text)};
    }
    // Reached only for a Message value the table has no row for; callers must treat the empty
    // result as a missing message.
    return std::nullopt;
}

} // namespace gig::platform
