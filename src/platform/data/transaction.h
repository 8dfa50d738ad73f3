#pragma once

#include "platform/errors/level.h"

namespace gig::platform {

class FileManager;

// Frames several writes through one file manager (and, for a relation, the related files it
// has attached) in one transaction: they are all in the files once commit() answers Level::Ok,
// and none of them when the transaction is rolled back or destroyed uncommitted. Transactions
// nest; an inner one is a savepoint of the outer. Beginning waits for locks up to the file's
// lock-recovery time, or the wait given. Nothing is shown: a failure is only answered, and the
// engine's text is the file manager's lastErrorText().
//
// Never hold one across a wait for events or a yield: other threads' writes would wait for it.
class Transaction {
public:
    explicit Transaction(FileManager &file, int waitSeconds = -1);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Level::Ok when the transaction began.
    Level status() const { return m_active ? Level::Ok : Level::Notify; }
    Level commit();
    void rollback();

private:
    FileManager &m_file;
    bool m_active = false;
};

} // namespace gig::platform
