#pragma once

#include "platform/data/record.h"

#include <functional>

namespace gig::system {

// The one record of SendToTempFile, the e-mail and FTP settings: opened for the life of the
// object, read as the first record and inserted blank when the table is empty.
class SendToSettings {
public:
    SendToSettings();
    ~SendToSettings();
    SendToSettings(const SendToSettings &) = delete;
    SendToSettings &operator=(const SendToSettings &) = delete;

    bool isOpen() const { return m_open; }
    platform::Record &record();
    QString text(const char *label) const;
    qint64 number(const char *label) const;
    void set(const char *label, const platform::Value &value);
    // Writes the record back over the first record.
    bool save();

private:
    bool m_open = false;
};

// How a transfer target goes: at once when its settings are complete and the user did not ask
// to change them, otherwise through its settings window (askSettings answers whether Send was
// pressed); Send with the settings still incomplete shows the target's note. Answers false only
// when a transfer was tried and failed, so that the written file is kept.
bool runTransferTarget(SendToSettings &settings, bool configure,
                       const std::function<bool(const SendToSettings &)> &complete,
                       const std::function<bool()> &askSettings, const std::function<bool()> &transfer,
                       const QString &incompleteNote);

} // namespace gig::system
