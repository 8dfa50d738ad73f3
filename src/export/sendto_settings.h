#pragma once

#include "platform/data/record.h"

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

} // namespace gig::system
