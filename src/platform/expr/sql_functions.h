#pragma once

struct sqlite3;

namespace gig::platform {

// Registers on a connection the SQL functions that translated filters call, so that SQLite
// judges exactly as the evaluator does:
//   gig_compare(a, b)  -1, 0 or 1 by Value::compare (numbers when both are numeric, else text
//                      ignoring trailing blanks)
//   gig_upper(text), gig_lower(text)   the evaluator's UPPER and LOWER
// and the collation of case-blind keys (CaseBlindCollation): text ordered as the evaluator
// compares it, letter case folded as UPPER folds it, trailing blanks ignored. Every connection
// to a data file needs them, since the keys' indexes use the collation; an SQLite result code.
int installSqlFunctions(sqlite3 *connection);

inline constexpr char CaseBlindCollation[] = "gig_nocase";

} // namespace gig::platform
