#pragma once

#include <QString>

namespace gig::system {

// Sends one message through the SMTP server from the window "Sending Email", which closes once
// the server has accepted it or the sending failed (the user is then told why, with the server's
// answer). The window stays hidden unless the sending takes a while; it then shows how much has
// gone and can stop it (the user is told it was stopped). An attachment list ending in ".htm" or
// ".html" is the message's HTML body instead of an attachment. Answers false when sending failed
// or was stopped; the user has then been told why and where the file is kept.
bool SendEmail(const QString &server, int port, const QString &sender, const QString &to,
               const QString &subject, const QString &cc, const QString &attachmentList,
               const QString &text);

} // namespace gig::system
