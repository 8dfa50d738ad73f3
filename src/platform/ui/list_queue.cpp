/*
 * Reads a row's fields by number from 1 and writes a coloured column's four colour fields, growing
 * the row when it is too short.
 */
#include "platform/ui/list_queue.h"

namespace gig::platform {

const Value &QueueRow::field(int number) const
{
    static const Value none;
    if (number < 1 || std::size_t(number) > fields.size())
        return none;
    return fields[std::size_t(number - 1)];
}

void QueueRow::setColours(int dataField, qint32 text, qint32 background, qint32 selectedText,
                          qint32 selectedBackground)
{
    const qint32 colours[] = {text, background, selectedText, selectedBackground};
    // dataField counts from 1, so fields[dataField] is the next field: with dataField 3 the
    // colours go to indices 3 to 6 (fields 4 to 7), and the row grows to 7 entries.
    if (fields.size() < std::size_t(dataField + 4))
        fields.resize(std::size_t(dataField + 4));
    for (int i = 0; i < 4; ++i)
        fields[std::size_t(dataField + i)] = qint64(colours[i]);
}

} // namespace gig::platform
