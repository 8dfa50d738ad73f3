#pragma once

#include "platform/data/record.h"
#include "platform/data/secret_box.h"
#include "platform/data/sqlite_database.h"
#include "platform/data/table_def.h"
#include "platform/data/table_schema.h"
#include "platform/errors/error_manager.h"
#include "platform/errors/level.h"

#include <QString>

#include <functional>
#include <vector>
#include <memory>

namespace gig::platform {

class RelationManager;
class Transaction;
class View;

// One table as one logical thread uses it: its record buffer, its data file (TableDef::filePath
// in the current folder, opened on this thread's own connection), and the operations that read
// and write records through the buffer. Every operation answers a level code, Level::Ok when
// all went well, and reports failures through the error manager's numbered messages; nothing
// here shows a window itself.
//
//   open / close        counted: the file stays open until its last user closes it.
//   fetch, fetchPosition, first
//                       read one record into the buffer (Level::Notify, without a message,
//                       when there is none) and remember its position for update/delete.
//   primeRecord         a new record: buffer cleared, insert defaults set, and on a table with
//                       an auto-numbered key the record numbered and added at once.
//   insert              writes the buffer as a new record (over the primed one after priming).
//   cancelAutoInc       removes the record that priming added, when the insert is abandoned.
//   update, deleteRecord
//                       write over, or delete, the record last read or inserted, and only while
//                       the file still holds it as it was read: one that another thread or
//                       program changed or deleted since is left alone (compared inside the
//                       write's transaction), and the operation answers Level::Notify with
//                       lastConflict() saying which.
//   validateField, validateRecord
//                       the table's field checks (messages 17 and 18 when asked for).
//
// insert and update validate the record first (messages 17, 18) and refuse one that repeats a
// unique key (message 15, naming the key's description); any other failure to write shows
// message 24 with the engine's text. Numbering that fails three times asks with message 35
// whether to go on. Operations on a file that is not open answer Level::Notify.
//
// Writes are durable when the call returns and are each framed in a transaction, so an
// interruption leaves the file as before. A file that cannot be opened or created raises a
// fatal message (26, 12); callers stop when open() does not answer Level::Ok.
class FileManager {
public:
    // What an update or delete found instead of the record as it was read.
    enum class Conflict { None, Changed, Deleted };
    // Report: message 49 or 50 tells the user. Answer: nothing is shown, for a caller that
    // tells the user itself what it does about it (a form).
    enum class OnConflict { Report, Answer };

    explicit FileManager(const TableDef &table, ErrorManager &errors = appErrors());
    ~FileManager();
    FileManager(const FileManager &) = delete;
    FileManager &operator=(const FileManager &) = delete;

    const TableDef &table() const { return m_table; }
    Record &buffer() { return m_buffer; }
    const Record &buffer() const { return m_buffer; }
    ErrorManager &errors() const { return m_errors; }

    // Settings of the first use; by default the table's create flag and 10 seconds.
    bool createWhenMissing() const { return m_create; }
    void setCreateWhenMissing(bool create) { m_create = create; }
    int lockRecoverySeconds() const { return m_lockRecovery; }
    void setLockRecoverySeconds(int seconds) { m_lockRecovery = seconds; }
    // True once the thread has used the table (opened it at least once).
    bool isUsed() const { return m_used; }
    // While set, protected fields are read into the buffer as the file keeps them (sealed) and
    // written back as they are: for a user of the table that has no need of them, so that their
    // key is neither looked after nor told about on its account.
    void setKeepSealed(bool keep) { m_keepSealed = keep; }

    Level open();
    void close();
    bool isOpen() const { return m_openCount > 0; }
    int openCount() const { return m_openCount; }
    // Opened read-only because write access was refused (message 2).
    bool isReadOnly() const { return m_readOnly; }

    // The first record whose key components equal the buffer's (the lowest position among
    // equals); a key whose components are all blank or zero finds nothing.
    Level fetch(int key);
    Level fetchPosition(qint64 position);
    // The first record in stored order.
    Level first();
    // The position of the record in the buffer (0 when none was read or written).
    qint64 position() const { return m_position; }
    // Counts the records: reads the whole table, so only for progress totals.
    qint64 recordCount();

    Level primeRecord(bool keepBuffer = false);
    Level cancelAutoInc();
    Level insert();
    Level update(OnConflict onConflict = OnConflict::Report);
    // update() that shows nothing: a field check that fails, a repeated unique key or a failed
    // write answers Level::Notify with the message's text in lastErrorText(), for a caller that
    // asks the user itself. With `fields` (numbers from 0) only those fields are written, and
    // only the unique keys they belong to checked: for a caller that changed only them.
    Level tryUpdate(const std::vector<int> &fields = {});
    Level deleteRecord(OnConflict onConflict = OnConflict::Report);
    // Why the last update or delete left the record alone, when it was a conflict.
    Conflict lastConflict() const { return m_conflict; }

    // Field numbers from 0. With showMessages false the level is answered and nothing shown.
    Level validateField(int field, bool showMessages);
    // Fields in order, stopping at the first that fails; its number goes to *failedField.
    Level validateRecord(bool showMessages, int *failedField = nullptr);

