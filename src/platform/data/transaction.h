#pragma once

#include "platform/errors/level.h"

#include <QtGlobal>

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

    // Level::Ok while the transaction holds: it began, and the engine has not rolled it back on
    // its own after a failed write (a full disk); after that its writes are gone and commit()
    // refuses.
    Level status() const { return held() ? Level::Ok : Level::Notify; }
    Level commit();
    void rollback();

private:
    bool held() const;

    FileManager &m_file;
    bool m_active = false;
    quint64 m_serial = 0; // the outermost transaction it is part of
};

} // namespace gig::platform
