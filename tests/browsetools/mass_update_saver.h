#pragma once

// What the second program of the stored-set tests saves, and how the test knows a set whole.

#include "browsetools/mass_update_class.h"

#include <vector>

namespace gig::test {

inline const QString kSaverSection = QStringLiteral("BrowseSongList12");

// `count` rows F1, F2, ... whose expression and condition carry the generation: a set whose rows
// came from two saves holds two generations.
inline std::vector<system::MassUpdateRow> saverRows(int count, qint64 generation)
{
    std::vector<system::MassUpdateRow> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows[std::size_t(i)].label = QStringLiteral("F%1").arg(i + 1);
        rows[std::size_t(i)].expression = QStringLiteral("'%1, row %2' ").arg(generation).arg(i + 1);
        rows[std::size_t(i)].condition = QStringLiteral("%1 > 0").arg(generation);
    }
    return rows;
}

// True when the stored rows are those of one save of saverRows(count, some generation).
inline bool isWholeSet(const std::vector<system::MassUpdateSetRow> &stored, int count)
{
    if (int(stored.size()) != count)
        return false;
    const qint64 generation = stored.front().condition.section(u' ', 0, 0).toLongLong();
    const std::vector<system::MassUpdateRow> expected = saverRows(count, generation);
    for (int i = 0; i < count; ++i) {
        const system::MassUpdateRow &row = expected[std::size_t(i)];
        const system::MassUpdateSetRow &got = stored[std::size_t(i)];
        if (got.label != row.label || got.expression != row.expression || got.condition != row.condition)
            return false;
    }
    return true;
}

} // namespace gig::test
