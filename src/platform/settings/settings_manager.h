#pragma once

#include <QString>
#include <QStringList>

namespace gig::platform {

// Settings kept in one INI file, read and written through the file at each operation: nothing
// is kept in memory, so releasing a manager has nothing to write back.
//
// - The file name is resolved against the current folder at each operation; "\" in it means
//   "/" (".\Gigdates.INI" is "Gigdates.INI" in the current folder).
// - Sections and keys are compared case-blind and without surrounding blanks; values lose
//   their surrounding blanks. A missing file, section or key gives the caller's default.
// - A write changes only the line concerned and keeps the rest of the file as it was
//   (comments, blank lines, order, other sections and keys). It goes to a temporary file that
//   then replaces the old one, so a crash never leaves half a file. Files are text in UTF-8;
//   lines end as in the file's first line, "\n" in a new file.
// - Every operation holds a lock of its file for its duration, shared by all managers on the
//   same file, so threads may call them at the same time.
// - Writes answer false, and change nothing, when a name or value cannot be stored: an empty
//   section or key, a line break anywhere, "]" in a section, "=" in a key or a key starting with
//   ";" or "[" (each would read back as something else). They also answer false when the file
//   cannot be read or written.
class SettingsManager {
public:
    SettingsManager() = default;
    explicit SettingsManager(const QString &fileName);

    // Sets the file; call before the manager is shared between threads.
    void init(const QString &fileName);
    QString fileName() const;

    QString get(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // A value that is not a whole number gives the default too.
    int getInt(const QString &section, const QString &key, int defaultValue) const;
    bool put(const QString &section, const QString &key, const QString &value);
    bool putInt(const QString &section, const QString &key, int value);

    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);
    // Names as the file spells them, in file order.
    QStringList keys(const QString &section) const;
    QStringList sections() const;

private:
    QString m_fileName;
};

// The process-wide settings manager (on "Gigdates.INI" once start-up has initialised it).
SettingsManager &appSettings();

} // namespace gig::platform
