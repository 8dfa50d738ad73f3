/*
 * Turns a table declaration into SQLite text: the table with one typed column per field, a partial
 * index per non-primary key, and the key terms, conditions and column lists that queries use. The
 * constructor resolves key components to field numbers once, stopping the program on a bad
 * declaration; the other methods only read.
 */
#include "platform/data/table_schema.h"

#include "platform/data/sqlite_database.h"
#include "platform/expr/sql_functions.h"

#include <QtGlobal>

namespace gig::platform::detail {

namespace {

// Every column is NOT NULL with a blank or zero default, the values keyPresentCondition treats as
// absent; types other than text and real are stored as integers.
QString columnType(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::String:
    case FieldType::CString:
        return QStringLiteral("TEXT NOT NULL DEFAULT ''");
    case FieldType::Real:
        return QStringLiteral("REAL NOT NULL DEFAULT 0");
    default:
        return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    }
}

} // namespace

TableSchema::TableSchema(const TableDef &table)
    : m_table(&table)
{
    // m_keyFields gets one entry per key, in key order, so a key number indexes both it and
    // table.keys.
    for (const KeyDef &key : table.keys) {
        std::vector<int> fields;
        for (const QString &component : key.components) {
            const int field = table.fieldIndex(component);
            if (field < 0)
                qFatal("Key %s of %s names an unknown field %s", qPrintable(key.name),
                       qPrintable(table.label), qPrintable(component));
            fields.push_back(field);
        }
        if (key.kind == KeyKind::Primary) {
            if (fields.size() != 1 || table.fields[std::size_t(fields[0])].type != FieldType::Long)
                qFatal("The primary key of %s must be one LONG field", qPrintable(table.label));
            m_idField = fields[0];
        }
        m_keyFields.push_back(std::move(fields));
    }
}

QString TableSchema::tableName() const
{
    return quoted(m_table->label);
}

QString TableSchema::column(int field) const
{
    return quoted(m_table->fields[std::size_t(field)].column());
}

QString TableSchema::createTableSql() const
{
    QStringList columns;
    for (int i = 0; i < int(m_table->fields.size()); ++i) {
        // The ID field becomes INTEGER PRIMARY KEY, which SQLite makes the row id itself, so
        // selectColumns' rowid and this column hold one value.
        columns << column(i) + QLatin1Char(' ')
                       + (i == m_idField ? QStringLiteral("INTEGER PRIMARY KEY")
                                         : columnType(m_table->fields[std::size_t(i)]));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(tableName(), columns.join(QStringLiteral(", ")));
}

QString TableSchema::indexName(int key) const
{
    const QString name = m_table->keys[std::size_t(key)].name;
    // Uses the part after the first colon, or the whole name when there is none: key gig:DateKey
    // of gigdates gives "gigdates_DateKey".
    return quoted(m_table->label + QLatin1Char('_') + name.mid(name.indexOf(QLatin1Char(':')) + 1));
}

QString TableSchema::createIndexSql(int key) const
{
    const KeyDef &def = m_table->keys[std::size_t(key)];
    if (def.kind == KeyKind::Primary)
        return {};
    QStringList terms;
    for (int c = 0; c < int(def.components.size()); ++c)
        terms << keyTerm(key, c);
    // The WHERE leaves rows whose components are all blank or zero out of the index, so a unique
    // key never clashes over them.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4) WHERE %5")
        .arg(def.isUnique() ? QStringLiteral("UNIQUE ") : QString(), indexName(key), tableName(),
             terms.join(QStringLiteral(", ")), keyPresentCondition(key));
}

QString TableSchema::legacyIndexSql(int key) const
{
    // Only the collation name differs from createIndexSql.
    return createIndexSql(key).replace(QStringLiteral(" COLLATE ") + QLatin1String(CaseBlindCollation),
                                       QStringLiteral(" COLLATE NOCASE"));
}

QString TableSchema::keyTerm(int key, int component) const
{
    const KeyDef &def = m_table->keys[std::size_t(key)];
    const int field = keyFields(key)[std::size_t(component)];
    QString term = column(field);
    // Numbers, and text of case-sensitive keys, compare as stored.
    if (m_table->fields[std::size_t(field)].isText() && !def.caseSensitive)
        term += QStringLiteral(" COLLATE ") + QLatin1String(CaseBlindCollation);
    return term;
}

QString TableSchema::keyPresentCondition(int key) const
{
    QStringList present;
    for (int field : keyFields(key)) {
        const FieldDef &def = m_table->fields[std::size_t(field)];
        // Trailing blanks are never stored, so a blank text is the empty text.
        present << column(field) + (def.isText() ? QStringLiteral(" <> ''") : QStringLiteral(" <> 0"));
    }
    // A key on name and date gives ("name" <> '' OR "date" <> 0); the parentheses keep the OR
    // whole when it is joined with AND.
    return QLatin1Char('(') + present.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString TableSchema::selectColumns(const QString &qualifier) const
{
    const QString prefix = qualifier.isEmpty() ? QString() : qualifier + QLatin1Char('.');
    // The row id comes first, so field i is result column i + 1.
    QStringList columns{prefix + QStringLiteral("rowid")};
    for (int i = 0; i < int(m_table->fields.size()); ++i)
        columns << prefix + column(i);
    return columns.join(QStringLiteral(", "));
}

} // namespace gig::platform::detail
