/*
 * Ties a table's file manager to its related tables. A loader adds the relations once, on first
 * need. open and close bring the related files along. update carries changed parent link values
 * into child records, and deleteRecord refuses to delete a parent that child rows still reference.
 * On that relation path, the child files a rule needs are opened and attached to the parent's
 * SQLite connection under a "rel_" alias. One transaction framed by the file manager then covers
 * the parent write and every child statement, and the children are closed again afterwards
 * whatever the outcome.
 */
#include "platform/data/relation_manager.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace gig::platform {

namespace {

// Turns a field label into its index in the table; an unknown label ends the program here rather
// than leaving a relation with a negative index.
int fieldOf(const TableDef &table, const QString &label)
{
    const int field = table.fieldIndex(label);
    if (field < 0)
        qFatal("A relation of %s names an unknown field %s", qPrintable(table.label), qPrintable(label));
    return field;
}

} // namespace

RelationManager::RelationManager(FileManager &file)
    : m_file(file)
{
}

RelationManager::~RelationManager() = default;

void RelationManager::setRelationLoader(std::function<void(RelationManager &)> loader)
{
    m_loader = std::move(loader);
}

void RelationManager::addChild(RelationManager &child, const QString &childKey, std::vector<FieldLink> links,
                               bool cascadeUpdate, bool restrictDelete)
{
    Relation relation;
    relation.other = &child;
    // A negative child key marks a relation that is not a child (see isChild), so an unknown key
    // must stop here.
    relation.childKey = child.file().table().keyIndex(childKey);
    if (relation.childKey < 0)
        qFatal("A relation of %s names an unknown key %s", qPrintable(m_file.table().label), qPrintable(childKey));
    // Link fields are kept as two parallel index lists: entry i of parentFields pairs with entry i
    // of childFields, and update and delete rely on that pairing when binding values.
    for (const FieldLink &link : links) {
        relation.parentFields.push_back(fieldOf(m_file.table(), link.parentField));
        relation.childFields.push_back(fieldOf(child.file().table(), link.childField));
    }
    relation.cascadeUpdate = cascadeUpdate;
    relation.restrictDelete = restrictDelete;
    m_relations.push_back(std::move(relation));
}

// With no key, fields or rules, childKey stays -1, so isChild() is false and update, delete and
// prepareChildren skip it; open still opens its file when open-related is set.
void RelationManager::addRelated(RelationManager &related)
{
    Relation relation;
    relation.other = &related;
    m_relations.push_back(std::move(relation));
}

std::vector<RelationManager *> RelationManager::related() const
{
    std::vector<RelationManager *> result;
    for (const Relation &relation : m_relations)
        result.push_back(relation.other);
    return result;
}

void RelationManager::ensureRelations()
{
    if (m_relationsAdded)
        return;
    // The flag is set before the loader runs, so the loader runs at most once even if it calls
    // back into open, update or deleteRecord.
    m_relationsAdded = true;
    if (m_loader)
        m_loader(*this);
}

Level RelationManager::open()
{
    ensureRelations();
    Level level = m_file.open();
    // Related files are opened only on the first open of this file; nested opens rely on what the
    // first one did, and a failed own open returns at once.
    if (level != Level::Ok || !m_openRelated || m_file.openCount() > 1)
        return level;
    for (const Relation &relation : m_relations) {
        level = relation.other->file().open();
        if (level != Level::Ok) {
            // close() closes the related files opened so far and this file too, because its open
            // count is 1 at this point.
            close();
            return level;
        }
        m_openedRelated.push_back(&relation.other->file());
    }
    return Level::Ok;
}

void RelationManager::close()
{
    // Related files are closed only when this close ends the open that opened them, mirroring
    // open.
    if (m_file.openCount() == 1) {
        for (FileManager *file : m_openedRelated)
            file->close();
        m_openedRelated.clear();
    }
    m_file.close();
}

QString RelationManager::attachedName(const Relation &relation) const
{
    // The schema name under which a child is attached; prepareChildren looks for the same name,
    // unquoted, in the database list.
    return detail::quoted(QStringLiteral("rel_") + relation.other->file().table().label);
}

