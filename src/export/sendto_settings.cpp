#include "export/sendto_settings.h"

#include "dictionary/dictionary.h"
#include "platform/data/file_manager.h"
#include "platform/data/relation_manager.h"
#include "platform/errors/error_manager.h"

namespace gig::system {

SendToSettings::SendToSettings()
{
    platform::RelationManager &settings = relate(Table::SendToTempFile);
    if (settings.open() != platform::Level::Ok)
        return;
    m_open = true;
    platform::FileManager &file = access(Table::SendToTempFile);
    if (file.first() != platform::Level::Ok) {
        file.buffer().clear();
        file.insert();
    }
}

SendToSettings::~SendToSettings()
{
    if (m_open)
        relate(Table::SendToTempFile).close();
}

platform::Record &SendToSettings::record()
{
    return access(Table::SendToTempFile).buffer();
}

QString SendToSettings::text(const char *label) const
{
    return access(Table::SendToTempFile).buffer().value(QString::fromLatin1(label)).toString().trimmed();
}

qint64 SendToSettings::number(const char *label) const
{
    return access(Table::SendToTempFile).buffer().value(QString::fromLatin1(label)).toInteger();
}

void SendToSettings::set(const char *label, const platform::Value &value)
{
    access(Table::SendToTempFile).buffer().set(QString::fromLatin1(label), value);
}

bool SendToSettings::save()
{
    return m_open && relate(Table::SendToTempFile).update() == platform::Level::Ok;
}

bool runTransferTarget(SendToSettings &settings, bool configure,
                       const std::function<bool(const SendToSettings &)> &complete,
                       const std::function<bool()> &askSettings, const std::function<bool()> &transfer,
                       const QString &incompleteNote)
{
    if (!settings.isOpen())
        return true;
    if (complete(settings) && !configure)
        return transfer();
    if (!askSettings())
        return true;
    if (complete(settings))
        return transfer();
    platform::PresentedMessage note;
    note.title = QStringLiteral("Note");
    note.text = incompleteNote;
    platform::appErrors().present(note);
    return true;
}

} // namespace gig::system
