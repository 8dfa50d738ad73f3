#pragma once

#include "platform/report/report_structure.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace gig::platform {

// Report files: one JSON document per report in the report folder (the format is written down
// in docs/report-files.md beside this code). Reading is defensive: whatever a file holds,
// loading either gives a whole report or says why not, and never changes the file.
namespace ReportFile {

inline constexpr int FormatVersion = 1;
inline const QString FormatName = QStringLiteral("Gigdates report");
inline const QString Extension = QStringLiteral(".json");
// The longest report title and file name that saving accepts; longer ones are refused rather
// than cut.
inline constexpr int MaxNameLength = 64;
inline constexpr int MaxFileNameBytes = 255;
// What a report file may ask for. A file larger, a text longer, more groups or controls, or a
// picture wider than these is damage, refused with the reason when the file is read (and never
// saved): a report asks nothing of the sort, and a file that did could take the program's
// memory or time. A larger file is not read at all.
inline constexpr qint64 MaxFileBytes = 1024 * 1024;
inline constexpr int MaxTextLength = 1024; // a title, type, filter, order, name, font or break
inline constexpr int MaxControlTextLength = 4096; // a control's text, expression or picture file
inline constexpr int MaxPictureWidth = 255;
inline constexpr int MaxGroups = 16;
inline constexpr int MaxControls = 1000; // in all the bands
// A listing reads no more of each file than this: the members written first (format, version,
// type and name) are there.
inline constexpr qint64 HeaderBytes = 8192;

// The header members (format, version, type, name) come first, so that a listing finds them
// at the head of the file.
QByteArray toJson(const ReportStructure &report);
// False, with *errorText, for text that is not a report of a version this program reads.
bool fromJson(const QByteArray &json, ReportStructure *report, QString *errorText);

// Reads only a regular file: a named pipe or a device is refused without waiting on it.
bool load(const QString &path, ReportStructure *report, QString *errorText);
// Writes under a temporary name and renames it over `path` once complete. Refused, with
// *errorText and nothing written: a title or file name too long, a file name without the
// report extension, a report that reading would refuse (see the limits above), and an existing
// file at `path` that is not a readable report (a damaged or newer file is never overwritten).
bool save(const QString &path, const ReportStructure &report, QString *errorText);

// Whether saving `report` to `path` would be refused, and why (the checks of save() that need
// no writing); an empty text when it may be saved.
QString checkSave(const QString &path, const ReportStructure &report);

} // namespace ReportFile

// One report file of a folder as a list of reports shows it.
struct ReportFileEntry {
    QString fileName; // relative to the folder
    QString type;     // empty when unreadable
    QString name;     // the report's title; the file name when unreadable
    bool readable = false;
    QString errorText; // why it is unreadable
    bool readOnly = false; // the file may not be written
    QDateTime modified;
    qint64 size = 0;
};

// The report files of `folder` (the files with the report extension), by file name; a file
// that cannot be read as a report is listed with readable false. A missing folder lists none.
// Each file is known by its header members, read from its first HeaderBytes; only a file
// written before they came first (and within MaxFileBytes) is read whole.
std::vector<ReportFileEntry> listReportFiles(const QString &folder);

} // namespace gig::platform
