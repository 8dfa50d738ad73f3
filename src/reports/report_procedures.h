#pragma once

#include <QString>

namespace gig::system {

struct ReportType;

// The report procedures, one per report type, each over its table. The report manager starts
// them on a thread of their own after filling the report builder's shared settings: with the
// edit action 0 a procedure runs the report file (output choice, preview, printer or file), with
// any other it opens the file, or a new report when no file is named, in the designer. Each
// leaves its response in LastResponse.
void GigdateRpts();
void SongListRpt();
void ChangedRpt();
void AlbumRPT();
void CopyrightRPT();
void CustomRpt();
void SalesRpt();

// The one procedure the seven are, told the type it runs as.
void runReportProcedure(const ReportType &type);

// The report file the procedure opens: the folder, one backslash, the file; the file alone when
// either is blank.
QString reportFileName(const QString &searchPath, const QString &fileName);

} // namespace gig::system
