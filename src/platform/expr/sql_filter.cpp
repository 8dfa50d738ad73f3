/*
 * Binds a translated filter's parameters to a prepared SQLite statement by kind: integers as
 * 64-bit integers, reals as doubles, anything else as UTF-8 text.
 */
#include "platform/expr/sql_filter.h"

#include <sqlite3.h>

namespace gig::platform {

int SqlFilter::bind(sqlite3_stmt *statement, int first) const
{
    // Parameters take consecutive numbers from `first`, in the order of their '?' in the
    // condition.
    int index = first;
    for (const Value &parameter : parameters) {
        int rc = SQLITE_OK;
        switch (parameter.kind()) {
        case Value::Kind::Integer:
            rc = sqlite3_bind_int64(statement, index, parameter.toInteger());
            break;
        case Value::Kind::Real:
            rc = sqlite3_bind_double(statement, index, parameter.toReal());
            break;
        default: {
            const QByteArray text = parameter.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `text` is
            // destroyed when this case ends.
            rc = sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        // The first failure returns at once and leaves the parameters after it unbound.
        if (rc != SQLITE_OK)
            return rc;
        ++index;
    }
    return SQLITE_OK;
}

} // namespace gig::platform
