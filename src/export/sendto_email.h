#pragma once

#include <QString>

namespace gig::system {

// The e-mail target of Send To: sends `fileName` to `recipient` with the subject `header`.
// With complete SMTP settings and `configure` off it sends at once; otherwise the window
// " SMTP Server Options " asks for the settings (and lets the user edit the message). Answers
// false when sending was tried and failed: the file is then to be kept, and the user has been
// told where it is.
bool SendTo_Email(bool configure, const QString &fileName, const QString &header, const QString &recipient);

} // namespace gig::system
