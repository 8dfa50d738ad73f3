// The stored expression sets of the mass update, in its INI file under its ID:
//   Saved=<number of sets>          Saved_1=<name>,<date> ...
//   <name>=<number of rows>         <name>_1=<label>,<expression>,<condition> ...
// Each value is written with "%", ",", ";", line breaks and blanks at either end as "%XX", so
// that the commas alone separate the values and every text comes back exactly. A ";" read as
// it stands is a "," that an older file kept that way.
#include "browsetools/mass_update_class.h"

#include "platform/core/date.h"
#include "platform/settings/settings_manager.h"

#include <QRegularExpression>

#include <algorithm>

namespace gig::system {

namespace {

const QString kSaved = QStringLiteral("Saved");

QString encoded(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool edgeBlank = c == u' ' && (i == 0 || i == text.size() - 1);
        if (c == u'%' || c == u',' || c == u';' || c.unicode() < 0x20 || edgeBlank)
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString decoded(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        bool ok = false;
        const int code = c == u'%' && i + 2 < text.size() ? text.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok) {
            out += QChar(code);
            i += 2;
        } else {
            out += c == u';' ? QChar(u',') : c;
        }
    }
    return out;
}

QString rowKey(const QString &name, int number)
{
    return QStringLiteral("%1_%2").arg(name).arg(number);
}

// True when `key` is `name` followed by "_" and a number (case-blind, as INI keys compare).
bool isNumberedEntry(const QString &key, const QString &name)
{
    static const QRegularExpression number(QStringLiteral("^_[0-9]+$"));
    return key.size() > name.size() && key.startsWith(name, Qt::CaseInsensitive)
           && number.match(QStringView(key).mid(name.size())).hasMatch();
}

// The numbered entries of `name` past `count`, left from a longer list or set, are removed.
void dropEntriesPast(platform::IniDocument &ini, const QString &id, const QString &name, int count)
{
    ini.removeKeys(id, [&](const QString &key) {
        if (!isNumberedEntry(key, name))
            return false;
        bool ok = false;
        const qint64 number = QStringView(key).mid(name.size() + 1).toLongLong(&ok);
        return !ok || number > count;
    });
}

// Each count is bounded by the entries the section holds, whatever number the file shows. A set
// whose name is empty or longer than the program saves one is left out: it is not ours.
std::vector<MassUpdateSet> readList(const platform::IniDocument &ini, const QString &id)
{
    std::vector<MassUpdateSet> sets;
    const int count = ini.getCount(id, kSaved);
    for (int i = 1; i <= count; ++i) {
        const QStringList parts = ini.get(id, rowKey(kSaved, i)).split(u',');
        const QString name = decoded(parts.value(0));
        if (!name.isEmpty() && name.size() <= MassUpdateClass::MaxSetName)
            sets.push_back({name, parts.value(1).trimmed().toLongLong()});
    }
    return sets;
}

bool writeList(platform::IniDocument &ini, const QString &id, const std::vector<MassUpdateSet> &sets)
{
    bool written = ini.putInt(id, kSaved, int(sets.size()));
    for (int i = 0; i < int(sets.size()); ++i) {
        const MassUpdateSet &set = sets[std::size_t(i)];
        written = written && ini.put(id, rowKey(kSaved, i + 1), encoded(set.name) + u',' + QString::number(set.date));
    }
    dropEntriesPast(ini, id, kSaved, int(sets.size()));
    return written;
}

auto namedSet(std::vector<MassUpdateSet> &sets, const QString &name)
{
    return std::find_if(sets.begin(), sets.end(), [&](const MassUpdateSet &set) {
        return set.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

std::vector<MassUpdateSet> MassUpdateClass::storedSets() const
{
    return readList(*platform::SettingsManager(m_ini, MaxIniBytes).content(), m_id);
}

std::vector<MassUpdateSetRow> MassUpdateClass::readSet(const QString &name) const
{
    const std::shared_ptr<const platform::IniDocument> ini = platform::SettingsManager(m_ini, MaxIniBytes).content();
    std::vector<MassUpdateSetRow> rows;
    const int count = ini->getCount(m_id, name);
    for (int i = 1; i <= count; ++i) {
        const std::optional<QString> stored = ini->value(m_id, rowKey(name, i));
        if (!stored)
            continue;
        const QStringList parts = stored->split(u',');
        MassUpdateSetRow row{decoded(parts.value(0)), decoded(parts.value(1)), decoded(parts.value(2))};
        // A row holding more than the grid keeps is not one the program saved.
        if (row.label.size() <= MaxLabel && row.expression.size() <= MaxText && row.condition.size() <= MaxText)
            rows.push_back(std::move(row));
    }
    return rows;
}

bool MassUpdateClass::checkSetName(const QString &name, const std::vector<MassUpdateSet> &sets,
                                   QString *errorText) const
{
    QString why;
    if (name.isEmpty())
        why = QStringLiteral("Type a name for the set.");
    else if (name.size() > MaxSetName)
        why = QStringLiteral("A set's name is at most %1 characters.").arg(MaxSetName);
    else if (name.contains(u'=') || name.contains(u'\n') || name.contains(u'\r') || name.startsWith(u';')
             || name.startsWith(u'['))
        why = QStringLiteral("A set's name cannot hold \"=\" or a line break, nor begin with \";\" or \"[\".");
    else if (name.compare(kSaved, Qt::CaseInsensitive) == 0 || isNumberedEntry(name, kSaved))
        why = QStringLiteral("The name \"%1\" is kept for the list of sets.").arg(name);
    for (const MassUpdateSet &set : sets) {
        if (!why.isEmpty())
            break;
        if (set.name.compare(name, Qt::CaseInsensitive) != 0
            && (isNumberedEntry(name, set.name) || isNumberedEntry(set.name, name)))
            why = QStringLiteral("The name \"%1\" would overwrite the rows of the set \"%2\".").arg(name, set.name);
    }
    if (errorText)
        *errorText = why;
    return why.isEmpty();
}

// The list and the set's rows are read and written in one edit of the file: another instance
// saving at the same time waits, and a kill leaves the set as it was or as it is now.
bool MassUpdateClass::saveSet(const QString &typed, QString *errorText)
{
    const QString name = typed.trimmed();
    QString why;
    QString writeError;
    const bool saved = platform::SettingsManager(m_ini, MaxIniBytes).edit([&](platform::IniDocument &ini) {
        std::vector<MassUpdateSet> sets = readList(ini, m_id);
        if (!checkSetName(name, sets, &why))
            return false;
        auto found = namedSet(sets, name);
        if (found == sets.end())
            found = sets.insert(sets.end(), {name, 0});
        found->date = platform::today();
        const QString stored = found->name;
        bool written = ini.putInt(m_id, stored, int(m_rows.size()));
        for (int i = 0; i < int(m_rows.size()); ++i) {
            const MassUpdateRow &row = m_rows[std::size_t(i)];
            written = written
                      && ini.put(m_id, rowKey(stored, i + 1),
                                 QStringList{encoded(row.label), encoded(row.expression), encoded(row.condition)}
                                     .join(u','));
        }
        dropEntriesPast(ini, m_id, stored, int(m_rows.size()));
        return writeList(ini, m_id, sets) && written;
    }, &writeError);
    if (!saved && why.isEmpty())
        why = QStringLiteral("The set could not be written to %1%2.")
                  .arg(m_ini, writeError.isEmpty() ? QString() : QStringLiteral(": ") + writeError);
    if (errorText)
        *errorText = why;
    return saved;
}

bool MassUpdateClass::loadSet(const QString &name)
{
    std::vector<MassUpdateSet> sets = storedSets();
    if (namedSet(sets, name) == sets.end())
        return false;
    for (const MassUpdateSetRow &stored : readSet(name)) {
        const int row = findRow(stored.label);
        if (row < 0)
            continue;
        m_rows[std::size_t(row)].expression = stored.expression;
        m_rows[std::size_t(row)].condition = stored.condition;
        validateRow(row);
    }
    return true;
}

void MassUpdateClass::deleteSet(const QString &name)
{
    platform::SettingsManager(m_ini, MaxIniBytes).edit([&](platform::IniDocument &ini) {
        std::vector<MassUpdateSet> sets = readList(ini, m_id);
        const auto found = namedSet(sets, name);
        if (found == sets.end())
            return false;
        dropEntriesPast(ini, m_id, found->name, 0);
        ini.putInt(m_id, found->name, 0);
        sets.erase(found);
        return writeList(ini, m_id, sets);
    });
}

} // namespace gig::system
