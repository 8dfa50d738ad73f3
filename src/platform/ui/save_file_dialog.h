#pragma once

#include <QString>

class QFileDialog;

namespace gig::platform {

// Runs a save dialog modal for the calling logical thread and answers the file chosen, empty
// when the user cancels. A file that exists already is confirmed with a question of our own
// (the dialog's built-in question would run an event loop of its own); "No" goes back to the
// dialog. A dialog set not to confirm (DontConfirmOverwrite) asks nothing.
QString askSaveFileName(QFileDialog &dialog);

} // namespace gig::platform
