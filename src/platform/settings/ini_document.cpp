/*
 * Holds an INI file as its lines, each kept as raw bytes beside a kind (section header, entry or
 * other) and a trimmed name. serialize writes back comments, spacing and unknown lines as they
 * were, with one line end after every line. Section and key names are compared trimmed and
 * case-folded through two indexes: the first header line of each section, and the first line of
 * each key inside that section's first occurrence. Every edit that adds or removes lines goes
 * through replaceLines, which marks the document modified and rebuilds both indexes; put's
 * in-place rewrite of an existing entry moves no line and keeps them.
 */
#include "platform/settings/ini_document.h"

#include <QSet>

#include <algorithm>

namespace gig::platform {

namespace {

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Refuses what would parse back as something else: a line break would split the line, a ']' would
// end the section name early, an '=' in the key would move the split, and a key starting with ';'
// or '[' would read as a comment or a header; names blank after trimming are refused too.
bool storable(const QString &section, const QString &key, const QString &value)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    return !s.isEmpty() && !k.isEmpty() && !hasLineBreak(s) && !hasLineBreak(k) && !hasLineBreak(value)
           && !s.contains(u']') && !k.contains(u'=') && !k.startsWith(u';') && !k.startsWith(u'[');
}

} // namespace

IniDocument IniDocument::parse(const QByteArray &bytes)
{
    IniDocument doc;
    // Splitting on '\n' leaves an empty last piece when the bytes end in a newline; dropping it
    // keeps serialize from adding a blank line.
    QList<QByteArray> pieces = bytes.split('\n');
    if (bytes.endsWith('\n'))
        pieces.removeLast();
    doc.m_lines.reserve(std::size_t(pieces.size()));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QByteArray raw = pieces[i];
        if (raw.endsWith('\r')) {
            raw.chop(1);
            // A CR is chopped from every line, but CRLF is chosen as the line end only from the
            // first line, and only when that line was really ended by '\n'; a lone "x\r" keeps the
            // document's default line end.
            if (i == 0 && (pieces.size() > 1 || bytes.endsWith('\n')))
                doc.m_lineEnd = "\r\n";
        }
        doc.m_lines.push_back(makeLine(raw));
    }
    doc.reindex();
    return doc;
}

QByteArray IniDocument::serialize() const
{
    QByteArray out;
    for (const Line &line : m_lines) {
        out += line.raw;
        out += m_lineEnd;
    }
    return out;
}

IniDocument::Line IniDocument::makeLine(const QByteArray &raw)
{
    Line line{raw, Kind::Other, {}};
    // The line is judged after trimming, so indented headers and entries count, while the raw
    // bytes stay untrimmed.
    const QString text = QString::fromUtf8(raw).trimmed();
    if (text.startsWith(u';'))
        return line;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        // A '[' with no ']' is an Other line and text after the ']' is ignored; "[]" has its ']'
        // at 1, so it is a section with an empty name.
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = text.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype eq = text.indexOf(u'=');
    // Requiring eq > 0 needs a name before '=', so a line like "=x" is Other; the name keeps its
    // spelling and only the indexes fold it.
    if (eq > 0) {
        line.kind = Kind::Entry;
        line.name = text.left(eq).trimmed();
    }
    return line;
}

QString IniDocument::folded(const QString &name)
{
    // Trimming before case-folding makes " Paper" and "paper" one name.
    return name.trimmed().toCaseFolded();
}

QString IniDocument::entryIndexKey(const QString &section, const QString &key)
{
    // Neither name can hold a line break.
    return folded(section) + u'\n' + folded(key);
}

void IniDocument::reindex()
{
    m_sectionAt.clear();
    m_entryAt.clear();
    QString section;
    bool first = false; // the lines belong to the first occurrence of their section
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const Line &line = m_lines[std::size_t(i)];
        if (line.kind == Kind::Section) {
            section = folded(line.name);
            // Entries under a repeated header, and entries before any header (first starts false),
            // are never indexed, so findEntry, value and put see only each section's first
            // occurrence.
            first = !m_sectionAt.contains(section);
            if (first)
                m_sectionAt.insert(section, i);
        } else if (line.kind == Kind::Entry && first) {
            const QString key = section + u'\n' + folded(line.name);
            // Only the first line of a repeated key is indexed, so that is the one read and
            // rewritten.
            if (!m_entryAt.contains(key))
                m_entryAt.insert(key, i);
        }
    }
}

qsizetype IniDocument::findSection(const QString &section) const
{
    return m_sectionAt.value(folded(section), -1);
}

qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    // A section runs to the next header or the end; comments and blank lines before the next
    // header count as part of it.
    qsizetype i = header + 1;
    while (i < qsizetype(m_lines.size()) && m_lines[std::size_t(i)].kind != Kind::Section)
        ++i;
    return i;
}

qsizetype IniDocument::findEntry(const QString &section, const QString &key) const
{
    return m_entryAt.value(entryIndexKey(section, key), -1);
}

