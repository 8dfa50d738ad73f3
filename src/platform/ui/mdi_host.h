#pragma once

class QMdiArea;

namespace gig::platform {

// The application frame's area for child windows. While one is set, the first window of a
// logical thread (a browse started from the frame's menu) opens inside it; the windows it opens
// in turn (forms, lookups) stay windows of their own. Set by the frame when it opens.
void setMdiHost(QMdiArea *area);
QMdiArea *mdiHost();

} // namespace gig::platform
