#pragma once

#include <QStringList>

namespace gig::system {

// The networking kit's start-up and closing trace lines that the main routine writes.
class NetStartUpTrace {
public:
    // Wanted when the command line (program name first) carries "/netkitlog",
    // "/netkitlogerrors", "/neterrors" or "/netall", unless it carries "/netnolog"; switches are
    // compared case-blind.
    static bool wanted(const QStringList &arguments);
    static QStringList startUpLines(const QStringList &arguments);
    static QStringList closingLines(const QStringList &arguments);
};

} // namespace gig::system
