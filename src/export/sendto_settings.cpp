/*
 * Holds the single SendToTempFile record that carries a transfer target's e-mail and FTP settings.
 * The constructor resolves the field ids, opens the relation and loads the first record, inserting
 * a blank one when the table has none. The accessors then read and write the record buffer, save
 * writes it back, and the destructor closes only what the constructor opened. runTransferTarget
 * chains a target's complete check, its settings window and its transfer.
 */
#include "export/sendto_settings.h"

#include "dictionary/dictionary.h"
#include "platform/data/file_manager.h"
#include "platform/data/relation_manager.h"
#include "platform/errors/error_manager.h"

namespace gig::system {

namespace {

SendToSettings::Fields resolveFields()
{
    const platform::TableDef &table = tableDef(Table::SendToTempFile);
    return {
        .emailServer = table.field(u"SEN2TMP:EMAILSERVER"),
        .emailPort = table.field(u"SEN2TMP:EMAILPORT"),
        .emailFrom = table.field(u"SEN2TMP:EMAILFROM"),
        .ftpServer = table.field(u"SEN2TMP:FTP_SERVER"),
        .ftpUser = table.field(u"SEN2TMP:FTP_USER"),
        .ftpPassword = table.field(u"SEN2TMP:FTP_PASSWORD"),
        .ftpDir = table.field(u"SEN2TMP:FTP_DIR"),
        .ftpPort = table.field(u"SEN2TMP:FTP_PORT"),
        .activeOrPassive = table.field(u"SEN2TMP:ActiveOrPassive"),
    };
}

} // namespace

SendToSettings::SendToSettings(Use use)
    : m_fields(resolveFields())
{
    platform::RelationManager &settings = relate(Table::SendToTempFile);
    // If the open fails, m_open stays false: save then answers false and the destructor closes
    // nothing.
    if (settings.open() != platform::Level::Ok)
        return;
    m_open = true;
    platform::FileManager &file = access(Table::SendToTempFile);
    // Only the e-mail use leaves the file sealed; the destructor resets this to false.
    file.setKeepSealed(use == Use::Email);
    // An empty table gets a blank record right away, so that save always has a record to update.
    if (file.first() != platform::Level::Ok) {
        file.buffer().clear();
        file.insert();
    }
}

SendToSettings::~SendToSettings()
{
    // Settings that never opened have nothing to close or unseal.
    if (!m_open)
        return;
    relate(Table::SendToTempFile).close();
    access(Table::SendToTempFile).setKeepSealed(false);
}

platform::Record &SendToSettings::record()
{
    return access(Table::SendToTempFile).buffer();
}

QString SendToSettings::text(platform::FieldId field) const
{
    // Trimmed, so a value of spaces reads as empty in the complete checks.
    return access(Table::SendToTempFile).buffer().value(field).toString().trimmed();
}

qint64 SendToSettings::number(platform::FieldId field) const
{
    return access(Table::SendToTempFile).buffer().value(field).toInteger();
}

void SendToSettings::set(platform::FieldId field, const platform::Value &value)
{
    access(Table::SendToTempFile).buffer().set(field, value);
}

bool SendToSettings::save()
{
    // False without touching the table when the constructor could not open it.
    return m_open && relate(Table::SendToTempFile).update() == platform::Level::Ok;
}

bool runTransferTarget(SendToSettings &settings, bool configure,
                       const std::function<bool(const SendToSettings &)> &complete,
                       const std::function<bool()> &askSettings, const std::function<bool()> &transfer,
                       const QString &incompleteNote)
{
    // Closed settings try no transfer and answer true, so the written file is not kept.
    if (!settings.isOpen())
        return true;
    // Complete settings with Configure unchecked go straight to the transfer; configure forces the
    // window even when they are complete.
    if (complete(settings) && !configure)
        return transfer();
    // A window closed without Send answers true: no transfer was tried.
    if (!askSettings())
        return true;
    // Checked again, since Send may save settings that are still incomplete.
    if (complete(settings))
        return transfer();
    platform::PresentedMessage note;
    note.title = QStringLiteral("Note");
    note.text = incompleteNote;
    platform::appErrors().present(note);
    // After the note nothing was sent, so the answer is true and the file is not kept.
    return true;
}

} // namespace gig::system
