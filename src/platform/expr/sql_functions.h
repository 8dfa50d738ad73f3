#pragma once

struct sqlite3;

namespace gig::platform {

// Registers on a connection the SQL functions that translated filters call, so that SQLite
// judges exactly as the evaluator does:
//   gig_compare(a, b)  -1, 0 or 1 by Value::compare (numbers when both are numeric, else text
//                      ignoring trailing blanks)
//   gig_upper(text), gig_lower(text)   the evaluator's UPPER and LOWER
//   gig_match(text, pattern)           the evaluator's MATCH in wildcard mode
// and two collations: TextCollation orders text as the evaluator compares it (by UTF-16 code
// unit, trailing blanks ignored), CaseBlindCollation the same with letter case folded as UPPER
// folds it. Every connection to a data file needs them, since the keys' indexes use the
// case-blind collation; an SQLite result code.
int installSqlFunctions(sqlite3 *connection);

inline constexpr char TextCollation[] = "gig_text";
inline constexpr char CaseBlindCollation[] = "gig_nocase";

} // namespace gig::platform
