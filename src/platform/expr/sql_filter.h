#pragma once

#include "platform/core/value.h"

#include <QString>

#include <vector>

struct sqlite3_stmt;

namespace gig::platform {

// A filter translated for SQLite: a WHERE condition whose every literal is a parameter.
//
// complete: `where` selects exactly the rows the filter passes. Otherwise some terms could not
// be translated: `where` (perhaps empty: every row) selects a superset, and the caller tests
// each row it reads with the compiled filter as well.
struct SqlFilter {
    QString where;
    std::vector<Value> parameters; // for the '?' in `where`, in order: text, integer or real
    bool complete = false;

    // Binds the parameters to the statement from parameter number `first` on; an SQLite
    // result code (SQLITE_OK when all were bound).
    int bind(sqlite3_stmt *statement, int first = 1) const;
};

} // namespace gig::platform
