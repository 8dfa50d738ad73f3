#pragma once

#include "platform/data/file_manager.h"
#include "platform/errors/level.h"

#include <QString>

#include <functional>
#include <vector>

namespace gig::platform {

// A table seen with its related tables. It opens them together (setOpenRelated) and carries
// changes and deletions across its relations, each framed in one transaction over every file
// involved, so a carried change is written wholly or not at all.
//
// Relations are added the first time they are needed on the thread (open, update, delete), by
// the loader that the table's owner sets. In a relation this table is the parent: the child's
// link fields hold the values of the parent's; the child is reached through a key on them.
//   cascade update:  changing the parent's link values changes them in every child record.
//   restrict delete: a parent that still has child records is not deleted (message 33,
//                    naming the child table).
class RelationManager {
public:
    explicit RelationManager(FileManager &file);
    ~RelationManager();
    RelationManager(const RelationManager &) = delete;
    RelationManager &operator=(const RelationManager &) = delete;

    FileManager &file() { return m_file; }

    struct FieldLink {
        QString parentField;
        QString childField;
    };
    void setRelationLoader(std::function<void(RelationManager &)> loader);
    void addChild(RelationManager &child, const QString &childKey, std::vector<FieldLink> links,
                  bool cascadeUpdate, bool restrictDelete);
    // A related table without rules (the parent, seen from a child).
    void addRelated(RelationManager &related);
    bool relationsAdded() const { return m_relationsAdded; }
    // Related tables, in the order added.
    std::vector<RelationManager *> related() const;

    // With open-related set, open() also opens the related tables' files, close() closes them.
    void setOpenRelated(bool openRelated) { m_openRelated = openRelated; }
    Level open();
    void close();

    Level insert() { return m_file.insert(); }
    // Writes the record in the buffer and carries changed link values to the children. As the
    // file manager's update and deleteRecord, these leave alone a record that was changed or
    // deleted elsewhere since it was read (FileManager::lastConflict()).
    Level update(FileManager::OnConflict onConflict = FileManager::OnConflict::Report);
    // Deletes the record in the buffer unless a restricting child still refers to it.
    Level deleteRecord(FileManager::OnConflict onConflict = FileManager::OnConflict::Report);

private:
    struct Relation {
        RelationManager *other = nullptr;
        int childKey = -1;
        std::vector<int> parentFields;
        std::vector<int> childFields;
        bool cascadeUpdate = false;
        bool restrictDelete = false;
        bool isChild() const { return childKey >= 0; }
    };

    void ensureRelations();
    // Opens each child file that a rule needs and attaches it to this file's connection.
    Level prepareChildren(bool forUpdate, std::vector<FileManager *> &opened);
    QString attachedName(const Relation &relation) const;

    FileManager &m_file;
    std::function<void(RelationManager &)> m_loader;
    std::vector<Relation> m_relations;
    bool m_relationsAdded = false;
    bool m_openRelated = false;
    std::vector<FileManager *> m_openedRelated;
};

} // namespace gig::platform
