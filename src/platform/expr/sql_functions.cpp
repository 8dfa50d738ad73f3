#include "platform/expr/sql_functions.h"

#include "platform/core/text.h"
#include "platform/core/value.h"

#include <sqlite3.h>

namespace gig::platform {

namespace {

QString textOf(sqlite3_value *value)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}

Value valueOf(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return Value(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return Value(sqlite3_value_double(value));
    case SQLITE_NULL:
        return Value();
    default:
        return Value(textOf(value));
    }
}

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void compareFunction(sqlite3_context *context, int, sqlite3_value **args)
{
    sqlite3_result_int(context, Value::compare(valueOf(args[0]), valueOf(args[1])));
}

void upperFunction(sqlite3_context *context, int, sqlite3_value **args)
{
    resultText(context, upper(textOf(args[0])));
}

void lowerFunction(sqlite3_context *context, int, sqlite3_value **args)
{
    resultText(context, lower(textOf(args[0])));
}

} // namespace

int installSqlFunctions(sqlite3 *connection)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const struct {
        const char *name;
        int args;
        void (*function)(sqlite3_context *, int, sqlite3_value **);
    } functions[] = {
        {"gig_compare", 2, compareFunction},
        {"gig_upper", 1, upperFunction},
        {"gig_lower", 1, lowerFunction},
    };
    for (const auto &entry : functions) {
        const int rc = sqlite3_create_function_v2(connection, entry.name, entry.args, flags, nullptr,
                                                  entry.function, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace gig::platform
