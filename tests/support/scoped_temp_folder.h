#pragma once

#include "scoped_variable.h"

#include <QFile>
#include <QString>

namespace gig::test {

// Makes `folder` the temporary folder (TMPDIR), where the program's temporary folders and work
// files go, until it goes out of scope.
class ScopedTempFolder {
public:
    explicit ScopedTempFolder(const QString &folder) : m_tmpdir("TMPDIR", QFile::encodeName(folder)) {}

private:
    ScopedVariable m_tmpdir;
};

} // namespace gig::test
