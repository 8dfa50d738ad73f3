/*
 * Builds a form's field-history list by matching each field-showing control to a field of the
 * table.
 */
#include "maintenance/form_history.h"

namespace gig::system {

std::vector<platform::HistoryField> historyFields(const platform::WindowDecl &decl, const platform::TableDef &table)
{
    using platform::ControlKind;
    std::vector<platform::HistoryField> history;
    for (const platform::ControlDecl &control : decl.controls) {
        switch (control.kind) {
        case ControlKind::Entry:
        case ControlKind::Check:
        case ControlKind::Spin:
        case ControlKind::Text:
        case ControlKind::DropList:
            // A name not in the table gives a negative index and the control is skipped; a found
            // index is stored counted from 1, so index 0 becomes 1.
            if (const int field = table.fieldIndex(QString::fromLatin1(control.field)); field >= 0)
                history.push_back({control.number, field + 1});
            break;
        default:
            break;
        }
    }
    return history;
}

} // namespace gig::system
