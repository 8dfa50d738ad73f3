#pragma once

#include "platform/data/table_def.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace gig::platform::detail {

// How a table lies in its SQLite file: one table named by the label, one column per field
// named without prefix, the auto-numbered ID as INTEGER PRIMARY KEY (the row id), and one
// partial index per other key (only rows with some component not blank or zero).
class TableSchema {
public:
    explicit TableSchema(const TableDef &table);

    const TableDef &table() const { return *m_table; }
    // Field number of the ID column of the primary key, or -1.
    int idField() const { return m_idField; }
    // Field numbers of a key's components.
    const std::vector<int> &keyFields(int key) const { return m_keyFields[std::size_t(key)]; }

    QString tableName() const;
    QString createTableSql() const;
    QString indexName(int key) const;
    // Empty for the primary key, which is the row id itself.
    QString createIndexSql(int key) const;
    // The index as files made before the case-blind collation have it (SQLite's NOCASE,
    // which folds ASCII letters only).
    QString legacyIndexSql(int key) const;

    // A component as the key compares it: with the case-blind collation for case-blind text.
    QString keyTerm(int key, int component) const;
    QString column(int field) const;
    // The rows that are in the key: some component is not blank or zero.
    QString keyPresentCondition(int key) const;
    // "rowid", then every column in field order; each after "qualifier." when one is given.
    QString selectColumns(const QString &qualifier = {}) const;

private:
    const TableDef *m_table;
    int m_idField = -1;
    std::vector<std::vector<int>> m_keyFields;
};

} // namespace gig::platform::detail