void IniDocument::replaceLines(qsizetype from, qsizetype to, std::vector<Line> lines)
{
    m_lines.erase(m_lines.begin() + from, m_lines.begin() + to);
    m_lines.insert(m_lines.begin() + from, std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
    m_modified = true;
    // Every stored index shifts when lines move, hence the full rebuild after each splice.
    reindex();
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    const qsizetype entry = findEntry(section, key);
    if (entry < 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(m_lines[std::size_t(entry)].raw);
    // The value is everything after the first '=', trimmed, so a value holding '=' reads whole.
    return text.mid(text.indexOf(u'=') + 1).trimmed();
}

QString IniDocument::get(const QString &section, const QString &key, const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

std::optional<QString> IniDocument::text(const QString &section, const QString &key, qsizetype maxLength) const
{
    std::optional<QString> found = value(section, key);
    // A value longer than maxLength reads as missing, so the defaulted overload gives defaultValue
    // for it.
    if (found && found->size() > maxLength)
        return std::nullopt;
    return found;
}

QString IniDocument::text(const QString &section, const QString &key, qsizetype maxLength,
                          const QString &defaultValue) const
{
    return text(section, key, maxLength).value_or(defaultValue);
}

int IniDocument::getInt(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // An empty, non-numeric or out-of-range value fails toInt and yields defaultValue.
    const int number = get(section, key).toInt(&ok);
    return ok ? number : defaultValue;
}

int IniDocument::getCount(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return 0;
    const qsizetype end = sectionEnd(header);
    const auto entries = std::count_if(m_lines.begin() + header + 1, m_lines.begin() + end,
                                       [](const Line &line) { return line.kind == Kind::Entry; });
    // The stored count is clamped to the number of entry lines in the section, its own line and
    // duplicates included: count=9 beside three other entries gives 4, and a negative or
    // unreadable count gives 0.
    return int(std::clamp<qint64>(getInt(section, key, 0), 0, entries));
}

QStringList IniDocument::keys(const QString &section) const
{
    QStringList names;
    const qsizetype header = findSection(section);
    if (header < 0)
        return names;
    QSet<QString> seen;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line &line = m_lines[std::size_t(i)];
        // Each key once, in file order and spelt as first written, from the section's first
        // occurrence only.
        if (line.kind == Kind::Entry && !seen.contains(folded(line.name))) {
            seen.insert(folded(line.name));
            names.append(line.name);
        }
    }
    return names;
}

QStringList IniDocument::sections() const
{
    QStringList names;
    QSet<QString> seen;
    for (const Line &line : m_lines) {
        // Repeated headers are listed once, by their first spelling.
        if (line.kind == Kind::Section && !seen.contains(folded(line.name))) {
            seen.insert(folded(line.name));
            names.append(line.name);
        }
    }
    return names;
}

bool IniDocument::put(const QString &section, const QString &key, const QString &value)
{
    if (!storable(section, key, value))
        return false;
    // Values are trimmed because value() trims on reading anyway.
    const QByteArray valueBytes = value.trimmed().toUtf8();
    const qsizetype header = findSection(section);
    if (header < 0) {
        // A missing section is appended at the end of the file together with its first entry.
        replaceLines(qsizetype(m_lines.size()), qsizetype(m_lines.size()),
                     {makeLine('[' + section.trimmed().toUtf8() + ']'),
                      makeLine(key.trimmed().toUtf8() + '=' + valueBytes)});
        return true;
    }
    const qsizetype entry = findEntry(section, key);
    if (entry >= 0) {
        // Keep the key as the file spells it; the line stays where it is, so the index holds.
        Line &line = m_lines[std::size_t(entry)];
        const QByteArray raw = line.name.toUtf8() + '=' + valueBytes;
        // An entry read as "Copies = 2" and put again with 2 becomes "Copies=2": the raw text
        // differs, so the document is marked modified though the value is the same.
        if (line.raw != raw) {
            line.raw = raw;
            m_modified = true;
        }
        return true;
    }
    // New keys go after the section's last entry, so that comments and blank lines that
    // precede the next section stay with it.
    qsizetype at = header + 1;
    const qsizetype end = sectionEnd(header);
    // With no entries yet, `at` stays just after the header.
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[std::size_t(i)].kind == Kind::Entry)
            at = i + 1;
    }
    replaceLines(at, at, {makeLine(key.trimmed().toUtf8() + '=' + valueBytes)});
    return true;
}

bool IniDocument::putInt(const QString &section, const QString &key, int value)
{
    return put(section, key, QString::number(value));
}

bool IniDocument::removeKey(const QString &section, const QString &key)
{
    const QString wanted = folded(key);
    // False when the key is not indexed; otherwise every line of that key in the section's first
    // occurrence goes, duplicates included.
    return findEntry(section, key) >= 0
           && removeKeys(section, [&](const QString &name) { return folded(name) == wanted; });
}

bool IniDocument::removeKeys(const QString &section, const std::function<bool(const QString &)> &which)
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return false;
    const qsizetype end = sectionEnd(header);
    std::vector<Line> kept;
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line &line = m_lines[std::size_t(i)];
        if (line.kind != Kind::Entry || !which(line.name))
            kept.push_back(line);
    }
    // Nothing matched, so the lines stay untouched and the document is not marked modified.
    if (qsizetype(kept.size()) == end - header - 1)
        return false;
    replaceLines(header + 1, end, std::move(kept));
    return true;
}

bool IniDocument::removeSection(const QString &section)
{
    bool removed = false;
    // Each pass removes the first occurrence, header through to the next header; the reindex then
    // makes the next repeat of the section the first, so the loop ends only when none is left.
    for (qsizetype header = findSection(section); header >= 0; header = findSection(section)) {
        replaceLines(header, sectionEnd(header), {});
        removed = true;
    }
    return removed;
}

} // namespace gig::platform
