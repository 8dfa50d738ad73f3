#pragma once

#include "platform/expr/expression.h"
#include "platform/expr/sql_filter.h"

#include <QString>

#include <functional>
#include <optional>

namespace gig::platform {

// Where a bound name is stored: its column and how the column holds the value.
struct SqlColumn {
    enum class Type {
        Text,    // STRING and CSTRING: TEXT without trailing blanks
        Integer, // LONG, SHORT, BYTE..., dates as day serials, times as clock values
        Decimal, // DECIMAL(d,p): INTEGER holding the number x 10^places
        Real,
    };
    QString name;
    Type type = Type::Text;
    int places = 0;
    // The most the column holds: text, characters (UTF-16 code units); integers and decimals, the
    // magnitude of the stored integer. 0 when not known: terms that could then overflow or cut
    // the text are left to the evaluator.
    qint64 limit = 0;
};

// The column of a name as written in the expression; nullopt when the name is no column.
using SqlColumnMap = std::function<std::optional<SqlColumn>(const QString &name)>;

// Translates a compiled filter into an SQLite WHERE condition that selects the same rows, so that
// a big table is filtered (and paged) inside SQLite. Literals become parameters, never SQL text.
// Terms that cannot be translated with the same meaning (pictures other than text, most
// arithmetic, bound functions, TODAY and CLOCK...) are left out; the result then says it is not
// complete, and when the top of the filter is an AND chain the other terms still narrow the rows.
// Among them: sums and products that the column limits do not keep below 2^63 (SQLite would go
// on with a real where the evaluator stops with "Number too large"), and text cut to a width or
// counted by position, since SQLite counts characters where the evaluator counts UTF-16 code
// units (they differ for characters beyond U+FFFF).
//
// It relies on what the data layer stores: no NULLs, text without trailing blanks, and getters
// of bound fields that give the same values (text without trailing blanks as well). The
// connection needs installSqlFunctions().
class SqlTranslator {
public:
    static SqlFilter translate(const Expression &filter, const SqlColumnMap &columns);
};

} // namespace gig::platform
