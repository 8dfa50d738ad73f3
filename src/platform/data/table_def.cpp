/*
 * Looks up a table declaration's fields and keys by name, answering -1 or stopping the program
 * when one is missing. Also derives a record's byte layout from the fields' storage widths.
 */
#include "platform/data/table_def.h"

#include <QtGlobal>

namespace gig::platform {

int TableDef::fieldIndex(QStringView label) const
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (labelMatches(fields[i], label))
            return int(i);
    }
    return -1;
}

int TableDef::keyIndex(QStringView name) const
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Only the asked name is trimmed; the stored key name is compared as declared, ignoring
        // case.
        if (name.trimmed().compare(keys[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

FieldId TableDef::field(QStringView label) const
{
    const int index = fieldIndex(label);
    if (index < 0)
        qFatal("%s is not a field of the table %s", qPrintable(label.toString()), qPrintable(this->label));
    return FieldId(this, index);
}

FieldId TableDef::field(int index) const
{
    if (index < 0 || index >= int(fields.size()))
        qFatal("The table %s has no field number %d", qPrintable(label), index + 1);
    return FieldId(this, index);
}

int TableDef::key(QStringView name) const
{
    const int index = keyIndex(name);
    if (index < 0)
        qFatal("%s is not a key of the table %s", qPrintable(name.toString()), qPrintable(label));
    return index;
}

const FieldDef &FieldId::def() const
{
    // There is no range check here: a FieldId with a table is made only by field(), which checks.
    return m_table->fields[std::size_t(m_index)];
}

int TableDef::primaryKeyIndex() const
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].kind == KeyKind::Primary)
            return int(i);
    }
    return -1;
}

int TableDef::fieldPosition(int field) const
{
    int position = 0;
    // Sums the widths of the fields before it: widths 4, 20 and 8 put field 2 at 24.
    for (int i = 0; i < field; ++i)
        position += fields[std::size_t(i)].storageWidth();
    return position;
}

int TableDef::recordSize() const
{
    // Asks for the position one past the last field, so widths 4, 20 and 8 give 32.
    return fieldPosition(int(fields.size()));
}

QString TableDef::filePath() const
{
    return fileName + QStringLiteral(".db");
}

} // namespace gig::platform
