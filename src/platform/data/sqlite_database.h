#pragma once

#include "platform/data/sqlite_statement.h"

#include <QElapsedTimer>
#include <QHash> // hashing of QString keys
#include <QString>

#include <unordered_map>
#include <memory>

struct sqlite3;

namespace gig::platform::detail {

// One connection to one data file, with statements prepared once and kept, and nested
// transactions: the outermost is an immediate transaction, inner ones savepoints.
class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Opens the file read-write (create: also creating it) or read-only; an SQLite result code.
    int open(const QString &path, bool create, bool readOnly);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const;
    sqlite3 *handle() const { return m_db; }

    // How long a statement that finds the file locked waits for it. On a logical thread the
    // wait yields, so that the thread holding the lock (perhaps one whose long read yields too)
    // can finish meanwhile.
    void setBusyTimeout(int milliseconds);
    // Puts every file of the connection (main and attached) in rollback-journal mode, which keeps
    // a commit over several files atomic; a write-ahead log is kept in the file, so another tool
    // may have left one. Empty when every file is in that mode, else the reason it is not.
    QString useRollbackJournal();
    int exec(const QString &sql);
    // One statement run through the cache of prepared statements, for the ones run per record.
    int step(const QString &sql);
    // The statement for this SQL text, prepared on first use and reset before it is handed out;
    // nullptr when it does not prepare (errorText() says why). The least recently used ones are
    // dropped beyond a hundred, so a pointer is good for one operation only.
    SqliteStatement *statement(const QString &sql);
    // The last error, as the engine words it.
    QString errorText() const;
    // The last error of a statement whose only writes go to the engine's temporary files (a sort
    // too large for memory, a temporary table or database; the data file is only read): a
    // temporary file that could not be written (no room left, or another write failure) names
    // the temporary folder the engine uses, with the reason. Any other error as errorText().
    QString temporaryStoreErrorText() const;
    int errorCode() const;
    // Rows changed by the last write.
    int changes() const;

    // Transactions nest; each begin() must be ended by commit() or rollback(). A result code.
    // A write that fails for want of room, memory or a lock may make the engine roll the whole
    // open transaction back on its own: from then on none is open, every level of it is gone,
    // and commit() and rollback() of those levels answer SQLITE_MISUSE.
    int begin();
    bool inTransaction() const { return transactionSerial() != 0; }
    // Which outermost transaction is open: a number of its own for each, 0 while none is.
    quint64 transactionSerial() const;
    int commit();
    int rollback();

private:
    void finalizeStatements();
    // Where the engine puts its temporary files.
    QString temporaryFolder() const;
    // Forgets the levels of a transaction the engine has rolled back on its own.
    void dropLostTransaction();

    static int busy(void *database, int count);

    sqlite3 *m_db = nullptr;
    QString m_openError;
    int m_busyTimeout = 0;
    QElapsedTimer m_busySince;
    struct Cached {
        std::unique_ptr<SqliteStatement> statement;
        quint64 lastUse = 0;
    };
    // By text: hashed once per look-up, where a search tree compares long texts that share
    // their beginnings at every level.
    std::unordered_map<QString, Cached> m_statements;
    quint64 m_uses = 0;
    int m_depth = 0;
    quint64 m_serial = 0;
};

// Double quotes around an identifier (table, column or index name), doubling any inside.
QString quoted(const QString &identifier);

} // namespace gig::platform::detail
