#pragma once

#include <QString>

namespace gig::system {

// Sends one message through the SMTP server from the hidden window "Sending Email", which
// closes once the server has accepted it or the sending failed (the user is then told why, with
// the server's answer). An attachment list ending in ".htm" or ".html" is the message's HTML
// body instead of an attachment. Answers false when sending failed; the user has then been told
// why and where the file is kept.
bool SendEmail(const QString &server, int port, const QString &sender, const QString &to,
               const QString &subject, const QString &cc, const QString &attachmentList,
               const QString &text);

} // namespace gig::system
