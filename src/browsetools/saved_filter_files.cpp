/*
 * Keeps saved filters in two tables: one row per filter, keyed by a random 20-character id and
 * sorted by owner, instance and name; and one default-marker row per owner and instance, holding a
 * filter id. Every public call opens both files lazily through open(). Driver messages go to a
 * Recorder instead of the screen. Each failure path clears Recorder::last before the driver call,
 * then shows what was recorded through showFailure. Reads and writes go through each file's record
 * buffer, so a fetch replaces whatever the buffer held.
 */
#include "browsetools/saved_filter_files.h"

#include "platform/core/set_aside.h"
#include "platform/core/text.h"
#include "platform/data/view.h"
#include "platform/errors/message_presenter.h"

#include <QRandomGenerator>

namespace gig::system {

namespace {

using platform::KeyDef;
using platform::KeyKind;
using platform::Level;
using platform::TableDef;

// The title of every message this file shows.
const QString kTitle = QStringLiteral("Saved Filters");

// A unique, case-sensitive key over the components in the given order; case-sensitive because ids
// mix upper and lower case letters.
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
    // Unique over owner and instance, so each can have at most one default marker.
    t.keys = {caseSensitiveUnique("FOF:KEYSORT", {"FOF:PROCEDURENAME", "FOF:INSTANCE"}, "Default Filter")};
    return t;
}

} // namespace

// Keeps the driver's messages for the filter files instead of showing them, so that a file that
// cannot be made does not end the program; the text is shown once the failure is handled.
class SavedFilterFiles::Recorder : public platform::MessagePresenter {
public:
    // Records the text without showing anything, and takes No for a yes/no question and Ok for any
    // other.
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
    // Built once, on first use, and shared by every instance.
    static const TableDef table = makeFiltersTable();
    return table;
}

const TableDef &SavedFilterFiles::optionsTable()
{
    static const TableDef table = makeOptionsTable();
    return table;
}

// Field and key handles are looked up by name once, from the shared table definitions.
SavedFilterFiles::SavedFilterFiles()
    : m_filter{.id = filtersTable().field(u"FF:ID"),
               .owner = filtersTable().field(u"FF:PROCEDURENAME"),
               .name = filtersTable().field(u"FF:NAME"),
               .filter = filtersTable().field(u"FF:FILTER"),
               .instance = filtersTable().field(u"FF:INSTANCE"),
               .byId = filtersTable().key(u"FF:KEYID"),
               .byOwner = filtersTable().key(u"FF:KEYSORT")},
      m_option{.id = optionsTable().field(u"FOF:ID"),
               .owner = optionsTable().field(u"FOF:PROCEDURENAME"),
               .instance = optionsTable().field(u"FOF:INSTANCE"),
               .byOwner = optionsTable().key(u"FOF:KEYSORT")},
      m_recorder(std::make_shared<Recorder>()),
      m_filters(filtersTable(), m_errors),
      m_options(optionsTable(), m_errors)
{
    m_errors.setPresenter(m_recorder);
    // The end-program handler does nothing, so a driver error on these files does not end the
    // program.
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
    // The filters file is opened first; if that fails, the options file is not tried.
    return openOne(m_filters) && openOne(m_options);
}

