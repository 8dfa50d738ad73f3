#pragma once

#include <QString>

namespace gig::platform {
struct ReportStructure;
}

namespace gig::system {

struct ReportType;

// The sample report of a type: a title, a column per main field of its table in a useful
// order, page numbers and a count of the records listed.
platform::ReportStructure sampleReport(const ReportType &type);
// The file the sample of a type is saved as.
QString sampleFileName(const ReportType &type);

// A report folder that does not exist yet is made and given one sample per report type, so that
// a new data folder has a report of each kind to run at once. A folder that exists is left as
// it is, even when empty: its reports are the user's.
void ensureSampleReports(const QString &folder);

} // namespace gig::system
