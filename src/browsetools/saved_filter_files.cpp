#include "browsetools/saved_filter_files.h"

#include "platform/core/text.h"
#include "platform/data/view.h"
#include "platform/errors/message_presenter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace gig::system {

namespace {

using platform::KeyDef;
using platform::KeyKind;
using platform::Level;
using platform::TableDef;

const QString kTitle = QStringLiteral("Saved Filters");

KeyDef caseSensitiveUnique(const char *name, std::initializer_list<const char *> components, const char *description)
{
    KeyDef key;
    key.name = QString::fromLatin1(name);
    for (const char *component : components)
        key.components << QString::fromLatin1(component);
    key.kind = KeyKind::Unique;
    key.caseSensitive = true;
    key.description = QString::fromLatin1(description);
    return key;
}

TableDef makeFiltersTable()
{
    TableDef t;
    t.label = QStringLiteral("!Filters");
    t.prefix = QStringLiteral("FF");
    t.fileName = QStringLiteral("!Filters");
    t.fields = {
        platform::stringField(QStringLiteral("FF:ID"), 20),
        platform::stringField(QStringLiteral("FF:PROCEDURENAME"), 255),
        platform::stringField(QStringLiteral("FF:NAME"), 255),
        platform::stringField(QStringLiteral("FF:FILTER"), 4096),
        platform::longField(QStringLiteral("FF:INSTANCE")),
    };
    t.keys = {
        caseSensitiveUnique("FF:KEYID", {"FF:ID"}, "Filter"),
        caseSensitiveUnique("FF:KEYSORT", {"FF:PROCEDURENAME", "FF:INSTANCE", "FF:NAME"}, "Filter Name"),
    };
    return t;
}

TableDef makeOptionsTable()
{
    TableDef t;
    t.label = QStringLiteral("!FilterOpt");
    t.prefix = QStringLiteral("FOF");
    t.fileName = QStringLiteral("!FilterOpt");
    t.fields = {
        platform::stringField(QStringLiteral("FOF:ID"), 20),
        platform::stringField(QStringLiteral("FOF:PROCEDURENAME"), 255),
        platform::longField(QStringLiteral("FOF:INSTANCE")),
    };
    t.keys = {caseSensitiveUnique("FOF:KEYSORT", {"FOF:PROCEDURENAME", "FOF:INSTANCE"}, "Default Filter")};
    return t;
}

constexpr int kKeyId = 0;
constexpr int kKeySort = 1;
constexpr int kOptionKey = 0;

// A free name beside the file for a copy kept aside.
QString asideName(const QString &path)
{
    QString aside = path + QStringLiteral(".old");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".old%1").arg(n);
    return aside;
}

} // namespace

// Keeps the driver's messages for the filter files instead of showing them, so that a file that
// cannot be made does not end the program; the text is shown once the failure is handled.
class SavedFilterFiles::Recorder : public platform::MessagePresenter {
public:
    platform::MessageAnswer show(const platform::PresentedMessage &message) override
    {
        last = message.text;
        return message.buttons == platform::MessageButtons::YesNo ? platform::MessageAnswer::No
                                                                  : platform::MessageAnswer::Ok;
    }
    QString last;
};

const TableDef &SavedFilterFiles::filtersTable()
{
    static const TableDef table = makeFiltersTable();
    return table;
}

const TableDef &SavedFilterFiles::optionsTable()
{
    static const TableDef table = makeOptionsTable();
    return table;
}

SavedFilterFiles::SavedFilterFiles()
    : m_recorder(std::make_shared<Recorder>()),
      m_filters(filtersTable(), m_errors),
      m_options(optionsTable(), m_errors)
{
    m_errors.setPresenter(m_recorder);
    m_errors.setEndProgramHandler([] {});
}

SavedFilterFiles::~SavedFilterFiles()
{
    close();
}

bool SavedFilterFiles::open()
{
    if (m_filters.isOpen() && m_options.isOpen())
        return true;
    return openOne(m_filters) && openOne(m_options);
}

bool SavedFilterFiles::openOne(platform::FileManager &file)
{
    if (file.isOpen())
        return true;
    const QString path = file.table().filePath();
    if (file.fileHasOtherLayout()) {
        const QString aside = asideName(path);
        if (!QFile::rename(path, aside)) {
            platform::appErrors().inform(kTitle, QStringLiteral("The filter file %1 is not in the layout of saved "
                                                                "filters and cannot be moved aside, so filters "
                                                                "cannot be saved or loaded.")
                                                     .arg(path));
            return false;
        }
        platform::appErrors().inform(kTitle, QStringLiteral("The filter file %1 was not in the layout of saved "
                                                            "filters. It was kept as %2 and a new one was made.")
                                                 .arg(path, aside));
    }
    m_recorder->last.clear();
    if (file.open() != Level::Ok) {
        platform::appErrors().inform(kTitle, QStringLiteral("The filter file %1 cannot be used, so filters cannot be "
                                                            "saved or loaded.\n\n%2")
                                                 .arg(path, m_recorder->last));
        return false;
    }
    return true;
}

