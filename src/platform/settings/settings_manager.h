#pragma once

#include "platform/settings/ini_document.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace gig::platform {

// Settings kept in one INI file (IniDocument gives how names, values and lines are read and
// kept). Nothing waits to be written back: releasing a manager loses nothing.
//
// - The file name is resolved against the current folder at each operation; "\" in it means
//   "/" (".\Gigdates.INI" is "Gigdates.INI" in the current folder).
// - Reading: the file is read and parsed once per change. Every manager of the process shares
//   what was read; a read looks at the file's size, times and identity on disk and reads it
//   again only when another program (or another instance of this one) has changed it.
// - Writing: edit() applies changes to the file's content as it is now and writes the whole
//   file at once: to a temporary file beside it, flushed to disk, then renamed over it, so a
//   crash or a kill leaves the old file or the new one, never a mixture. Writers of every
//   process on the same file take turns (a lock on the file "<file>.lock" beside it, which
//   stays there), so what an edit reads is still what it changes when it writes: two instances
//   saving at once lose nothing. Files are text in UTF-8. A file that cannot be written (its
//   lock file a folder, its name a link to a missing folder's file, a full disk) is told of
//   through the error manager, naming the file and the reason, once for each reason until a
//   write succeeds again; a caller that asks edit() for the reason says it itself.
// - Size: each file has a bound, given by its owner, above what the program ever writes there.
//   An edit whose result would pass it is refused. A larger file is not read: the first
//   operation that meets it moves it aside, under the first free name of "<file>.oversized",
//   "<file>.oversized2", ..., tells the user (through the error manager) which file went where,
//   and goes on as with a missing file. One that cannot be moved aside is told of once, reads as
//   empty and is not written over.
// - What stands under the file's name and is no plain file (a folder, a named pipe, a device) is
//   never waited on: it is opened without waiting, or not at all, and set aside in the same way
//   under "<file>.notafile", "<file>.notafile2", ... A write replaces the file by a rename, so
//   it never opens what stands there.
// - Every operation may be called from any thread.
class SettingsManager {
public:
    SettingsManager() = default;
    SettingsManager(const QString &fileName, qint64 maxBytes);

    // Sets the file and its bound; call before the manager is shared between threads.
    void init(const QString &fileName, qint64 maxBytes);
    QString fileName() const;
    qint64 maxBytes() const;

    // The file's content now; a missing or unreadable file reads as empty.
    std::shared_ptr<const IniDocument> content() const;
    // Runs `change` on the file's current content and writes the result in one write when change
    // answers true and altered something. Answers false, leaving the file as it was, when change
    // answers false or the file cannot be read, locked (after a wait of some seconds) or written;
    // *errorText then says why the file could not be ("No space left on device"), and stays
    // empty when it was change that refused. Without errorText, the user is told why (see
    // above). `change` must not write to the same file itself.
    bool edit(const std::function<bool(IniDocument &)> &change, QString *errorText = nullptr);

    QString get(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // As IniDocument::text: a value longer than the program writes there reads as missing.
    QString text(const QString &section, const QString &key, qsizetype maxLength,
                 const QString &defaultValue = {}) const;
    int getInt(const QString &section, const QString &key, int defaultValue) const;
    QStringList keys(const QString &section) const;
    QStringList sections() const;
    // Each is one edit(); false when the name or value cannot be stored (IniDocument::put) or the
    // file cannot be written. Removing what is not there answers true and writes nothing.
    bool put(const QString &section, const QString &key, const QString &value);
    bool putInt(const QString &section, const QString &key, int value);
    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);

private:
    QString m_fileName;
    qint64 m_maxBytes = 0;
};

// The process-wide settings manager (on "Gigdates.INI" once start-up has initialised it).
SettingsManager &appSettings();

// The bound of "Gigdates.INI". The program keeps there a section for each of its windows (fewer
// than a hundred: its place, its lists' column widths), for each report type's output choice and
// for the report manager's choices, each of a few lines under 256 bytes; and the Send To
// dialog's choices, whose two file names of up to 4096 characters (12 KiB in UTF-8) are the
// longest lines. That stays under 64 KiB; the bound leaves sixteen times as much.
inline constexpr qint64 AppSettingsMaxBytes = qint64(16) * 64 * 1024;

} // namespace gig::platform
