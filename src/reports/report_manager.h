#pragma once

namespace gig::system {

// The window "Report manager": the saved reports of the folder REPORTS as a tree, one folder
// per report type, from which a report is printed, a new one designed, one redesigned or
// deleted, and a printer stored for a report. Each run or design starts the report procedure of
// the report's type on a thread of its own. Runs on its own thread, from the frame's menu.
void ReportManager();

} // namespace gig::system
