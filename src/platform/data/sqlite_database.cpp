#include "platform/data/sqlite_database.h"

#include "platform/core/file_error.h"
#include "platform/expr/sql_functions.h"
#include "platform/threads/thread_manager.h"
#include "platform/threads/yield_pacer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace gig::platform::detail {

namespace {
constexpr std::size_t MaxCachedStatements = 100;
// Virtual-machine steps between looks at the clock, and the most a statement runs without
// letting the other logical threads run.
constexpr int kProgressSteps = 2000;
constexpr int kYieldIntervalMs = 20;
} // namespace

SqliteDatabase::~SqliteDatabase()
{
    close();
}

int SqliteDatabase::open(const QString &path, bool create, bool readOnly)
{
    close();
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    // Each logical thread has its own connection, and all run on one OS thread.
    flags |= SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_openError = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return rc;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // A statement that reads many rows (a filter few of a million pass, a sort on a column
    // without an index) lets the windows and the other logical threads run every few
    // milliseconds instead of freezing them until it is done.
    sqlite3_progress_handler(
        m_db, kProgressSteps,
        [](void *db) {
            static YieldPacer pacer(kYieldIntervalMs);
            // Never inside a transaction: no transaction is held across a yield.
            if (ThreadManager::instance().isOnFiber() && sqlite3_get_autocommit(static_cast<sqlite3 *>(db)))
                pacer.tick();
            return 0;
        },
        m_db);
    // A full sync makes a write durable before the call that made it returns.
    exec(QStringLiteral("PRAGMA synchronous = FULL"));
    // A sort too large for memory (an export of a large file, a header sort) prepares its runs
    // on two helper threads of the engine's own while the statement reads on.
    exec(QStringLiteral("PRAGMA threads = 2"));
    // Filters translated from expressions call the evaluator's comparison and case folding.
    return installSqlFunctions(m_db);
}

void SqliteDatabase::close()
{
    if (!m_db)
        return;
    finalizeStatements();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_depth = 0;
}

bool SqliteDatabase::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void SqliteDatabase::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    sqlite3_busy_handler(m_db, milliseconds > 0 ? &SqliteDatabase::busy : nullptr, this);
}

int SqliteDatabase::busy(void *database, int count)
{
    auto *self = static_cast<SqliteDatabase *>(database);
    if (count == 0)
        self->m_busySince.start();
    if (self->m_busySince.elapsed() >= self->m_busyTimeout)
        return 0;
    if (ThreadManager::instance().isOnFiber())
        ThreadManager::instance().yield();
    else
        QThread::msleep(1);
    return 1;
}

QString SqliteDatabase::useRollbackJournal()
{
    std::vector<std::pair<QString, QString>> schemas; // name, file
    SqliteStatement list(m_db, QStringLiteral("SELECT name, file FROM pragma_database_list WHERE name <> 'temp'"));
    if (!list.isPrepared())
        return errorText();
    int rc;
    while ((rc = list.step()) == SQLITE_ROW)
        schemas.emplace_back(list.text(0), list.text(1));
    if (rc != SQLITE_DONE)
        return errorText();
    for (const auto &[schema, file] : schemas) {
        SqliteStatement mode(m_db, QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(quoted(schema)));
        rc = mode.isPrepared() ? mode.step() : SQLITE_ERROR;
        if (rc != SQLITE_ROW)
            return errorText();
        // The engine answers the mode it kept when it could not change it.
        if (mode.text(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("%1 keeps a %2 journal").arg(QFileInfo(file).fileName(), mode.text(0));
    }
    return {};
}

int SqliteDatabase::exec(const QString &sql)
{
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

int SqliteDatabase::step(const QString &sql)
{
    SqliteStatement *prepared = statement(sql);
    if (!prepared)
        return errorCode();
    const int rc = prepared->step();
    prepared->reset();
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

SqliteStatement *SqliteDatabase::statement(const QString &sql)
{
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        auto prepared = std::make_unique<SqliteStatement>(m_db, sql);
        if (!prepared->isPrepared())
            return nullptr;
        if (m_statements.size() >= MaxCachedStatements) {
            auto oldest = std::min_element(m_statements.begin(), m_statements.end(),
                                           [](const auto &a, const auto &b) {
                                               return a.second.lastUse < b.second.lastUse;
                                           });
            m_statements.erase(oldest);
        }
        found = m_statements.emplace(sql, Cached{std::move(prepared), 0}).first;
    }
    found->second.lastUse = ++m_uses;
    SqliteStatement *statement = found->second.statement.get();
    statement->reset();
    statement->clearBindings();
    return statement;
}

QString SqliteDatabase::errorText() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : m_openError;
}

QString SqliteDatabase::temporaryStoreErrorText() const
{
    const int code = errorCode();
    if (code != SQLITE_FULL && code != SQLITE_IOERR_WRITE)
        return errorText();
    // The engine keeps no system error for a full disk, and words it as its own. The system error
    // of another failed write may be another thread's (a sort writes on helper threads): the
    // engine's words stand for it.
    const QString reason = code == SQLITE_FULL ? QString::fromLocal8Bit(std::strerror(ENOSPC)) : errorText();
    return temporaryFolderFailureText(reason, temporaryFolder());
}

QString SqliteDatabase::temporaryFolder() const
{
    // A name the engine would give a temporary file now: the folder it would go in is the one
    // in use, whatever the environment named (it falls back on others when that one will not do).
    char *name = nullptr;
    QString folder;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_TEMPFILENAME, &name) == SQLITE_OK && name && *name)
        folder = QFileInfo(QFile::decodeName(name)).path();
    sqlite3_free(name);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

int SqliteDatabase::errorCode() const
{
    return m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
}

int SqliteDatabase::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

quint64 SqliteDatabase::transactionSerial() const
{
    return m_depth > 0 && !sqlite3_get_autocommit(m_db) ? m_serial : 0;
}

void SqliteDatabase::dropLostTransaction()
{
    if (m_depth > 0 && sqlite3_get_autocommit(m_db))
        m_depth = 0;
}

int SqliteDatabase::begin()
{
    dropLostTransaction();
    const int rc = m_depth == 0 ? exec(QStringLiteral("BEGIN IMMEDIATE"))
                                : step(QStringLiteral("SAVEPOINT s%1").arg(m_depth));
    if (rc == SQLITE_OK && m_depth++ == 0)
        ++m_serial;
    return rc;
}

int SqliteDatabase::commit()
{
    dropLostTransaction();
    if (m_depth == 0)
        return SQLITE_MISUSE;
    const int rc = m_depth == 1 ? exec(QStringLiteral("COMMIT"))
                                : step(QStringLiteral("RELEASE s%1").arg(m_depth - 1));
    if (rc == SQLITE_OK)
        --m_depth;
    return rc;
}

int SqliteDatabase::rollback()
{
    dropLostTransaction();
    if (m_depth == 0)
        return SQLITE_MISUSE;
    int rc;
    if (m_depth == 1) {
        rc = exec(QStringLiteral("ROLLBACK"));
    } else {
        rc = exec(QStringLiteral("ROLLBACK TO s%1").arg(m_depth - 1));
        if (rc == SQLITE_OK)
            rc = exec(QStringLiteral("RELEASE s%1").arg(m_depth - 1));
    }
    // A failed rollback still ends the level: the engine has rolled back on its own or will at close.
    --m_depth;
    return rc;
}

void SqliteDatabase::finalizeStatements()
{
    m_statements.clear();
}

QString quoted(const QString &identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace gig::platform::detail
