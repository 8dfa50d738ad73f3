#pragma once

#include "scoped_variable.h"

#include <QString>

namespace gig::test {

// Makes `folder` the user's home folder (and its ".config" the configuration folder, so that no
// documents folder named in the real user's settings counts) until it goes out of scope.
class ScopedHome {
public:
    explicit ScopedHome(const QString &folder)
        : m_home("HOME", folder.toLocal8Bit()), m_config("XDG_CONFIG_HOME", (folder + QStringLiteral("/.config")).toLocal8Bit())
    {
    }

private:
    ScopedVariable m_home;
    ScopedVariable m_config;
};

} // namespace gig::test