Level RelationManager::prepareChildren(bool forUpdate, std::vector<FileManager *> &opened)
{
    detail::SqliteDatabase &db = m_file.database();
    for (const Relation &relation : m_relations) {
        // Only child relations whose rule applies are handled: cascade update when forUpdate is
        // true, restrict delete otherwise.
        if (!relation.isChild() || !(forUpdate ? relation.cascadeUpdate : relation.restrictDelete))
            continue;
        FileManager &child = relation.other->file();
        const Level level = child.open();
        if (level != Level::Ok)
            return level;
        // Each child is recorded as soon as it opens, so the caller closes exactly what was opened
        // even after an early return below.
        opened.push_back(&child);

        const QString alias = attachedName(relation);
        detail::SqliteStatement *listed =
            db.statement(QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?"));
        if (!listed)
            return m_file.failure(db.errorText());
        listed->bindText(1, QStringLiteral("rel_") + child.table().label);
        const bool attached = listed->step() == SQLITE_ROW;
        listed->reset();
        // A child already attached to this connection by an earlier call is not attached again.
        if (attached)
            continue;
        detail::SqliteStatement *attach = db.statement(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias));
        if (!attach)
            return m_file.failure(db.errorText());
        // The engine is given an absolute path, so the attach does not depend on the working
        // folder.
        attach->bindText(1, QFileInfo(child.table().filePath()).absoluteFilePath());
        const int rc = attach->step();
        attach->reset();
        if (rc != SQLITE_DONE)
            return m_file.failure(db.errorText());
        // Every schema on the connection is switched to a rollback journal so that a commit
        // spanning parent and child files is atomic across them; a schema that keeps another mode
        // fails the call with the engine's answer.
        if (const QString journal = db.useRollbackJournal(); !journal.isEmpty())
            return m_file.failure(journal);
    }
    return Level::Ok;
}

namespace {

// "column = ?" terms for the link fields of a child, compared as the child's key compares them.
QString linkCondition(const detail::TableSchema &child, int childKey, const std::vector<int> &childFields)
{
    QStringList terms;
    const std::vector<int> &keyFields = child.keyFields(childKey);
    for (int field : childFields) {
        QString term = child.column(field);
        // A link field that is part of the child's key is compared through that key's term, so it
        // matches as the key matches; other link fields are compared by plain column.
        for (int c = 0; c < int(keyFields.size()); ++c) {
            if (keyFields[std::size_t(c)] == field)
                term = child.keyTerm(childKey, c);
        }
        terms << term + QStringLiteral(" = ?");
    }
    // With two link fields a and b this gives "<key present> AND a = ? AND b = ?".
    return child.keyPresentCondition(childKey) + QStringLiteral(" AND ") + terms.join(QStringLiteral(" AND "));
}

} // namespace

Level RelationManager::update(FileManager::OnConflict onConflict)
{
    ensureRelations();
    bool cascades = false;
    for (const Relation &relation : m_relations)
        cascades = cascades || (relation.isChild() && relation.cascadeUpdate);
    // With no cascading child, a closed file or no current record (position 0), the plain file
    // update does the whole job.
    if (!cascades || !m_file.isOpen() || m_file.position() == 0)
        return m_file.update(onConflict);
    m_file.m_conflict = FileManager::Conflict::None;
    // Validation runs before any child is opened, so an invalid buffer returns Notify with nothing
    // opened or written.
    if (m_file.validateRecord(true) != Level::Ok)
        return Level::Notify;

    std::vector<FileManager *> opened;
    Level level = prepareChildren(true, opened);
    if (level == Level::Ok) {
        detail::SqliteDatabase &db = m_file.database();
        Record stored(m_file.table());
        FileManager::WriteOutcome outcome;
        // Everything inside framed runs in one transaction. The parent row is written first, with
        // its values before the write copied into stored, and then each cascading child is
        // updated.
        level = m_file.framed(
            [&] {
                FileManager::WriteOutcome result = m_file.writeUpdate({}, &stored);
                for (const Relation &relation : m_relations) {
                    // Once an error is set, the remaining relations are skipped and the error goes
                    // back to framed.
                    if (!result.ok() || !relation.isChild() || !relation.cascadeUpdate)
                        continue;
                    const Record &now = m_file.buffer();
                    bool changed = false;
                    // Only a change in a linked parent field is carried; a changed field outside
                    // parentFields leaves the children untouched.
                    for (int field : relation.parentFields)
                        changed = changed || Value::compare(now.value(field), stored.value(field)) != 0;
                    if (!changed)
                        continue;
                    FileManager &child = relation.other->file();
                    const detail::TableSchema &schema = child.schema();
                    QStringList assignments;
                    for (int field : relation.childFields)
                        assignments << schema.column(field) + QStringLiteral(" = ?");
                    detail::SqliteStatement *carry = db.statement(
                        QStringLiteral("UPDATE %1.%2 SET %3 WHERE %4")
                            .arg(attachedName(relation), schema.tableName(), assignments.join(QStringLiteral(", ")),
                                 linkCondition(schema, relation.childKey, relation.childFields)));
                    if (!carry) {
                        result.error = db.errorText();
                        continue;
                    }
                    const int links = int(relation.childFields.size());
                    // Placeholders 1..n take the new parent values for SET, and n+1..2n take the
                    // old values for the WHERE. With two links, the new values go to 1 and 2 and
                    // the old to 3 and 4, each bound as the child field's type.
                    for (int i = 0; i < links; ++i) {
                        const int childField = relation.childFields[std::size_t(i)];
                        const int parentField = relation.parentFields[std::size_t(i)];
                        child.bindField(*carry, i + 1, childField, now.value(parentField));
                        child.bindField(*carry, links + i + 1, childField, stored.value(parentField));
                    }
                    if (carry->step() != SQLITE_DONE)
                        result.error = db.errorText();
                    carry->reset();
                }
                return result;
            },
            &outcome, onConflict);
        if (level == Level::Ok)
            m_file.holdRead(outcome.position);
    }
    // Children are closed whatever the outcome of the update.
    for (FileManager *file : opened)
        file->close();
    return level;
}

