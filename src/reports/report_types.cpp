/*
 * Holds the fixed table of report types and answers two questions about it: the whole list, in the
 * table's own order, and the row with a given name. Both functions read the same static array, so
 * the pointers and the span they return stay valid for the whole run.
 */
#include "reports/report_types.h"

#include "reports/report_procedures.h"

#include "platform/core/text.h"

namespace gig::system {

namespace {

// The row order here is the order reportTypes() hands out. Names must differ, since
// findReportType() returns the first row whose name matches.
const ReportType kTypes[] = {
    {"GigdateRpts", Table::Gigdates, "P7$PLUGINCHOICEWINDOW", "Gigdates Reports", "Tallow Creek Giigdates",
     "Input Date", "InputDate()", "InputUser()", &GigdateRpts},
    {"SongListRpt", Table::Songlist, "P191$PLUGINCHOICEWINDOW", "Song List Reports", "Available Songs",
     "Input Report Date", "InputDate()", "InputUser()", &SongListRpt},
    {"ChangedRpt", Table::FixedSon, "P162$PLUGINCHOICEWINDOW", "Changed Fixed Songs", "Songs Which Have Been Fixed",
     "Report Date", "InputDate('Input Date')", "InputUser('User Input')", &ChangedRpt},
    {"AlbumRPT", Table::Albums, "P133$PLUGINCHOICEWINDOW", "Album Reports", "Recorded CDs", "Date Input",
     "InputDate('Date Input')", "InputUser()", &AlbumRPT},
    {"CopyrightRPT", Table::Copyrights, "P104$PLUGINCHOICEWINDOW", "Copyright Reports", "Purchased Copyrights",
     "Date Input", "InputDate()", "InputUser()", &CopyrightRPT},
    {"CustomRpt", Table::Custom, "P75$PLUGINCHOICEWINDOW", "Custom Song Reports", "Custom Song Request",
     "Report Date", "InputDate()", "InputUser()", &CustomRpt},
    {"SalesRpt", Table::Customer, "P18$PLUGINCHOICEWINDOW", "Sales Reports", "Customers", "InputDate",
     "InputDate()", "InputUser()", &SalesRpt},
};

} // namespace

std::span<const ReportType> reportTypes()
{
    return kTypes;
}

const ReportType *findReportType(QStringView name)
{
    // The name is clipped before comparing, so a name read back with trailing blanks still finds
    // its row.
    const QStringView wanted = platform::clipped(name);
    for (const ReportType &type : kTypes) {
        // The comparison is exact and case-sensitive, so "songlistrpt" finds no row.
        if (wanted == QLatin1StringView(type.name))
            return &type;
    }
    // Reached for an empty name or one that no row carries.
    return nullptr;
}

} // namespace gig::system
