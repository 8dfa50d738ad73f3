#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace gig::platform {

// Runs a save dialog modal for the calling logical thread and answers the file chosen, empty
// when the user cancels. A file that exists already is confirmed with a question of our own
// (the dialog's built-in question would run an event loop of its own); "No" goes back to the
// dialog. A dialog set not to confirm (DontConfirmOverwrite) asks nothing.
QString askSaveFileName(QFileDialog &dialog);

// The save dialog for a PDF file ("Save PDF As"), proposing `proposed`; as askSaveFileName.
QString askPdfFileName(const QString &proposed, QWidget *parent = nullptr);

// Asks, modal for the calling logical thread, whether the existing file `name` may be replaced
// (default No); true also when the file does not exist.
bool confirmReplace(const QString &name, const QString &title, QWidget *parent);

} // namespace gig::platform
