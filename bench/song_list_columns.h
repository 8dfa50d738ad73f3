#pragma once

// The song list's columns as its browse declares them, for the benchmarks that export or print
// that list: its list format, and the field each column shows.

#include "maintenance/browsesonglist.h"
#include "platform/ui/list_format.h"
#include "platform/ui/window_decl.h"

#include <QString>

#include <vector>

namespace gig::bench {

inline platform::ListFormat songListFormat()
{
    for (const platform::ControlDecl &control : system::browseSongListWindow().controls) {
        if (control.kind == platform::ControlKind::List)
            return platform::ListFormat::parse(QString::fromLatin1(control.format));
    }
    return {};
}

// The column names in the data file ("Title", "Artist", ...), in the list's order.
inline std::vector<QString> songListColumns()
{
    const std::vector<const char *> fields = system::browseSongListSetup().fields;
    std::vector<QString> columns;
    for (std::size_t i = 0; i < songListFormat().columns.size(); ++i)
        columns.push_back(QString::fromLatin1(fields[i]).section(u':', 1));
    return columns;
}

} // namespace gig::bench
