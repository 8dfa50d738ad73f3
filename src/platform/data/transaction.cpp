#include "platform/data/transaction.h"

#include "platform/data/file_manager.h"

#include <sqlite3.h>

namespace gig::platform {

Transaction::Transaction(FileManager &file, int waitSeconds)
    : m_file(file)
{
    if (!file.database().isOpen()) {
        file.m_lastError = QStringLiteral("File not open");
        return;
    }
    detail::SqliteDatabase &db = file.database();
    db.setBusyTimeout((waitSeconds >= 0 ? waitSeconds : file.lockRecoverySeconds()) * 1000);
    // Checked before each outermost transaction: another tool may have changed a file since.
    const QString journal = db.inTransaction() ? QString() : db.useRollbackJournal();
    if (!journal.isEmpty())
        file.m_lastError = journal;
    else if (!(m_active = db.begin() == SQLITE_OK))
        file.m_lastError = db.errorText();
    m_serial = db.transactionSerial();
    db.setBusyTimeout(file.lockRecoverySeconds() * 1000);
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::held() const
{
    return m_active && m_file.database().transactionSerial() == m_serial;
}

Level Transaction::commit()
{
    if (!m_active)
        return Level::Notify;
    if (!held()) {
        m_active = false;
        m_file.m_lastError = QStringLiteral("The changes were undone when an earlier write failed");
        return Level::Notify;
    }
    detail::SqliteDatabase &db = m_file.database();
    if (db.commit() != SQLITE_OK) {
        m_file.m_lastError = db.errorText();
        rollback();
        return Level::Notify;
    }
    m_active = false;
    return Level::Ok;
}

void Transaction::rollback()
{
    // One the engine rolled back is gone already; a later one is not this one's to end.
    if (held())
        m_file.database().rollback();
    m_active = false;
}

} // namespace gig::platform
