#include "platform/errors/message_table.h"

#include <array>

namespace gig::platform {

namespace {

struct Entry {
    int number;
    Level level;
    const char *title;
    const char *text;
};

constexpr std::array kMessages = {
    Entry{2, Level::Notify, "Access Denied", "Could not get write access to %File so trying read-only."},
    Entry{12, Level::Fatal, "File Creation Error", "Error: (%ErrorText) creating %File."},
    Entry{15, Level::Notify, "Duplicate Key Error",
          "Adding this record creates a duplicate entry for the key: %Message"},
    Entry{17, Level::Notify, "Value Error", "The value of %Field must be in the list : %Message."},
    Entry{18, Level::Notify, "Range Error", "The value of %Field must be in range %Message."},
    Entry{24, Level::Notify, "Transaction cancelled",
          "Error: (%ErrorText) attempting to frame the transaction on %File."},
    Entry{26, Level::Fatal, "File Access Error", "File %File could not be opened.  Error: %ErrorText."},
    Entry{27, Level::Notify, "Procedure not defined", "The Procedure %Message has not been defined."},
    Entry{29, Level::Fatal, "Key was not built", "Error: (%ErrorText) repairing key for %File."},
    Entry{30, Level::Notify, "Invalid Key", "%File key file is invalid. Key must be rebuilt."},
    Entry{33, Level::Notify, "Referential Integrity Delete Error",
          "This record is referenced from the file %File. This record cannot be deleted while these "
          "references exist."},
    Entry{35, Level::Question, "Auto Increment Error",
          "Attempts to automatically number this record have failed.|File: %File|Key: %Key|Error: "
          "%ErrorText.|Try Again?"},
    // The questions of the record forms.
    Entry{36, Level::Question, "Confirm Delete", "Are you sure you want to delete the highlighted record?"},
    Entry{37, Level::Question, "Changes will be lost!", "Are you sure you want to cancel?"},
};

} // namespace

std::optional<MessageDefinition> findMessage(int number)
{
    for (const Entry &e : kMessages) {
        if (e.number == number)
            return MessageDefinition{e.number, e.level, QString::fromLatin1(e.title), QString::fromLatin1(e.text)};
    }
    return std::nullopt;
}

} // namespace gig::platform
