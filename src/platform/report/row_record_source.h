#pragma once

#include "platform/core/value.h"
#include "platform/expr/name_resolver.h"
#include "platform/report/record_source.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace gig::platform {

// A record source over rows held in memory, for reports built in code: each column is bound
// under its name (case-blind) to the record buffer, so pass the source as the renderer's names.
class RowRecordSource : public RecordSource, public NameResolver {
public:
    RowRecordSource(const QStringList &columns, std::vector<std::vector<Value>> rows);

    bool open(QString *errorText) override;
    bool next() override;
    void close() override {}
    void saveBuffer() override;
    void restoreBuffer() override;
    void restorePrevious() override;
    qint64 expectedRecords() const override { return qint64(m_rows.size()); }

    std::shared_ptr<const BoundField> findField(const QString &name) const override;
    std::shared_ptr<const BoundFunction> findFunction(const QString &) const override
    {
        return nullptr;
    }

private:
    QStringList m_columns;
    std::vector<std::vector<Value>> m_rows;
    std::size_t m_next = 0;
    std::shared_ptr<std::vector<Value>> m_buffer;
    std::vector<Value> m_current;
    std::vector<Value> m_previous;
};

} // namespace gig::platform