Level RelationManager::deleteRecord(FileManager::OnConflict onConflict)
{
    ensureRelations();
    bool restricts = false;
    for (const Relation &relation : m_relations)
        restricts = restricts || (relation.isChild() && relation.restrictDelete);
    if (!restricts || !m_file.isOpen() || m_file.position() == 0)
        return m_file.deleteRecord(onConflict);
    m_file.m_conflict = FileManager::Conflict::None;

    std::vector<FileManager *> opened;
    Level level = prepareChildren(false, opened);
    // Set inside the transaction when a restricting child still has a matching row, and read after
    // framed to report the refusal.
    const Relation *referencing = nullptr;
    if (level == Level::Ok) {
        detail::SqliteDatabase &db = m_file.database();
        Record stored(m_file.table());
        level = m_file.framed(
            [&] {
                // The stored row is read and checked first; a failure there ends the transaction
                // before any child is searched.
                FileManager::WriteOutcome result = m_file.checkAsRead(&stored);
                if (!result.ok())
                    return result;
                for (const Relation &relation : m_relations) {
                    if (!relation.isChild() || !relation.restrictDelete)
                        continue;
                    bool linked = false;
                    for (int field : relation.parentFields)
                        linked = linked || !stored.isBlankOrZero(field);
                    if (!linked)
                        continue;
                    FileManager &child = relation.other->file();
                    const detail::TableSchema &schema = child.schema();
                    detail::SqliteStatement *find = db.statement(
                        QStringLiteral("SELECT 1 FROM %1.%2 WHERE %3 LIMIT 1")
                            .arg(attachedName(relation), schema.tableName(),
                                 linkCondition(schema, relation.childKey, relation.childFields)));
                    if (!find) {
                        result.error = db.errorText();
                        return result;
                    }
                    for (int i = 0; i < int(relation.childFields.size()); ++i)
                        child.bindField(*find, i + 1, relation.childFields[std::size_t(i)],
                                        stored.value(relation.parentFields[std::size_t(i)]));
                    const int rc = find->step();
                    find->reset();
                    // One matching row is enough (LIMIT 1). Returning with no error and no write
                    // lets framed finish normally, and the refusal is reported after it.
                    if (rc == SQLITE_ROW) {
                        referencing = &relation;
                        return result; // nothing written: the transaction ends empty
                    }
                    if (rc != SQLITE_DONE) {
                        result.error = db.errorText();
                        return result;
                    }
                }
                const int rc = m_file.deleteRow(m_file.position());
                if (rc != SQLITE_OK)
                    result.error = db.errorText();
                return result;
            },
            nullptr, onConflict);
    }
    for (FileManager *file : opened)
        file->close();
    // The transaction itself succeeded, so level is Ok; the referencing child's table label goes
    // into the raised message, and the caller gets Notify.
    if (level == Level::Ok && referencing) {
        m_file.m_lastError = QStringLiteral("Record is referenced");
        m_file.errors().raise(Message::ReferencedOnDelete, {.file = referencing->other->file().table().label});
        return Level::Notify;
    }
    if (level == Level::Ok)
        m_file.m_position = 0;
    return level;
}

} // namespace gig::platform
