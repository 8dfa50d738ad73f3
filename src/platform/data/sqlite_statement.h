#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace gig::platform::detail {

// One prepared statement. Steps through its rows; reset() ends the read so that no lock is kept.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isPrepared() const { return m_stmt != nullptr; }
    sqlite3_stmt *handle() const { return m_stmt; }
    // Binds by position, from 1.
    void bindInteger(int index, qint64 value);
    void bindReal(int index, double value);
    void bindText(int index, const QString &text);
    void bindNull(int index);
    void clearBindings();
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();

    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace gig::platform::detail
