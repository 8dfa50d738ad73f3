#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace gig::platform {

// The lines of one INI file, edited in place so that everything an edit does not touch
// (comments, blank lines, order, unknown entries, lines we cannot parse) comes back byte for byte.
//
// - Section and key names are compared case-blind and without surrounding blanks; values are
//   read without surrounding blanks. When a section or a key in it repeats, the first counts.
//   A missing section or key gives the caller's default.
// - Line endings: "\n" and "\r\n" are read; the text is written back with the ending of its
//   first line, a new one with "\n".
// - put() answers false, and changes nothing, when a name or value cannot be stored: an empty
//   section or key, a line break anywhere, "]" in a section, "=" in a key or a key starting
//   with ";" or "[" (each would read back as something else).
//
// Looking a value up does not scan the lines: names are indexed as they are parsed and edited.
class IniDocument {
public:
    static IniDocument parse(const QByteArray &bytes);
    QByteArray serialize() const;
    // True once an edit has changed the text.
    bool modified() const { return m_modified; }

    std::optional<QString> value(const QString &section, const QString &key) const;
    QString get(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // A text the program keeps there, which it never writes longer than `maxLength` characters:
    // a longer value is someone else's and reads as missing, so that it never reaches a window.
    std::optional<QString> text(const QString &section, const QString &key, qsizetype maxLength) const;
    QString text(const QString &section, const QString &key, qsizetype maxLength, const QString &defaultValue) const;
    // A value that is not a whole number gives the default too.
    int getInt(const QString &section, const QString &key, int defaultValue) const;
    // A count of entries kept in the section, such as a list's length: never below 0 nor above
    // the number of keys the section holds, whatever number the file shows.
    int getCount(const QString &section, const QString &key) const;
    // Names as written in the file, in file order.
    QStringList keys(const QString &section) const;
    QStringList sections() const;

    bool put(const QString &section, const QString &key, const QString &value);
    bool putInt(const QString &section, const QString &key, int value);
    // Each answers whether anything was removed. removeKeys removes, in one go, every key of
    // the section for which `which` (given the key as the file spells it) answers true.
    bool removeKey(const QString &section, const QString &key);
    bool removeKeys(const QString &section, const std::function<bool(const QString &)> &which);
    bool removeSection(const QString &section);

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        QByteArray raw; // without its line ending
        Kind kind = Kind::Other;
        QString name; // section or key name, trimmed
    };
    static Line makeLine(const QByteArray &raw);
    static QString folded(const QString &name);
    static QString entryIndexKey(const QString &section, const QString &key);
    // Index of the section's header line, or -1.
    qsizetype findSection(const QString &section) const;
    // One past the last line of the section starting at header.
    qsizetype sectionEnd(qsizetype header) const;
    // Index of the key's line in the section's first occurrence, or -1.
    qsizetype findEntry(const QString &section, const QString &key) const;
    void replaceLines(qsizetype from, qsizetype to, std::vector<Line> lines);
    void reindex();

    std::vector<Line> m_lines;
    QByteArray m_lineEnd = "\n";
    bool m_modified = false;
    // Folded section name -> its first header line; folded section and key -> the entry's line.
    QHash<QString, qsizetype> m_sectionAt;
    QHash<QString, qsizetype> m_entryAt;
};

} // namespace gig::platform
