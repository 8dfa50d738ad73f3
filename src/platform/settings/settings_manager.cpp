#include "platform/settings/settings_manager.h"

#include "platform/settings/ini_document.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <map>
#include <memory>
#include <mutex>

namespace gig::platform {

namespace {

using detail::IniDocument;

std::mutex &lockOf(const QString &absolutePath)
{
    static std::mutex registryLock;
    static std::map<QString, std::unique_ptr<std::mutex>> locks;
    std::lock_guard guard(registryLock);
    std::unique_ptr<std::mutex> &lock = locks[absolutePath];
    if (!lock)
        lock = std::make_unique<std::mutex>();
    return *lock;
}

// Runs op(path) holding the file's lock; the path is taken against the current folder now.
template <typename Op>
auto withFile(const QString &fileName, Op op)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    std::lock_guard guard(lockOf(path));
    return op(path);
}

// A missing file reads as empty; one that exists but cannot be read gives nothing.
std::optional<IniDocument> load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return IniDocument{};
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return IniDocument::parse(file.readAll());
}

bool save(const QString &path, const IniDocument &doc)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(doc.serialize());
    return file.commit();
}

// Runs edit(doc) on the file's contents and writes them back when edit answers true.
template <typename Edit>
bool editFile(const QString &fileName, Edit edit)
{
    return withFile(fileName, [&](const QString &path) {
        std::optional<IniDocument> doc = load(path);
        if (!doc)
            return false;
        return !edit(*doc) || save(path, *doc);
    });
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool storable(const QString &section, const QString &key, const QString &value)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    return !s.isEmpty() && !k.isEmpty() && !hasLineBreak(s) && !hasLineBreak(k) && !hasLineBreak(value)
           && !s.contains(u']') && !k.contains(u'=') && !k.startsWith(u';') && !k.startsWith(u'[');
}

} // namespace

SettingsManager::SettingsManager(const QString &fileName)
{
    init(fileName);
}

void SettingsManager::init(const QString &fileName)
{
    m_fileName = QString(fileName).replace(u'\\', u'/');
}

QString SettingsManager::fileName() const
{
    return m_fileName;
}

QString SettingsManager::get(const QString &section, const QString &key, const QString &defaultValue) const
{
    return withFile(m_fileName, [&](const QString &path) {
        const std::optional<IniDocument> doc = load(path);
        return doc ? doc->value(section, key).value_or(defaultValue) : defaultValue;
    });
}

int SettingsManager::getInt(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int value = get(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

bool SettingsManager::put(const QString &section, const QString &key, const QString &value)
{
    if (!storable(section, key, value))
        return false;
    return editFile(m_fileName, [&](IniDocument &doc) {
        doc.setValue(section, key, value);
        return true;
    });
}

bool SettingsManager::putInt(const QString &section, const QString &key, int value)
{
    return put(section, key, QString::number(value));
}

bool SettingsManager::removeKey(const QString &section, const QString &key)
{
    return editFile(m_fileName, [&](IniDocument &doc) { return doc.removeKey(section, key); });
}

bool SettingsManager::removeSection(const QString &section)
{
    return editFile(m_fileName, [&](IniDocument &doc) { return doc.removeSection(section); });
}

QStringList SettingsManager::keys(const QString &section) const
{
    return withFile(m_fileName, [&](const QString &path) {
        const std::optional<IniDocument> doc = load(path);
        return doc ? doc->keys(section) : QStringList{};
    });
}

QStringList SettingsManager::sections() const
{
    return withFile(m_fileName, [&](const QString &path) {
        const std::optional<IniDocument> doc = load(path);
        return doc ? doc->sections() : QStringList{};
    });
}

SettingsManager &appSettings()
{
    static SettingsManager manager;
    return manager;
}

} // namespace gig::platform
