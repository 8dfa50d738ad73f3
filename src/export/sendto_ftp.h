#pragma once

#include <QString>

namespace gig::system {

// The FTP target of Send To: uploads `fileName` to the configured server and folder under its
// bare name. With complete FTP settings and `configure` off it sends at once; otherwise the
// window " FTP Server Options" asks for the settings first. Answers false when the upload was
// tried and given up: the file is then to be kept, and the user has been told where it is.
bool SendTo_FTP(bool configure, const QString &fileName);

} // namespace gig::system
