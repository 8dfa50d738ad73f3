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
    db.setBusyTimeout(file.lockRecoverySeconds() * 1000);
}

Transaction::~Transaction()
{
    rollback();
}

Level Transaction::commit()
{
    if (!m_active)
        return Level::Notify;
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
    if (!m_active)
        return;
    m_active = false;
    m_file.database().rollback();
}

} // namespace gig::platform
