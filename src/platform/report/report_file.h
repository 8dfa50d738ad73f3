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
// A larger file is not a report of ours; it is not read at all.
inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

QByteArray toJson(const ReportStructure &report);
// False, with *errorText, for text that is not a report of a version this program reads.
bool fromJson(const QByteArray &json, ReportStructure *report, QString *errorText);

bool load(const QString &path, ReportStructure *report, QString *errorText);
// Writes under a temporary name and renames it over `path` once complete. Refused, with
// *errorText and nothing written: a title or file name too long, a file name without the
// report extension, and an existing file at `path` that is not a readable report (a damaged
// or newer file is never overwritten).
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
std::vector<ReportFileEntry> listReportFiles(const QString &folder);

} // namespace gig::platform
