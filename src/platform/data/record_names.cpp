/*
 * Binds an expression's field names to whatever record a shared holder points at when the
 * expression is evaluated. Names that are not this table's are passed on to the thread's bound
 * names.
 */
#include "platform/data/record_names.h"

#include "platform/expr/bound_names.h"

namespace gig::platform {

RecordNames::RecordNames(const TableDef &table, std::shared_ptr<const Record *> record)
    : m_table(table)
    , m_record(std::move(record))
{
}

std::shared_ptr<const BoundField> RecordNames::findField(const QString &name) const
{
    // Only a name with a colon is looked up as this table's label. A name without one, or a label
    // this table lacks, goes to the bound names.
    const int field = name.contains(QLatin1Char(':')) ? m_table.fieldIndex(name) : -1;
    if (field < 0)
        return BoundNames::current().findField(name);
    // The reader keeps its own reference to the holder. Once the holder is cleared, the reader
    // gives an empty Value instead of reading a record.
    return std::make_shared<BoundField>(BoundField{name, [record = m_record, field] {
                                                       return *record ? (*record)->value(field) : Value();
                                                   }});
}

std::shared_ptr<const BoundFunction> RecordNames::findFunction(const QString &name) const
{
    return BoundNames::current().findFunction(name);
}

} // namespace gig::platform
