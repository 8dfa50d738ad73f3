#pragma once

#include <QString>

namespace gig::system {

// The FTP target of Send To: uploads `fileName` to the configured server and folder under its
// bare name. With complete FTP settings and `configure` off it sends at once; otherwise the
// window " FTP Server Options" asks for the settings first. Answers true when the file arrived.
bool SendTo_FTP(bool configure, const QString &fileName);

} // namespace gig::system
