#pragma once

#include "platform/data/record.h"
#include "platform/expr/name_resolver.h"

#include <memory>

namespace gig::platform {

// Names for compiling an expression over one table's records: the table's own labels read the
// record the holder points at when the expression is evaluated (nothing while it points at
// none), any other name is looked up in the running thread's bound names.
class RecordNames : public NameResolver {
public:
    RecordNames(const TableDef &table, std::shared_ptr<const Record *> record);

    std::shared_ptr<const BoundField> findField(const QString &name) const override;
    std::shared_ptr<const BoundFunction> findFunction(const QString &name) const override;

private:
    const TableDef &m_table;
    std::shared_ptr<const Record *> m_record;
};

} // namespace gig::platform
