#include "platform/data/table_def.h"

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
        if (name.trimmed().compare(keys[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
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
    for (int i = 0; i < field; ++i)
        position += fields[std::size_t(i)].storageWidth();
    return position;
}

int TableDef::recordSize() const
{
    return fieldPosition(int(fields.size()));
}

QString TableDef::filePath() const
{
    return fileName + QStringLiteral(".db");
}

} // namespace gig::platform
