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
constexpr int kMaxName = 40;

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

// The list of sets, and no entry left behind from a longer one.
void writeList(platform::SettingsManager &settings, const QString &id, const std::vector<MassUpdateSet> &sets)
{
    const int listed = settings.getInt(id, kSaved, 0);
    settings.putInt(id, kSaved, int(sets.size()));
    for (int i = 0; i < int(sets.size()); ++i) {
        const MassUpdateSet &set = sets[std::size_t(i)];
        settings.put(id, rowKey(kSaved, i + 1), encoded(set.name) + u',' + QString::number(set.date));
    }
    for (int i = int(sets.size()) + 1; i <= listed; ++i)
        settings.removeKey(id, rowKey(kSaved, i));
}

} // namespace

std::vector<MassUpdateSet> MassUpdateClass::storedSets() const
{
    const platform::SettingsManager settings(m_ini);
    std::vector<MassUpdateSet> sets;
    const int count = settings.getInt(m_id, kSaved, 0);
    for (int i = 1; i <= count; ++i) {
        const QStringList parts = settings.get(m_id, rowKey(kSaved, i)).split(u',');
        const QString name = decoded(parts.value(0));
        if (!name.isEmpty())
            sets.push_back({name, parts.value(1).trimmed().toLongLong()});
    }
    return sets;
}

std::vector<MassUpdateSetRow> MassUpdateClass::readSet(const QString &name) const
{
    const platform::SettingsManager settings(m_ini);
    std::vector<MassUpdateSetRow> rows;
    const int count = settings.getInt(m_id, name, 0);
    for (int i = 1; i <= count; ++i) {
        const QStringList parts = settings.get(m_id, rowKey(name, i)).split(u',');
        rows.push_back({decoded(parts.value(0)), decoded(parts.value(1)), decoded(parts.value(2))});
    }
    return rows;
}

bool MassUpdateClass::checkSetName(const QString &name, const std::vector<MassUpdateSet> &sets,
                                   QString *errorText) const
{
    QString why;
    if (name.isEmpty())
        why = QStringLiteral("Type a name for the set.");
    else if (name.size() > kMaxName)
        why = QStringLiteral("A set's name is at most %1 characters.").arg(kMaxName);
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

bool MassUpdateClass::saveSet(const QString &typed, QString *errorText)
{
    const QString name = typed.trimmed();
    std::vector<MassUpdateSet> sets = storedSets();
    if (!checkSetName(name, sets, errorText))
        return false;
    auto found = std::find_if(sets.begin(), sets.end(), [&](const MassUpdateSet &set) {
        return set.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == sets.end())
        found = sets.insert(sets.end(), {name, 0});
    found->date = platform::today();
    const QString stored = found->name;

    platform::SettingsManager settings(m_ini);
    const int before = settings.getInt(m_id, stored, 0);
    bool written = settings.putInt(m_id, stored, int(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const MassUpdateRow &row = m_rows[std::size_t(i)];
        written = written
                  && settings.put(m_id, rowKey(stored, i + 1),
                                  QStringList{encoded(row.label), encoded(row.expression), encoded(row.condition)}
                                      .join(u','));
    }
    for (int i = int(m_rows.size()) + 1; i <= before; ++i)
        settings.removeKey(m_id, rowKey(stored, i));
    if (!written) {
        if (errorText)
            *errorText = QStringLiteral("The set could not be written to %1.").arg(m_ini);
        return false;
    }
    writeList(settings, m_id, sets);
    return true;
}

bool MassUpdateClass::loadSet(const QString &name)
{
    const std::vector<MassUpdateSet> sets = storedSets();
    if (std::none_of(sets.begin(), sets.end(),
                     [&](const MassUpdateSet &set) { return set.name.compare(name, Qt::CaseInsensitive) == 0; }))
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
    std::vector<MassUpdateSet> sets = storedSets();
    const auto found = std::find_if(sets.begin(), sets.end(), [&](const MassUpdateSet &set) {
        return set.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == sets.end())
        return;
    platform::SettingsManager settings(m_ini);
    const int rows = settings.getInt(m_id, found->name, 0);
    for (int i = 1; i <= rows; ++i)
        settings.removeKey(m_id, rowKey(found->name, i));
    settings.putInt(m_id, found->name, 0);
    sets.erase(found);
    writeList(settings, m_id, sets);
}

} // namespace gig::system
