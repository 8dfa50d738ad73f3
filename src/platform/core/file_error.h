#pragma once

#include <QString>

#include <functional>

class QByteArray;
class QFileDevice;
class QIODevice;
class QSaveFile;

namespace gig::platform {

// Why a write to a file (or the commit of a saved file) just failed, in the system's words
// ("No space left on device"): a file device names no reason for a failed write of its own.
QString writeFailureText(const QFileDevice &file);

// Why work files could not be written in the temporary folder (where TMPDIR points), naming
// that folder with the reason: the file saved in the end goes elsewhere, and its own folder is
// not at fault.
QString temporaryFolderFailureText(QString reason);
// The same for work files that go to `folder`, a temporary folder of a component's own choosing.
QString temporaryFolderFailureText(QString reason, const QString &folder);

// Puts a saved file in place, only when every byte written reached it: the last bytes, held in
// the file's buffer, are written out first, since commit() alone would put the file in place
// short when they cannot be (a full disk). False then, with the reason left for
// writeFailureText(); the new file is discarded when the QSaveFile goes.
bool commitWhole(QSaveFile &file);

// Saves `bytes` as the file at `path`, put in place whole or not at all. Empty when saved; else
// why not, in the system's words, and an older file there stays as it was.
QString saveWhole(const QString &path, const QByteArray &bytes);
// The same for a file written a piece at a time by `write`, which answers false when a write
// failed or to give the file up: nothing is saved then, and what is returned names a failed
// write only.
QString saveWhole(const QString &path, const std::function<bool(QIODevice &file)> &write);

} // namespace gig::platform
