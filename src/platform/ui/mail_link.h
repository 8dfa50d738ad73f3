#pragma once

#include <QString>
#include <QUrl>

namespace gig::platform {

// A "mailto:" link that starts a new message to one address; an empty URL for a blank address.
// The address is taken as a whole, so characters such as "?" and "&" stay part of it and never
// add a subject, recipients or attachments to the message.
QUrl mailLink(const QString &address);

} // namespace gig::platform
