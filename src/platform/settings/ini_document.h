#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace gig::platform::detail {

// The lines of one INI file, edited in place so that everything a write does not touch
// (comments, blank lines, order, unknown entries, lines we cannot parse) comes back byte for byte.
// Section and key names are compared case-blind and without surrounding blanks; values are read
// without surrounding blanks. When a name repeats, the first occurrence counts.
// Line endings: "\n" and "\r\n" are read; a file is written back with the ending of its first
// line, a new file with "\n".
class IniDocument {
public:
    static IniDocument parse(const QByteArray &bytes);
    QByteArray serialize() const;

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // Both answer whether anything was removed.
    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);
    // Names as written in the file, in file order.
    QStringList keys(const QString &section) const;
    QStringList sections() const;

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        QByteArray raw; // without its line ending
        Kind kind = Kind::Other;
        QString name; // section or key name, trimmed
    };
    static Line makeLine(const QByteArray &raw);
    static bool sameName(const QString &a, const QString &b);
    // Index of the section's header line, or -1.
    qsizetype findSection(const QString &section) const;
    // One past the last line of the section starting at header.
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findEntry(qsizetype header, const QString &key) const;

    std::vector<Line> m_lines;
    QByteArray m_lineEnd = "\n";
};

} // namespace gig::platform::detail