    // Whether the data file exists and holds something other than this table as declared: its
    // table in another layout, only other tables, or no data at all. Opens nothing for use.
    bool fileHasOtherLayout() const;

    // The storage engine's text for the last failure.
    QString lastErrorText() const { return m_lastError; }

private:
    friend class RelationManager;
    friend class Transaction;
    friend class View;

    detail::SqliteDatabase &database() { return m_db; }
    const detail::TableSchema &schema() const { return m_schema; }

    Level openFile();
    bool hasTable();
    Level createTable();
    Level checkKeys();
    // Raises a message of the table naming this table as its file.
    Level raise(Message message, MessageTexts texts = {});
    Level failure(const QString &text);
    Level notOpen();

    // Row as read by a statement whose columns are schema().selectColumns().
    void readRow(const detail::SqliteStatement &statement, Record &record, qint64 &position) const;
    void bindField(detail::SqliteStatement &statement, int index, int field, const Value &value) const;
    // A field's value as the file keeps it: sealed when protected, and nothing (NULL) when it
    // cannot be sealed, which storedValue() turns into what the file keeps already.
    void bindStored(detail::SqliteStatement &statement, int index, int field, const Value &value) const;
    void bindRecord(detail::SqliteStatement &statement, const Record &record, int first) const;
    // The SQL value a field is written as: its parameter; for a protected field, `kept` (the
    // stored column, or '' for a new record) in place of a value that could not be sealed.
    QString storedValue(int field, const QString &kept) const;
    // Keeps what the protection key's keeper found, for tellAboutKey().
    void noteKey(const SecretBox::KeyNotice &notice, int field, bool notKept) const;
    // Tells the user about the key, with the key's file and what to do, once no transaction is
    // open.
    void tellAboutKey();

    Level readOne(detail::SqliteStatement *statement);

    // What a write inside a transaction came to; messages are raised only once the transaction
    // has ended, since showing one waits for the user.
    struct WriteOutcome {
        int duplicateKey = -1; // a unique key that the record would repeat
        QString error;         // the engine's text of a failure
        Conflict conflict = Conflict::None;
        qint64 position = 0;   // the record's position after the write
        bool ok() const { return duplicateKey < 0 && error.isEmpty() && conflict == Conflict::None; }
    };
    // Runs `work` in a transaction of its own (nested in one that is open) and reports the
    // outcome: message 15 for a duplicate key, 49 or 50 for a conflict, 24 for any other failure.
    Level framed(const std::function<WriteOutcome()> &work, WriteOutcome *outcome = nullptr,
                 OnConflict onConflict = OnConflict::Report);
    WriteOutcome frame(const std::function<WriteOutcome()> &work);
    Level report(const WriteOutcome &outcome, OnConflict onConflict = OnConflict::Report);
    // The message of a conflict, and its text.
    static Message conflictMessage(Conflict conflict);
    QString conflictText(Conflict conflict) const;
    // These expect an open transaction.
    // Only the keys holding one of `fields`, when given.
    int duplicateKey(const Record &record, qint64 self, QString &error, const std::vector<int> &fields = {});
    int insertRow(const Record &record, qint64 &position);
    // Only `fields`, when given.
    int updateRow(const Record &record, qint64 position, const std::vector<int> &fields = {});
    int deleteRow(qint64 position);
    qint64 nextId(QString &error);
    // A conflict when the record at m_position is no longer as read (m_read), or is gone; the
    // record as stored goes to *stored when given.
    WriteOutcome checkAsRead(Record *stored = nullptr);
    // Writes the buffer over the record at m_position when it is still as read; the record as
    // stored before goes to *stored when given.
    WriteOutcome writeUpdate(const std::vector<int> &fields = {}, Record *stored = nullptr);
    // The record at `position` as stored now: true with it in `record`; false, with `error`
    // empty when there is none or the engine's text when reading failed.
    bool readStored(qint64 position, Record &record, QString &error);
    // The record now in the buffer is the one the file holds at `position`.
    void holdRead(qint64 position);
    Level numberAndAdd();
    void bindNames();

    const TableDef &m_table;
    ErrorManager &m_errors;
    detail::TableSchema m_schema;
    Record m_buffer;
    detail::SqliteDatabase m_db;
    bool m_create;
    int m_lockRecovery = 10;
    bool m_keepSealed = false;
    bool m_used = false;
    bool m_readOnly = false;
    int m_openCount = 0;
    qint64 m_position = 0;
    Record m_read; // the record at m_position as it was read or last written
    quint64 m_readIn = 0; // the transaction it was read in (SqliteDatabase::transactionSerial)
    Conflict m_conflict = Conflict::None;
    qint64 m_primedPosition = 0; // the record that priming added, until inserted or cancelled
    QString m_lastError;
    mutable SecretBox::KeyNotice m_keyNotice;
    mutable int m_keyNoticeField = -1;
    mutable bool m_keyNoticeNotKept = false;
    // Cleared when the manager goes, so that bound names read nothing after that.
    std::shared_ptr<const Record *> m_bufferHandle;
};

} // namespace gig::platform
