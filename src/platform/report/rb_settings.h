#pragma once

#include <QString>

namespace gig::platform {

class RbStyle;

// The process-wide settings through which the system and the report builder talk. All logical
// threads run on one OS thread, so reading and writing them needs no lock; a value a started
// procedure needs is read by it at once when it starts.
struct RbSettings {
    QString reportFileName;   // report file within the search path; empty: a new report
    QString reportSearchPath; // the report folder
    int reportEditAction = 0; // 0 run, 1 design
    // Print on the report's stored printer without asking; on unless told otherwise, so that a
    // printer kept for a report takes effect (a report without one is run with this off).
    bool useSavedDevMode = true;
    bool skipPreview = false;     // no preview before the output
    int desktopThread = 0;        // thread of the open designer, 0 when none
    int reportManagerThread = 0;  // the report manager's thread
    QString libLanguage = QStringLiteral("English");
    RbStyle *styleClass = nullptr; // the window style the builder draws its designer with
};

RbSettings &rbSettings();

} // namespace gig::platform
