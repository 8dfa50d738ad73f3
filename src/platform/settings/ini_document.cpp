#include "platform/settings/ini_document.h"

namespace gig::platform::detail {

IniDocument IniDocument::parse(const QByteArray &bytes)
{
    IniDocument doc;
    QList<QByteArray> pieces = bytes.split('\n');
    if (bytes.endsWith('\n'))
        pieces.removeLast();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QByteArray raw = pieces[i];
        if (raw.endsWith('\r')) {
            raw.chop(1);
            if (i == 0 && (pieces.size() > 1 || bytes.endsWith('\n')))
                doc.m_lineEnd = "\r\n";
        }
        doc.m_lines.push_back(makeLine(raw));
    }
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
    const QString text = QString::fromUtf8(raw).trimmed();
    if (text.startsWith(u';'))
        return line;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = text.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype eq = text.indexOf(u'=');
    if (eq > 0) {
        line.kind = Kind::Entry;
        line.name = text.left(eq).trimmed();
    }
    return line;
}

bool IniDocument::sameName(const QString &a, const QString &b)
{
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

qsizetype IniDocument::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, section))
            return i;
    }
    return -1;
}

qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < qsizetype(m_lines.size()) && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

qsizetype IniDocument::findEntry(qsizetype header, const QString &key) const
{
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Entry && sameName(m_lines[i].name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype entry = findEntry(header, key);
    if (entry < 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(m_lines[entry].raw);
    return text.mid(text.indexOf(u'=') + 1).trimmed();
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    const QByteArray valueBytes = value.trimmed().toUtf8();
    qsizetype header = findSection(section);
    if (header < 0) {
        m_lines.push_back(makeLine('[' + section.trimmed().toUtf8() + ']'));
        m_lines.push_back(makeLine(key.trimmed().toUtf8() + '=' + valueBytes));
        return;
    }
    const qsizetype entry = findEntry(header, key);
    if (entry >= 0) {
        // Keep the key as the file spells it.
        m_lines[entry] = makeLine(m_lines[entry].name.toUtf8() + '=' + valueBytes);
        return;
    }
    // New keys go after the section's last entry, so that comments and blank lines that
    // precede the next section stay with it.
    qsizetype at = header + 1;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Entry)
            at = i + 1;
    }
    m_lines.insert(m_lines.begin() + at, makeLine(key.trimmed().toUtf8() + '=' + valueBytes));
}

bool IniDocument::removeKey(const QString &section, const QString &key)
{
    bool removed = false;
    for (qsizetype header = findSection(section); header >= 0;) {
        const qsizetype entry = findEntry(header, key);
        if (entry < 0)
            break;
        m_lines.erase(m_lines.begin() + entry);
        removed = true;
    }
    return removed;
}

bool IniDocument::removeSection(const QString &section)
{
    bool removed = false;
    for (qsizetype header = findSection(section); header >= 0; header = findSection(section)) {
        m_lines.erase(m_lines.begin() + header, m_lines.begin() + sectionEnd(header));
        removed = true;
    }
    return removed;
}

QStringList IniDocument::keys(const QString &section) const
{
    QStringList names;
    const qsizetype header = findSection(section);
    if (header < 0)
        return names;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Entry && !names.contains(m_lines[i].name, Qt::CaseInsensitive))
            names.append(m_lines[i].name);
    }
    return names;
}

QStringList IniDocument::sections() const
{
    QStringList names;
    for (const Line &line : m_lines) {
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

} // namespace gig::platform::detail
