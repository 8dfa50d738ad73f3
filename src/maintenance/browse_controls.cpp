/*
 * Helpers for browse declarations: a list-box format string built from column descriptions, the
 * field list a browse reads, and standard button declarations.
 */
#include "maintenance/browse_controls.h"

#include <QByteArray>

#include <deque>

namespace gig::system {

using platform::ControlDecl;
using platform::ControlKind;

const char *listFormat(const platform::TableDef &table, const std::vector<BrowseColumn> &columns)
{
    // A deque keeps earlier entries in place as new ones are added, so each returned pointer stays
    // valid for the program's life; nothing is removed.
    static std::deque<QByteArray> formats; // one per browse, made with its declaration
    QByteArray &format = formats.emplace_back();
    for (const BrowseColumn &column : columns) {
        const platform::FieldId field = table.field(QString::fromLatin1(column.field));
        format += column.format;
        // An empty column picture falls back to the field definition's picture; each column's part
        // ends with '@'.
        format += *column.picture ? QByteArray(column.picture) : field.def().picture.toLatin1();
        format += '@';
    }
    return format.constData();
}

std::vector<const char *> listFields(const std::vector<BrowseColumn> &columns, std::initializer_list<const char *> more)
{
    std::vector<const char *> fields;
    for (const BrowseColumn &column : columns)
        fields.push_back(column.field);
    // Extra fields follow the columns' fields, in the order given.
    fields.insert(fields.end(), more);
    return fields;
}

ControlDecl viewButton(int number, const char *use)
{
    return {.number = number, .use = use, .kind = ControlKind::Button, .text = "&View"};
}

ControlDecl insertButton(int number, const char *use)
{
    return {.number = number, .use = use, .kind = ControlKind::Button, .text = "&Insert"};
}

ControlDecl changeButton(int number, const char *use)
{
    return {.number = number, .use = use, .kind = ControlKind::Button, .text = "&Change"};
}

ControlDecl deleteButton(int number, const char *use)
{
    return {.number = number, .use = use, .kind = ControlKind::Button, .text = "&Delete"};
}

ControlDecl closeButton(int number)
{
    return {.number = number, .use = "?CLOSE", .kind = ControlKind::Button, .text = "&Close"};
}

ControlDecl helpButton(int number)
{
    return {.number = number, .use = "?HELP", .kind = ControlKind::Button, .text = "&Help"};
}

ControlDecl sendToButton(int number)
{
    // Unlike the other buttons, Send To is declared disabled.
    return {.number = number, .use = "?SENDTO", .kind = ControlKind::Button, .text = "Send To", .disabled = true};
}

} // namespace gig::system
