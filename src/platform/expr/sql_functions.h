#pragma once

struct sqlite3;

namespace gig::platform {

// Registers on a connection the SQL functions that translated filters call, so that SQLite
// judges exactly as the evaluator does:
//   gig_compare(a, b)  -1, 0 or 1 by Value::compare (numbers when both are numeric, else text
//                      ignoring trailing blanks)
//   gig_upper(text), gig_lower(text)   the evaluator's UPPER and LOWER
// Every connection that runs a translated filter needs them; an SQLite result code.
int installSqlFunctions(sqlite3 *connection);

} // namespace gig::platform