void SavedFilterFiles::close()
{
    m_filters.close();
    m_options.close();
}

bool SavedFilterFiles::fetchDefault(const QString &owner, int instance)
{
    platform::Record &option = m_options.buffer();
    option.clear();
    option.set(u"FOF:PROCEDURENAME", owner);
    option.set(u"FOF:INSTANCE", qint64(instance));
    return m_options.fetch(kOptionKey) == Level::Ok;
}

QString SavedFilterFiles::defaultId(const QString &owner, int instance)
{
    if (!open() || !fetchDefault(owner, instance))
        return {};
    return platform::clip(m_options.buffer().value(u"FOF:ID").toString());
}

std::vector<SavedFilter> SavedFilterFiles::list(const QString &owner, int instance)
{
    std::vector<SavedFilter> filters;
    const QString marked = defaultId(owner, instance);
    if (!open())
        return filters;
    platform::View view(m_filters);
    view.setOrderKey(kKeySort);
    view.resetTo({platform::Value(owner), platform::Value(qint64(instance))});
    while (view.next() == Level::Ok) {
        const platform::Record &record = m_filters.buffer();
        if (platform::clip(record.value(u"FF:PROCEDURENAME").toString()) != owner
            || record.value(u"FF:INSTANCE").toInteger() != instance)
            break;
        SavedFilter filter;
        filter.id = platform::clip(record.value(u"FF:ID").toString());
        filter.name = platform::clip(record.value(u"FF:NAME").toString());
        filter.isDefault = !marked.isEmpty() && filter.id == marked;
        filters.push_back(filter);
    }
    return filters;
}

bool SavedFilterFiles::save(const QString &owner, int instance, const QString &name, const QString &filter,
                            bool makeDefault)
{
    if (!open())
        return false;
    platform::Record &record = m_filters.buffer();
    record.clear();
    const QString id = randomId();
    record.set(u"FF:ID", id);
    record.set(u"FF:PROCEDURENAME", owner);
    record.set(u"FF:NAME", name);
    record.set(u"FF:FILTER", filter);
    record.set(u"FF:INSTANCE", qint64(instance));
    m_recorder->last.clear();
    if (m_filters.insert() != Level::Ok) {
        showFailure();
        return false;
    }
    if (!makeDefault)
        return true;
    const bool exists = fetchDefault(owner, instance);
    m_options.buffer().set(u"FOF:ID", id);
    if ((exists ? m_options.update() : m_options.insert()) != Level::Ok) {
        showFailure();
        return false;
    }
    return true;
}

bool SavedFilterFiles::read(const QString &id, QString &name, QString &filter)
{
    if (!open())
        return false;
    m_filters.buffer().clear();
    m_filters.buffer().set(u"FF:ID", id);
    m_recorder->last.clear();
    if (m_filters.fetch(kKeyId) != Level::Ok) {
        if (m_recorder->last.isEmpty())
            m_recorder->last = QStringLiteral("The filter is no longer there.");
        showFailure();
        return false;
    }
    name = platform::clip(m_filters.buffer().value(u"FF:NAME").toString());
    filter = platform::clip(m_filters.buffer().value(u"FF:FILTER").toString());
    return true;
}

bool SavedFilterFiles::toggleDefault(const QString &owner, int instance, const QString &id)
{
    if (!open())
        return false;
    m_recorder->last.clear();
    if (fetchDefault(owner, instance)) {
        const bool wasThis = platform::clip(m_options.buffer().value(u"FOF:ID").toString()) == id;
        if (m_options.deleteRecord() != Level::Ok) {
            showFailure();
            return false;
        }
        if (wasThis)
            return true;
    }
    platform::Record &option = m_options.buffer();
    option.clear();
    option.set(u"FOF:ID", id);
    option.set(u"FOF:PROCEDURENAME", owner);
    option.set(u"FOF:INSTANCE", qint64(instance));
    if (m_options.insert() != Level::Ok) {
        showFailure();
        return false;
    }
    return true;
}

bool SavedFilterFiles::remove(const QString &id)
{
    if (!open())
        return false;
    m_filters.buffer().clear();
    m_filters.buffer().set(u"FF:ID", id);
    m_recorder->last.clear();
    if (m_filters.fetch(kKeyId) != Level::Ok || m_filters.deleteRecord() != Level::Ok) {
        if (m_recorder->last.isEmpty())
            m_recorder->last = QStringLiteral("The filter is no longer there.");
        showFailure();
        return false;
    }
    return true;
}

QString SavedFilterFiles::randomId()
{
    static const char *const kinds[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"};
    QRandomGenerator *random = QRandomGenerator::global();
    QString id;
    for (int i = 0; i < 20; ++i) {
        const char *kind = kinds[random->bounded(3)];
        id += QLatin1Char(kind[random->bounded(int(qstrlen(kind)))]);
    }
    return id;
}

void SavedFilterFiles::showFailure()
{
    platform::appErrors().inform(kTitle, m_recorder->last);
}

} // namespace gig::system
