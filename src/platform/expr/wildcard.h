#pragma once

#include <QStringView>

namespace gig::platform::detail {

// Whole-text wildcard match, case as written: '*' stands for any run of characters (none
// included), '?' for exactly one. At most (text length x pattern length) steps,
// whatever the pattern.
bool wildcardMatch(QStringView text, QStringView pattern);

} // namespace gig::platform::detail
