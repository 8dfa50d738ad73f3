/*
 * Builds, for one report type, the text the designer reads as its list of fields. Each entry is a
 * record of five '|'-terminated fields: text, two level numbers, expression and picture. The table
 * comes as a container under a heading, with one item per field. A heading and container of others
 * follow, holding the date prompt and user input.
 */
#include "reports/field_dictionary.h"

#include "reports/report_types.h"

#include "platform/data/table_def.h"

namespace gig::system {

namespace {

// The designer's levels: a heading, a container of items, an item.
struct Level {
    int first;
    int second;
};
constexpr Level kHeading{1, 0};
constexpr Level kContainer{2, -1};
constexpr Level kItem{5, 2};

void addEntry(QString &out, const QString &text, Level level, const QString &expression, const QString &picture = {})
{
    // Each record ends with '|', so records run on with no other separator. An entry without a
    // picture leaves that field empty, giving "||" before the next record.
    out += text + u'|' + QString::number(level.first) + u'|' + QString::number(level.second) + u'|' + expression
        + u'|' + picture + u'|';
}

} // namespace

QString fieldDictionary(const ReportType &type)
{
    const platform::TableDef &table = tableDef(type.table);
    const QString blank = QStringLiteral(" ");
    QString out;
    addEntry(out, QStringLiteral("@ProcessedFiles"), kHeading, type.typeName());
    addEntry(out, QString::fromLatin1(type.tableDescription), kContainer, table.label);
    for (const platform::FieldDef &field : table.fields)
        addEntry(out, field.description, kItem, field.name, field.picture);
    // The blank expression is a single space rather than an empty field.
    addEntry(out, QStringLiteral("@Others"), kHeading, blank);
    addEntry(out, QStringLiteral("@Functions"), kContainer, blank);
    addEntry(out, QString::fromLatin1(type.datePromptText), kItem, QString::fromLatin1(type.datePromptExpression));
    addEntry(out, QStringLiteral("User Input"), kItem, QString::fromLatin1(type.userPromptExpression));
    return out;
}

} // namespace gig::system
