/*
 * Serves a fixed table of rows as a record source. next() copies each row into a shared buffer,
 * and fields found by name read through that buffer. saveBuffer keeps the current and previous
 * records so the buffer can be set back to either one.
 */
#include "platform/report/row_record_source.h"

namespace gig::platform {

RowRecordSource::RowRecordSource(const QStringList &columns, std::vector<std::vector<Value>> rows)
    : m_columns(columns)
    , m_rows(std::move(rows))
    , m_buffer(std::make_shared<std::vector<Value>>(columns.size()))
    , m_current(columns.size())
    , m_previous(columns.size())
{
}

bool RowRecordSource::open(QString *)
{
    m_next = 0;
    return true;
}

bool RowRecordSource::next()
{
    if (m_next >= m_rows.size())
        return false;
    // Short rows are padded and long rows cut to the column count before the copy, so a field's
    // column index always falls inside the buffer.
    std::vector<Value> &row = m_rows[m_next++];
    row.resize(m_columns.size());
    *m_buffer = row;
    return true;
}

void RowRecordSource::saveBuffer()
{
    m_previous = m_current;
    m_current = *m_buffer;
}

void RowRecordSource::restoreBuffer()
{
    *m_buffer = m_current;
}

void RowRecordSource::restorePrevious()
{
    *m_buffer = m_previous;
}

std::shared_ptr<const BoundField> RowRecordSource::findField(const QString &name) const
{
    qsizetype column = 0;
    while (column < m_columns.size()
           && m_columns.at(column).compare(name, Qt::CaseInsensitive) != 0)
        ++column;
    if (column == m_columns.size())
        return nullptr;
    // Names match case-blind; the lambda holds its own reference to the shared buffer, so the
    // field reads whatever record next() or a restore last left there.
    auto buffer = m_buffer;
    return std::make_shared<BoundField>(
        BoundField{m_columns.at(column), [buffer, column] { return (*buffer)[column]; }});
}

} // namespace gig::platform
