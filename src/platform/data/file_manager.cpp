/*
 * Keeps one table layout in an SQLite file behind a single in-memory record buffer. Opening is
 * counted; the first open makes the table when allowed, and otherwise checks the stored indexes
 * against the declared keys. Each read fills the buffer, and holdRead then keeps the row's
 * position, a copy of what was read and the transaction it was read in. Each write runs through
 * frame/framed inside a Transaction: checkAsRead re-reads the row to detect another writer,
 * duplicateKey checks the unique keys, the row is written, and report turns the outcome into
 * messages. Protected text fields are sealed on write and revealed on read, and any key notice is
 * held until no transaction is open. Auto-numbered tables reserve a row in primeRecord; a later
 * insert fills that row, or cancelAutoInc removes it.
 */
#include "platform/data/file_manager.h"

#include "platform/core/date.h"
#include "platform/core/text.h"
#include "platform/data/secret_box.h"
#include "platform/data/transaction.h"
#include "platform/expr/bound_names.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <limits>
#include <utility>

#include <sqlite3.h>

namespace gig::platform {

namespace {

// Tries per round in numberAndAdd before the user is asked whether to go on.
constexpr int AutoNumberAttempts = 3;

// What a caller that does nothing more about a conflict tells the user.
QString genericConsequence(FileManager::Conflict conflict)
{
    return conflict == FileManager::Conflict::Deleted
               ? QStringLiteral("Nothing was written.")
               : QStringLiteral("It was left as it is now: read it again before changing it.");
}

bool passes(const FieldCheck &check, const Value &value)
{
    // A range is inclusive at both ends. For a list, the value must compare equal to one entry, so
    // an empty list rejects every value.
    if (check.kind == FieldCheck::Kind::Range)
        return Value::compare(value, check.low) >= 0 && Value::compare(value, check.high) <= 0;
    for (const Value &allowed : check.allowed) {
        if (Value::compare(value, allowed) == 0)
            return true;
    }
    return false;
}

} // namespace

FileManager::FileManager(const TableDef &table, ErrorManager &errors)
    : m_table(table)
    , m_errors(errors)
    , m_schema(table)
    , m_buffer(table)
    , m_create(table.createWhenMissing)
    , m_read(table)
{
    // Defaults and checks name fields by label, so a wrong label stops the program here rather
    // than failing at the first prime or validation.
    for (const FieldDefault &value : table.defaults) {
        if (table.fieldIndex(value.field) < 0)
            qFatal("Insert default of %s names an unknown field %s", qPrintable(table.label),
                   qPrintable(value.field));
    }
    for (const FieldCheck &check : table.checks) {
        if (table.fieldIndex(check.field) < 0)
            qFatal("Check of %s names an unknown field %s", qPrintable(table.label), qPrintable(check.field));
    }
}

FileManager::~FileManager()
{
    // Closures bound in bindNames share this handle, so after destruction they return an empty
    // Value instead of reading a freed buffer.
    if (m_bufferHandle)
        *m_bufferHandle = nullptr;
    m_db.close();
}

// The fields become known to expressions on this thread by their labels, reading the buffer.
void FileManager::bindNames()
{
    if (m_bufferHandle)
        return;
    // Each closure captures the field index and the shared handle, and reads the buffer when it is
    // called. An expression therefore sees the current value, not the value at binding time.
    m_bufferHandle = std::make_shared<const Record *>(&m_buffer);
    NameScope &scope = BoundNames::current().baseScope();
    for (int i = 0; i < m_buffer.fieldCount(); ++i) {
        scope.bindField(m_table.fields[std::size_t(i)].name, [handle = m_bufferHandle, i] {
            return *handle ? (*handle)->value(i) : Value();
        });
    }
}

Level FileManager::raise(Message message, MessageTexts texts)
{
    texts.file = m_table.label;
    return m_errors.raise(message, texts);
}

Level FileManager::failure(const QString &text)
{
    // Returns Notify whatever raise answers, so the caller always treats the write as failed.
    m_lastError = text;
    raise(Message::TransactionCancelled, {.errorText = text});
    return Level::Notify;
}

Level FileManager::notOpen()
{
    // Only records the text; no message is raised for a file that was never opened.
    m_lastError = QStringLiteral("File not open");
    return Level::Notify;
}

// ---- opening ----

Level FileManager::open()
{
    m_used = true;
    // Nested opens only count; only the first one touches the file.
    if (m_openCount > 0) {
        ++m_openCount;
        return Level::Ok;
    }
    const Level level = openFile();
    if (level != Level::Ok) {
        // The half-opened handle is closed so that the next open starts from nothing.
        m_db.close();
        return level;
    }
    m_openCount = 1;
    bindNames();
    return Level::Ok;
}

void FileManager::close()
{
    if (m_openCount == 0)
        return;
    // Only the close that balances the first open releases the file and forgets the read-only
    // state, the current record and any reserved row.
    if (--m_openCount == 0) {
        m_db.close();
        m_readOnly = false;
        m_position = 0;
        m_primedPosition = 0;
    }
}

bool FileManager::fileHasOtherLayout() const
{
    const QString path = m_table.filePath();
    // A missing file is not another layout: opening it can create the declared table.
    if (!QFileInfo::exists(path))
        return false;
    detail::SqliteDatabase db;
    // A file that cannot be opened read-only counts as another layout.
    if (db.open(path, false, true) != SQLITE_OK)
        return true;
    detail::SqliteStatement *tables = db.statement(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"));
    if (!tables)
        return true;
    bool anyTable = false;
    bool declared = false;
    int rc;
    while ((rc = tables->step()) == SQLITE_ROW) {
        anyTable = true;
        // The stored CREATE text must equal the declared one exactly. A file holding other tables
        // but not this one also counts as another layout.
        if (tables->text(0) == m_table.label)
            declared = tables->text(1) == m_schema.createTableSql();
    }
    tables->reset();
    // An empty file gets the table when it is opened; a file that is not a database at all
    // fails here.
    return rc != SQLITE_DONE || (anyTable && !declared);
}

Level FileManager::openFile()
{
    const QString path = m_table.filePath();
    const bool exists = QFileInfo::exists(path);
    // Without createWhenMissing, a missing file is an error; with it, the open below may create
    // the file.
    if (!exists && !m_create) {
        m_lastError = QStringLiteral("File not found");
        return raise(Message::FileAccessError, {.errorText = m_lastError});
    }
    const QString schemaSql = QStringLiteral("SELECT type, name, sql FROM sqlite_master");
    // Opens, and reads the schema, which waits for no lock on the first try.
    auto attempt = [&](bool readOnly, int waitMs) {
        int rc = m_db.open(path, !exists, readOnly);
        if (rc != SQLITE_OK)
            return rc;
        m_db.setBusyTimeout(waitMs);
        detail::SqliteStatement *schema = m_db.statement(schemaSql);
        if (!schema)
            return m_db.errorCode();
        while ((rc = schema->step()) == SQLITE_ROW) {
        }
        schema->reset();
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    int rc = attempt(false, 0);
    // The low byte is the primary result code, so extended BUSY/LOCKED codes match. The first try
    // does not wait; the second waits m_lockRecovery seconds.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) // locked by another program
        rc = attempt(false, m_lockRecovery * 1000);
    m_readOnly = false;
    // Still locked after waiting: the user is told, and the file is opened read-only with the same
    // wait.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        raise(Message::AccessDenied);
        m_readOnly = true;
        rc = attempt(true, m_lockRecovery * 1000);
    }
    if (rc != SQLITE_OK) {
        m_lastError = m_db.errorText();
        return raise(exists ? Message::FileAccessError : Message::FileCreationError, {.errorText = m_lastError});
    }
    // The handle can come back read-only even when writing was asked for; that case is treated
    // like a lock.
    if (m_db.isReadOnly() && !m_readOnly) {
        raise(Message::AccessDenied);
        m_readOnly = true;
    }
    // From here on, every statement waits up to m_lockRecovery seconds for a lock.
    m_db.setBusyTimeout(m_lockRecovery * 1000);
    // The file is still read when its journal cannot be set; each write then fails the same way.
    if (!m_readOnly) {
        if (const QString journal = m_db.useRollbackJournal(); !journal.isEmpty())
            failure(journal);
    }

    if (!hasTable()) {
        // A read-only handle cannot make the table even when creation is allowed.
        if (!m_create || m_readOnly) {
            m_lastError = QStringLiteral("no such table: %1").arg(m_table.label);
            return raise(Message::FileAccessError, {.errorText = m_lastError});
        }
        return createTable();
    }
    return checkKeys();
}

bool FileManager::hasTable()
{
    detail::SqliteStatement *table = m_db.statement(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    table->bindText(1, m_table.label);
    const bool found = table->step() == SQLITE_ROW;
    table->reset();
    return found;
}

Level FileManager::createTable()
{
    Transaction transaction(*this, m_lockRecovery);
    // Another program may have created it since it was looked for: seen inside the transaction.
    if (transaction.status() == Level::Ok && hasTable())
        return transaction.commit() == Level::Ok ? checkKeys() : raise(Message::FileCreationError, {.errorText = m_lastError});
    int rc = transaction.status() == Level::Ok ? m_db.exec(m_schema.createTableSql()) : m_db.errorCode();
    for (int key = 0; rc == SQLITE_OK && key < int(m_table.keys.size()); ++key) {
        // Primary keys get no index statement here. Building stops at the first failing statement,
        // and nothing is committed after a failure.
        if (m_table.keys[std::size_t(key)].kind != KeyKind::Primary)
            rc = m_db.exec(m_schema.createIndexSql(key));
    }
    if (rc == SQLITE_OK && transaction.commit() == Level::Ok)
        return Level::Ok;
    // If every statement ran, the failure was the commit, whose text is already in m_lastError.
    m_lastError = rc == SQLITE_OK ? m_lastError : m_db.errorText();
    return raise(Message::FileCreationError, {.errorText = m_lastError});
}

// A key whose index is missing or not as declared is invalid: it is rebuilt (messages 30, 29).
Level FileManager::checkKeys()
{
    QHash<QString, QString> indexes;
    detail::SqliteStatement *list = m_db.statement(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"));
    list->bindText(1, m_table.label);
    while (list->step() == SQLITE_ROW)
        indexes.insert(detail::quoted(list->text(0)), list->text(1));
    list->reset();

    std::vector<int> invalid;
    std::vector<int> older; // made before the case-blind collation
    for (int key = 0; key < int(m_table.keys.size()); ++key) {
        const QString sql = m_schema.createIndexSql(key);
        const QString stored = indexes.value(m_schema.indexName(key));
        // An empty declared statement means the key needs no index. A missing index reads as an
        // empty stored text, which then counts as invalid.
        if (sql.isEmpty() || stored == sql)
            continue;
        if (stored == m_schema.legacyIndexSql(key))
            older.push_back(key);
        else
            invalid.push_back(key);
    }
    if (invalid.empty() && older.empty())
        return Level::Ok;

    if (!invalid.empty())
        raise(Message::InvalidKey);
    int rc = SQLITE_OK;
    {
        Transaction transaction(*this, m_lockRecovery);
        // SQLITE_BUSY here only marks that the outer transaction could not begin, so the invalid
        // keys below are skipped.
        rc = transaction.status() == Level::Ok ? SQLITE_OK : SQLITE_BUSY;
        // Made anew without a word; a unique one whose records repeat a value under the new
        // folding keeps its old index (each write is still checked with the new folding).
        for (int key : older) {
            // Each older key gets its own nested transaction, so a rebuild that fails leaves just
            // that index as it was. The result is not fed into rc.
            Transaction rebuild(*this, m_lockRecovery);
            if (rc == SQLITE_OK && rebuild.status() == Level::Ok
                && m_db.exec(QStringLiteral("DROP INDEX %1").arg(m_schema.indexName(key))) == SQLITE_OK
                && m_db.exec(m_schema.createIndexSql(key)) == SQLITE_OK)
                rebuild.commit();
        }
        for (int key : invalid) {
            // Invalid keys stop at the first failure; KeyNotBuilt below then carries its text.
            if (rc == SQLITE_OK)
                rc = m_db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(m_schema.indexName(key)));
            if (rc == SQLITE_OK)
                rc = m_db.exec(m_schema.createIndexSql(key));
        }
        if (rc == SQLITE_OK && transaction.commit() == Level::Ok)
            return Level::Ok;
        if (rc != SQLITE_OK)
            m_lastError = m_db.errorText();
    }
    // Only the invalid keys' failure is reported; the older ones are retried at a later open.
    if (invalid.empty()) // older keys are made anew at a later open
        return Level::Ok;
    return raise(Message::KeyNotBuilt, {.errorText = m_lastError});
}

// ---- rows ----

void FileManager::readRow(const detail::SqliteStatement &statement, Record &record, qint64 &position) const
{
    // Column 0 holds the rowid, so the fields start at column 1.
    position = statement.integer(0);
    for (int i = 0; i < record.fieldCount(); ++i) {
        const FieldDef &field = m_table.fields[std::size_t(i)];
        const int column = i + 1;
        switch (field.type) {
        case FieldType::String:
        case FieldType::CString:
            // With m_keepSealed, the stored sealed text is put into the record unchanged.
            if (field.protectedAtRest && !m_keepSealed) {
                SecretBox::KeyNotice notice;
                record.set(i, SecretBox::reveal(statement.text(column), &notice));
                noteKey(notice, i, false);
            } else {
                record.set(i, statement.text(column));
            }
            break;
        case FieldType::Real:
            record.set(i, statement.real(column));
            break;
        case FieldType::Decimal:
            // The stored integer is scaled by 10^places: with 2 places, 12345 reads as 123.45.
            record.set(i, Decimal::fromScaled(statement.integer(column), field.places));
            break;
        default:
            // Long, Short, UShort, Byte and Date all read as integers.
            record.set(i, statement.integer(column));
            break;
        }
    }
}

void FileManager::bindField(detail::SqliteStatement &statement, int index, int field, const Value &value) const
{
    const FieldDef &def = m_table.fields[std::size_t(field)];
    switch (def.type) {
    case FieldType::String:
    case FieldType::CString:
        statement.bindText(index, clip(value.toString()));
        break;
    case FieldType::Real:
        statement.bindReal(index, value.toReal());
        break;
    case FieldType::Decimal:
        // The value is rounded to the declared places before being scaled: with 2 places, 123.45
        // binds 12345.
        statement.bindInteger(index, value.toDecimal().rounded(def.places).mantissa());
        break;
    default:
        statement.bindInteger(index, value.toInteger());
        break;
    }
}

void FileManager::bindStored(detail::SqliteStatement &statement, int index, int field, const Value &value) const
{
    if (!m_table.fields[std::size_t(field)].protectedAtRest || m_keepSealed) {
        bindField(statement, index, field, value);
        return;
    }
    SecretBox::KeyNotice notice;
    const std::optional<QString> sealed = SecretBox::protect(clip(value.toString()), &notice);
    noteKey(notice, field, !sealed);
    if (sealed)
        statement.bindText(index, *sealed);
    else
        statement.bindNull(index); // never the clear text: storedValue() keeps what is there
}

void FileManager::bindRecord(detail::SqliteStatement &statement, const Record &record, int first) const
{
    for (int i = 0; i < record.fieldCount(); ++i)
        bindStored(statement, first + i, i, record.value(i));
}

QString FileManager::storedValue(int field, const QString &kept) const
{
    // An insert passes '' as the kept text, so an unsealed protected field is stored empty. An
    // update passes the column itself, so the old sealed value stays.
    return m_table.fields[std::size_t(field)].protectedAtRest ? QStringLiteral("coalesce(?, %1)").arg(kept)
                                                              : QStringLiteral("?");
}

void FileManager::noteKey(const SecretBox::KeyNotice &notice, int field, bool notKept) const
{
    // The first one wins, but a value that was not saved outranks what reading found.
    const bool pending = m_keyNotice.kind != SecretBox::KeyNotice::Kind::None;
    // Example: a read notice is pending and a write notice arrives; the write notice replaces it.
    // A second read notice does not.
    if (notice.kind == SecretBox::KeyNotice::Kind::None || (pending && (m_keyNoticeNotKept || !notKept)))
        return;
    m_keyNotice = notice;
    m_keyNoticeField = field;
    m_keyNoticeNotKept = notKept;
}

void FileManager::tellAboutKey()
{
    using Kind = SecretBox::KeyNotice::Kind;
    // The notice stays held until a call made outside any transaction.
    if (m_db.inTransaction()) // showing a message waits for the user
        return;
    // The notice is cleared before raising, so each notice is told once.
    const SecretBox::KeyNotice notice = std::exchange(m_keyNotice, {});
    if (notice.kind == Kind::None)
        return;
    const FieldDef &def = m_table.fields[std::size_t(m_keyNoticeField)];
    MessageTexts texts{.file = QDir::toNativeSeparators(notice.keyFile),
                       .field = def.description.isEmpty() ? def.name : def.description};
    switch (notice.kind) {
    case Kind::MadePrivate:
        m_errors.raise(Message::ProtectionKeyMadePrivate, texts);
        break;
    case Kind::MadeAnew:
        texts.message = notice.setAside.isEmpty()
                            ? QStringLiteral("was missing")
                            : QStringLiteral("was damaged (it is kept as %1)").arg(QDir::toNativeSeparators(notice.setAside));
        m_errors.raise(Message::ProtectionKeyMadeAnew, texts);
        break;
    // Every other kind shows its reason, as a value not kept when a write produced it and as a
    // value not read otherwise.
    default:
        texts.errorText = notice.reason;
        m_errors.raise(m_keyNoticeNotKept ? Message::ProtectedValueNotKept : Message::ProtectedValueNotRead, texts);
        break;
    }
}

Level FileManager::readOne(detail::SqliteStatement *statement)
{
    if (!statement) {
        m_lastError = m_db.errorText();
        return Level::Notify;
    }
    const int rc = statement->step();
    if (rc == SQLITE_ROW) {
        qint64 position = 0;
        readRow(*statement, m_buffer, position);
        statement->reset();
        // The snapshot taken here is what checkAsRead later compares against before any write.
        holdRead(position);
        tellAboutKey();
        return Level::Ok;
    }
    m_lastError = rc == SQLITE_DONE ? QStringLiteral("Record not found") : m_db.errorText();
    statement->reset();
    return Level::Notify;
}

Level FileManager::fetch(int key)
{
    if (!isOpen())
        return notOpen();
    const std::vector<int> &fields = m_schema.keyFields(key);
    bool present = false;
    // At least one key field must be non-blank. If all are blank, no query runs and the result is
    // Record not found.
    for (int field : fields)
        present = present || !m_buffer.isBlankOrZero(field);
    if (!present) {
        m_lastError = QStringLiteral("Record not found");
        return Level::Notify;
    }
    QStringList equal;
    for (int c = 0; c < int(fields.size()); ++c)
        equal << m_schema.keyTerm(key, c) + QStringLiteral(" = ?");
    // Only rows where the key is present can match. For a non-unique key, ORDER BY rowid picks the
    // earliest record.
    detail::SqliteStatement *statement = m_db.statement(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4 ORDER BY rowid LIMIT 1")
            .arg(m_schema.selectColumns(), m_schema.tableName(), m_schema.keyPresentCondition(key),
                 equal.join(QStringLiteral(" AND "))));
    if (statement) {
        for (int c = 0; c < int(fields.size()); ++c)
            bindField(*statement, c + 1, fields[std::size_t(c)], m_buffer.value(fields[std::size_t(c)]));
    }
    return readOne(statement);
}

Level FileManager::fetchPosition(qint64 position)
{
    if (!isOpen())
        return notOpen();
    detail::SqliteStatement *statement = m_db.statement(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_schema.selectColumns(), m_schema.tableName()));
    if (statement)
        statement->bindInteger(1, position);
    return readOne(statement);
}

Level FileManager::first()
{
    if (!isOpen())
        return notOpen();
    return readOne(m_db.statement(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                                      .arg(m_schema.selectColumns(), m_schema.tableName())));
}

qint64 FileManager::recordCount()
{
    if (!isOpen())
        return 0;
    detail::SqliteStatement *statement =
        m_db.statement(QStringLiteral("SELECT count(*) FROM %1").arg(m_schema.tableName()));
    if (!statement)
        return 0;
    // A failed step also counts as 0 records.
    const qint64 count = statement->step() == SQLITE_ROW ? statement->integer(0) : 0;
    statement->reset();
    return count;
}

// ---- writing ----

FileManager::WriteOutcome FileManager::frame(const std::function<WriteOutcome()> &work)
{
    WriteOutcome result;
    // The work runs only if the transaction began, and the commit is tried only when the work
    // succeeded; any other path leaves the transaction uncommitted.
    Transaction transaction(*this);
    if (transaction.status() != Level::Ok) {
        result.error = m_lastError;
    } else {
        result = work();
        if (result.ok() && transaction.commit() != Level::Ok)
            result.error = m_lastError;
    }
    return result;
}

Level FileManager::framed(const std::function<WriteOutcome()> &work, WriteOutcome *outcome, OnConflict onConflict)
{
    const WriteOutcome result = frame(work);
    if (outcome)
        *outcome = result;
    // Called once the transaction has ended, so a held key notice can now be shown.
    tellAboutKey();
    return report(result, onConflict);
}

Message FileManager::conflictMessage(Conflict conflict)
{
    return conflict == Conflict::Deleted ? Message::RecordDeleted : Message::RecordChanged;
}

QString FileManager::conflictText(Conflict conflict) const
{
    return composeMessage(conflictMessage(conflict), {.file = m_table.label, .message = genericConsequence(conflict)});
}

Level FileManager::report(const WriteOutcome &outcome, OnConflict onConflict)
{
    // A conflict ranks above a duplicate key, which ranks above any other error.
    m_conflict = outcome.conflict;
    if (outcome.conflict != Conflict::None) {
        m_lastError = conflictText(outcome.conflict);
        // With any other OnConflict, the text goes only into m_lastError and no message is raised.
        if (onConflict == OnConflict::Report)
            raise(conflictMessage(outcome.conflict), {.message = genericConsequence(outcome.conflict)});
        return Level::Notify;
    }
    if (outcome.duplicateKey >= 0) {
        const QString &description = m_table.keys[std::size_t(outcome.duplicateKey)].description;
        m_lastError = QStringLiteral("Creates Duplicate Key");
        raise(Message::DuplicateKey, {.key = description, .message = description});
        return Level::Notify;
    }
    if (!outcome.error.isEmpty())
        return failure(outcome.error);
    return Level::Ok;
}

int FileManager::duplicateKey(const Record &record, qint64 self, QString &error, const std::vector<int> &written)
{
    for (int key = 0; key < int(m_table.keys.size()); ++key) {
        if (!m_table.keys[std::size_t(key)].isUnique())
            continue;
        const std::vector<int> &fields = m_schema.keyFields(key);
        // For a partial write, a unique key none of whose fields is written is not checked again.
        // An empty list means every field is written.
        if (!written.empty() && std::none_of(fields.begin(), fields.end(), [&](int field) {
                return std::find(written.begin(), written.end(), field) != written.end();
            }))
            continue;
        bool present = false;
        for (int field : fields)
            present = present || !record.isBlankOrZero(field);
        // A unique key with every field blank is not checked, so several records may share a blank
        // unique key.
        if (!present)
            continue;
        QStringList equal;
        for (int c = 0; c < int(fields.size()); ++c)
            equal << m_schema.keyTerm(key, c) + QStringLiteral(" = ?");
        detail::SqliteStatement *statement = m_db.statement(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3 AND rowid <> ? LIMIT 1")
                .arg(m_schema.tableName(), m_schema.keyPresentCondition(key), equal.join(QStringLiteral(" AND "))));
        if (!statement) {
            error = m_db.errorText();
            return -1;
        }
        for (int c = 0; c < int(fields.size()); ++c)
            bindField(*statement, c + 1, fields[std::size_t(c)], record.value(fields[std::size_t(c)]));
        // The rowid <> ? term excludes the record being written itself. A plain insert passes 0.
        statement->bindInteger(int(fields.size()) + 1, self);
        const int rc = statement->step();
        statement->reset();
        if (rc == SQLITE_ROW)
            return key;
        if (rc != SQLITE_DONE) {
            error = m_db.errorText();
            return -1;
        }
    }
    return -1;
}

int FileManager::insertRow(const Record &record, qint64 &position)
{
    QStringList columns;
    QStringList marks;
    for (int i = 0; i < record.fieldCount(); ++i) {
        columns << m_schema.column(i);
        marks << storedValue(i, QStringLiteral("''"));
    }
    detail::SqliteStatement *statement =
        m_db.statement(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(m_schema.tableName(), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    if (!statement)
        return m_db.errorCode();
    bindRecord(*statement, record, 1);
    const int rc = statement->step();
    statement->reset();
    if (rc != SQLITE_DONE)
        return rc;
    // The new record's position is the rowid SQLite just assigned.
    position = sqlite3_last_insert_rowid(m_db.handle());
    return SQLITE_OK;
}

int FileManager::updateRow(const Record &record, qint64 position, const std::vector<int> &fields)
{
    QStringList assignments;
    for (int i = 0; i < record.fieldCount(); ++i) {
        // An empty field list writes every column.
        if (fields.empty() || std::find(fields.begin(), fields.end(), i) != fields.end())
            assignments << m_schema.column(i) + QStringLiteral(" = ") + storedValue(i, m_schema.column(i));
    }
    detail::SqliteStatement *statement = m_db.statement(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                                            .arg(m_schema.tableName(), assignments.join(QStringLiteral(", "))));
    if (!statement)
        return m_db.errorCode();
    if (fields.empty()) {
        bindRecord(*statement, record, 1);
    } else {
        // Parameters are numbered in field order, the same order in which the SET list was built
        // above.
        int parameter = 0;
        for (int i = 0; i < record.fieldCount(); ++i) {
            if (std::find(fields.begin(), fields.end(), i) != fields.end())
                bindStored(*statement, ++parameter, i, record.value(i));
        }
    }
    // The rowid parameter always comes after the assignments.
    statement->bindInteger(int(assignments.size()) + 1, position);
    const int rc = statement->step();
    statement->reset();
    if (rc != SQLITE_DONE)
        return rc;
    // No row changed means the rowid is gone; rowError turns SQLITE_NOTFOUND into "no longer in
    // the file".
    return m_db.changes() == 1 ? SQLITE_OK : SQLITE_NOTFOUND;
}

int FileManager::deleteRow(qint64 position)
{
    detail::SqliteStatement *statement =
        m_db.statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_schema.tableName()));
    if (!statement)
        return m_db.errorCode();
    statement->bindInteger(1, position);
    const int rc = statement->step();
    statement->reset();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

qint64 FileManager::nextId(QString &error)
{
    detail::SqliteStatement *highest =
        m_db.statement(QStringLiteral("SELECT max(rowid) FROM %1").arg(m_schema.tableName()));
    if (!highest) {
        error = m_db.errorText();
        return 0;
    }
    const int rc = highest->step();
    // One above the highest rowid: 41 gives 42. An empty table gives 1, because negatives and an
    // empty max are raised to 0.
    const qint64 next = qMax<qint64>(highest->integer(0), 0) + 1;
    highest->reset();
    if (rc != SQLITE_ROW) {
        error = m_db.errorText();
        return 0;
    }
    // 0 marks failure, so the next number must fit a 32-bit LONG field.
    if (next > std::numeric_limits<qint32>::max()) {
        error = QStringLiteral("No number left");
        return 0;
    }
    return next;
}

namespace {

QString rowError(int rc, const detail::SqliteDatabase &db)
{
    if (rc == SQLITE_NOTFOUND)
        return QStringLiteral("The record is no longer in the file");
    return db.errorText();
}

} // namespace

Level FileManager::numberAndAdd()
{
    const int idField = m_schema.idField();
    for (;;) {
        // Each attempt has its own transaction and any failure moves to the next attempt. After
        // three failures the user is asked, and anything but Ok cancels.
        for (int attempt = 0; attempt < AutoNumberAttempts; ++attempt) {
            Transaction transaction(*this);
            if (transaction.status() != Level::Ok)
                continue;
            const qint64 next = nextId(m_lastError);
            if (next == 0)
                continue;
            // The number goes into the buffer and is written at once, reserving the row;
            // m_primedPosition lets a later insert update it.
            m_buffer.set(idField, next);
            qint64 position = 0;
            const int rc = insertRow(m_buffer, position);
            if (rc != SQLITE_OK) {
                m_lastError = rowError(rc, m_db);
                continue;
            }
            if (transaction.commit() == Level::Ok) {
                m_primedPosition = position;
                holdRead(position);
                return Level::Ok;
            }
        }
        const QString &key = m_table.keys[std::size_t(m_table.primaryKeyIndex())].description;
        if (raise(Message::AutoIncrementFailed, {.key = key, .errorText = m_lastError}) != Level::Ok)
            return Level::Cancelled;
    }
}

Level FileManager::primeRecord(bool keepBuffer)
{
    if (!isOpen())
        return notOpen();
    m_primedPosition = 0;
    if (!keepBuffer)
        m_buffer.clear();
    for (const FieldDefault &value : m_table.defaults)
        m_buffer.set(value.field, value.kind == FieldDefault::Kind::Today ? Value(today()) : value.value);
    // Without an id field, priming writes nothing.
    if (m_schema.idField() < 0)
        return Level::Ok;
    return numberAndAdd();
}

Level FileManager::cancelAutoInc()
{
    if (!isOpen())
        return notOpen();
    if (m_primedPosition == 0)
        return Level::Ok;
    const qint64 primed = m_primedPosition;
    const Level level = framed([&] {
        WriteOutcome outcome;
        const int rc = deleteRow(primed);
        if (rc != SQLITE_OK)
            outcome.error = rowError(rc, m_db);
        return outcome;
    });
    if (level == Level::Ok) {
        m_primedPosition = 0;
        // When the reserved row was also the current record, there is no current record any more.
        if (m_position == primed)
            m_position = 0;
    }
    return level;
}

Level FileManager::insert()
{
    if (!isOpen())
        return notOpen();
    if (validateRecord(true) != Level::Ok)
        return Level::Notify;
    const int idField = m_schema.idField();
    Record written = m_buffer;
    WriteOutcome outcome;
    const Level level = framed(
        [&] {
            WriteOutcome result;
            // A number is drawn only for an unreserved record with a blank id, so an id the user
            // typed in is kept.
            if (m_primedPosition == 0 && idField >= 0 && written.isBlankOrZero(idField)) {
                const qint64 next = nextId(result.error);
                if (next == 0)
                    return result;
                written.set(idField, next);
            }
            // Without a reserved row, m_primedPosition is 0, so the check excludes no existing
            // record.
            result.duplicateKey = duplicateKey(written, m_primedPosition, result.error);
            if (!result.ok())
                return result;
            result.position = m_primedPosition;
            // A reserved row is updated in place; otherwise a new row is inserted.
            const int rc = m_primedPosition ? updateRow(written, m_primedPosition)
                                            : insertRow(written, result.position);
            if (rc != SQLITE_OK)
                result.error = rowError(rc, m_db);
            else if (idField >= 0)
                result.position = written.value(idField).toInteger();
            return result;
        },
        &outcome);
    if (level != Level::Ok)
        return level;
    // The buffer takes the written copy, so it shows any number assigned inside the work.
    m_buffer = written;
    holdRead(outcome.position);
    m_primedPosition = 0;
    return Level::Ok;
}

FileManager::WriteOutcome FileManager::checkAsRead(Record *stored)
{
    WriteOutcome result;
    // Read inside the transaction still open: nothing else can have written it since (a mass
    // update's batch), so it need not be read again.
    if (m_readIn != 0 && m_readIn == m_db.transactionSerial()) {
        if (stored)
            *stored = m_read;
        return result;
    }
    Record now(m_table);
    Record &target = stored ? *stored : now;
    // No row and no error means the record was deleted; a read error passes through as an error
    // instead.
    if (!readStored(m_position, target, result.error)) {
        if (result.error.isEmpty())
            result.conflict = Conflict::Deleted;
    } else if (!(target == m_read)) {
        result.conflict = Conflict::Changed;
    }
    return result;
}

FileManager::WriteOutcome FileManager::writeUpdate(const std::vector<int> &fields, Record *stored)
{
    WriteOutcome result = checkAsRead(stored);
    if (!result.ok())
        return result;
    result.duplicateKey = duplicateKey(m_buffer, m_position, result.error, fields);
    if (!result.ok())
        return result;
    const int rc = updateRow(m_buffer, m_position, fields);
    if (rc != SQLITE_OK)
        result.error = rowError(rc, m_db);
    const int idField = m_schema.idField();
    result.position = idField >= 0 ? m_buffer.value(idField).toInteger() : m_position;
    return result;
}

Level FileManager::update(OnConflict onConflict)
{
    m_conflict = Conflict::None;
    if (!isOpen())
        return notOpen();
    if (m_position == 0) {
        m_lastError = QStringLiteral("No record to change");
        return Level::Notify;
    }
    if (validateRecord(true) != Level::Ok)
        return Level::Notify;
    WriteOutcome outcome;
    const Level level = framed([&] { return writeUpdate(); }, &outcome, onConflict);
    if (level == Level::Ok)
        holdRead(outcome.position);
    return level;
}

Level FileManager::tryUpdate(const std::vector<int> &fields)
{
    m_conflict = Conflict::None;
    if (!isOpen())
        return notOpen();
    if (m_position == 0) {
        m_lastError = QStringLiteral("No record to change");
        return Level::Notify;
    }
    // The same checks as validateRecord, but no message is raised: the composed text goes only
    // into m_lastError.
    for (const FieldCheck &check : m_table.checks) {
        if (!passes(check, m_buffer.value(check.field))) {
            m_lastError = composeMessage(check.kind == FieldCheck::Kind::Range ? Message::ValueOutOfRange
                                                                               : Message::ValueNotInList,
                                         {.field = check.fieldText, .message = check.messageText});
            return Level::Notify;
        }
    }
    const WriteOutcome outcome = frame([&] { return writeUpdate(fields); });
    // Reports like report does, but raises nothing and leaves every text in m_lastError.
    tellAboutKey();
    m_conflict = outcome.conflict;
    if (outcome.conflict != Conflict::None) {
        m_lastError = conflictText(outcome.conflict);
        return Level::Notify;
    }
    if (outcome.duplicateKey >= 0) {
        const QString &description = m_table.keys[std::size_t(outcome.duplicateKey)].description;
        m_lastError = composeMessage(Message::DuplicateKey, {.key = description, .message = description});
        return Level::Notify;
    }
    if (!outcome.ok()) {
        m_lastError = outcome.error;
        return Level::Notify;
    }
    holdRead(outcome.position);
    return Level::Ok;
}

Level FileManager::deleteRecord(OnConflict onConflict)
{
    m_conflict = Conflict::None;
    if (!isOpen())
        return notOpen();
    if (m_position == 0) {
        m_lastError = QStringLiteral("No record to delete");
        return Level::Notify;
    }
    const Level level = framed(
        [&] {
            WriteOutcome outcome = checkAsRead();
            if (!outcome.ok())
                return outcome;
            const int rc = deleteRow(m_position);
            if (rc != SQLITE_OK)
                outcome.error = rowError(rc, m_db);
            return outcome;
        },
        nullptr, onConflict);
    if (level == Level::Ok) {
        // Deleting the reserved row drops the reservation too.
        if (m_primedPosition == m_position)
            m_primedPosition = 0;
        // After a delete there is no current record, so the next update or delete needs a fresh
        // read.
        m_position = 0;
    }
    return level;
}

bool FileManager::readStored(qint64 position, Record &record, QString &error)
{
    error.clear();
    detail::SqliteStatement *statement = m_db.statement(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_schema.selectColumns(), m_schema.tableName()));
    if (!statement) {
        error = m_db.errorText();
        return false;
    }
    statement->bindInteger(1, position);
    const int rc = statement->step();
    // Passing the local copy lets readRow fill in the same position it was asked for.
    if (rc == SQLITE_ROW)
        readRow(*statement, record, position);
    else if (rc != SQLITE_DONE)
        error = m_db.errorText();
    statement->reset();
    return rc == SQLITE_ROW;
}

void FileManager::holdRead(qint64 position)
{
    m_position = position;
    // The copy taken here is the base that checkAsRead compares against.
    m_read = m_buffer;
    m_readIn = m_db.transactionSerial();
}

// ---- validation ----

Level FileManager::validateField(int field, bool showMessages)
{
    for (const FieldCheck &check : m_table.checks) {
        // A field may have several checks; the first one that fails decides the result.
        if (m_table.fieldIndex(check.field) != field)
            continue;
        if (passes(check, m_buffer.value(field)))
            continue;
        // Without messages the result is Notify; with messages it is whatever level raise returns.
        if (!showMessages)
            return Level::Notify;
        return raise(check.kind == FieldCheck::Kind::Range ? Message::ValueOutOfRange : Message::ValueNotInList,
                     {.field = check.fieldText, .message = check.messageText});
    }
    return Level::Ok;
}

Level FileManager::validateRecord(bool showMessages, int *failedField)
{
    // Fields are checked in declared order, and failedField receives the first one that fails.
    for (int field = 0; field < m_buffer.fieldCount(); ++field) {
        const Level level = validateField(field, showMessages);
        if (level != Level::Ok) {
            if (failedField)
                *failedField = field;
            return level;
        }
    }
    return Level::Ok;
}

} // namespace gig::platform
