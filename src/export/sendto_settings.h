#pragma once

#include "platform/data/record.h"

#include <functional>

namespace gig::system {

// The one record of SendToTempFile, the e-mail and FTP settings: opened for the life of the
// object, read as the first record and inserted blank when the table is empty.
class SendToSettings {
public:
    // Which target reads them. The e-mail target has no use for the FTP password: it leaves it
    // sealed, so that what its protection key needs is said where the password is used.
    enum class Use { Email, Ftp };

    // The record's fields, found once when the settings are made.
    struct Fields {
        platform::FieldId emailServer, emailPort, emailFrom;
        platform::FieldId ftpServer, ftpUser, ftpPassword, ftpDir, ftpPort, activeOrPassive;
    };

    explicit SendToSettings(Use use);
    ~SendToSettings();
    SendToSettings(const SendToSettings &) = delete;
    SendToSettings &operator=(const SendToSettings &) = delete;

    bool isOpen() const { return m_open; }
    platform::Record &record();
    const Fields &fields() const { return m_fields; }
    QString text(platform::FieldId field) const;
    qint64 number(platform::FieldId field) const;
    void set(platform::FieldId field, const platform::Value &value);
    // Writes the record back over the first record.
    bool save();

private:
    const Fields m_fields;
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