bool SavedFilterFiles::openOne(platform::FileManager &file)
{
    if (file.isOpen())
        return true;
    const QString path = file.table().filePath();
    // A file in another layout is set aside with ".old"; if it cannot be moved, neither saving nor
    // loading is possible.
    if (file.fileHasOtherLayout()) {
        const QString aside = platform::setAside(path, QStringLiteral(".old"));
        if (aside.isEmpty()) {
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
    // Cleared so the message carries only this open's driver text.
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
    // Clearing first keeps values from an earlier record out of the key search.
    option.clear();
    option.set(m_option.owner, owner);
    option.set(m_option.instance, qint64(instance));
    // True only when a marker row exists; the buffer then holds that row.
    return m_options.fetch(m_option.byOwner) == Level::Ok;
}

QString SavedFilterFiles::defaultId(const QString &owner, int instance)
{
    if (!open() || !fetchDefault(owner, instance))
        return {};
    return platform::clip(m_options.buffer().value(m_option.id).toString());
}

std::vector<SavedFilter> SavedFilterFiles::list(const QString &owner, int instance)
{
    std::vector<SavedFilter> filters;
    // defaultId also opens the files, so the marker is read before the list.
    const QString marked = defaultId(owner, instance);
    if (!open())
        return filters;
    platform::View view(m_filters);
    view.setOrderKey(m_filter.byOwner);
    // Positions at the first row for this owner and instance. Because the key sorts by owner,
    // instance and name, rows come out by name, and the loop stops at the first row of another
    // owner or instance.
    view.resetTo({platform::Value(owner), platform::Value(qint64(instance))});
    while (view.next() == Level::Ok) {
        const platform::Record &record = m_filters.buffer();
        if (platform::clip(record.value(m_filter.owner).toString()) != owner
            || record.value(m_filter.instance).toInteger() != instance)
            break;
        SavedFilter filter;
        filter.id = platform::clip(record.value(m_filter.id).toString());
        filter.name = platform::clip(record.value(m_filter.name).toString());
        // An empty marker marks no filter.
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
    // Each save gets a fresh id; an id already in use would fail the unique insert.
    const QString id = randomId();
    record.set(m_filter.id, id);
    record.set(m_filter.owner, owner);
    record.set(m_filter.name, name);
    record.set(m_filter.filter, filter);
    record.set(m_filter.instance, qint64(instance));
    m_recorder->last.clear();
    if (m_filters.insert() != Level::Ok) {
        showFailure();
        return false;
    }
    if (!makeDefault)
        return true;
    // With a marker found, update rewrites it with the new id; otherwise insert adds one.
    const bool exists = fetchDefault(owner, instance);
    m_options.buffer().set(m_option.id, id);
    // If this fails, the filter itself stays saved, yet false is returned.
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
    m_filters.buffer().set(m_filter.id, id);
    m_recorder->last.clear();
    if (m_filters.fetch(m_filter.byId) != Level::Ok) {
        // A missing record may bring no driver message, so a text of its own is supplied.
        if (m_recorder->last.isEmpty())
            m_recorder->last = QStringLiteral("The filter is no longer there.");
        showFailure();
        return false;
    }
    name = platform::clip(m_filters.buffer().value(m_filter.name).toString());
    filter = platform::clip(m_filters.buffer().value(m_filter.filter).toString());
    return true;
}

bool SavedFilterFiles::toggleDefault(const QString &owner, int instance, const QString &id)
{
    if (!open())
        return false;
    m_recorder->last.clear();
    // A marker holding this id is deleted, and that is the whole toggle. A marker for another id
    // is deleted and replaced: with A as default, toggling B deletes A's marker and inserts B's.
    if (fetchDefault(owner, instance)) {
        const bool wasThis = platform::clip(m_options.buffer().value(m_option.id).toString()) == id;
        if (m_options.deleteRecord() != Level::Ok) {
            showFailure();
            return false;
        }
        if (wasThis)
            return true;
    }
    platform::Record &option = m_options.buffer();
    option.clear();
    option.set(m_option.id, id);
    option.set(m_option.owner, owner);
    option.set(m_option.instance, qint64(instance));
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
    m_filters.buffer().set(m_filter.id, id);
    m_recorder->last.clear();
    // The delete runs only after the fetch has positioned on the record.
    if (m_filters.fetch(m_filter.byId) != Level::Ok || m_filters.deleteRecord() != Level::Ok) {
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
        // Each character picks one of the three classes first, then a character in it: a digit
        // comes up with chance 1/30, and each letter with chance 1/78.
        const char *kind = kinds[random->bounded(3)];
        id += QLatin1Char(kind[random->bounded(int(qstrlen(kind)))]);
    }
    return id;
}

void SavedFilterFiles::showFailure()
{
    // Shows whatever the Recorder kept, which may be empty when the driver said nothing.
    platform::appErrors().inform(kTitle, m_recorder->last);
}

} // namespace gig::system
