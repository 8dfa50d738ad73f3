#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace gig::test {

// Makes `folder` the temporary folder (TMPDIR), where the program's temporary folders and work
// files go, until it goes out of scope.
class ScopedTempFolder {
public:
    explicit ScopedTempFolder(const QString &folder)
        : m_old(qgetenv("TMPDIR")), m_hadOld(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~ScopedTempFolder()
    {
        if (m_hadOld)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }
    ScopedTempFolder(const ScopedTempFolder &) = delete;
    ScopedTempFolder &operator=(const ScopedTempFolder &) = delete;

private:
    QByteArray m_old;
    bool m_hadOld;
};

} // namespace gig::test
