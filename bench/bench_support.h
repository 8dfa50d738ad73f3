#pragma once

// What the benchmark programs share: their surroundings, their figures, and writing their rows
// straight into a data file.

#include "platform/expr/sql_functions.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QtGlobal>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace gig::bench {

// Windows are drawn offscreen unless the caller names a display platform.
inline void useOffscreenUnlessNamed()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The process's peak resident memory so far, in kB.
inline long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

inline double microseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1000.0;
}

// Binds a text that the statement keeps its own copy of.
inline void bindText(sqlite3_stmt *statement, int column, const QByteArray &text)
{
    sqlite3_bind_text(statement, column, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Writes `count` rows straight into a data file the dictionary created, in one transaction and
// without a journal: `bind` gives row `i` its values in the insert statement.
inline void insertRows(const char *file, const char *insertSql, int count,
                       const std::function<void(sqlite3_stmt *insert, int i)> &bind)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file, &db);
    platform::installSqlFunctions(db);
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, insertSql, -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        bind(insert, i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace gig::bench
