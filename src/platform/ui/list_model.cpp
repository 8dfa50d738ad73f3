/*
 * Serves a ListQueue to Qt views through a ListFormat: each row is a queue row and each column a
 * format column, whose data field is shown through the Picture built for it in the constructor.
 * The model keeps only a pointer to the queue, so after the queue's rows change the owner must
 * call refresh(), which compares the queue's size with m_rows and tells views which rows were
 * removed, changed or added. The colour roles read the four fields after a coloured column's data
 * field, and a link colour fills in the text colour where the row gives none.
 */
#include "platform/ui/list_model.h"

#include "platform/core/shown_text.h"
#include "platform/ui/colour_ref.h"

namespace gig::platform::detail {

namespace {

Qt::Alignment alignmentOf(Justify justify)
{
    // Decimal has no alignment of its own here and shows right-aligned, as Right does.
    switch (justify) {
    case Justify::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case Justify::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Justify::Right:
    case Justify::Decimal: return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A colour field's colour; no value for the default (-1).
QVariant colourField(const QueueRow &row, int number)
{
    const qint64 ref = row.field(number).toInteger();
    // A string field or -1 gives no value, so the view keeps its own colour; any other integer is
    // read as a colour reference cut to 32 bits.
    if (row.field(number).isString() || ref == -1)
        return {};
    return colourFromRef(qint32(ref));
}

} // namespace

ListModel::ListModel(const ListFormat &format, QObject *parent)
    : QAbstractTableModel(parent), m_format(format)
{
    // m_pictures[i] belongs to columns[i]; data() and picture() index it by column number.
    for (const ListColumn &column : m_format.columns)
        m_pictures.emplace_back(column.picture);
}

void ListModel::setQueue(const ListQueue *queue)
{
    m_queue = queue;
    refresh();
}

void ListModel::refresh()
{
    // Rows are added and removed rather than the model reset, which would also reset the
    // header and with it the columns' widths.
    const int rows = m_queue ? int(m_queue->size()) : 0;
    // Rows are removed first, so views never ask for rows the queue no longer has. For example,
    // with 10 rows told and 7 in the queue, rows 7 to 9 are removed and then rows 0 to 6 are
    // marked changed.
    if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    // The kept rows were already marked changed above, and only the new ones are inserted: going
    // from 7 rows told to 12 inserts rows 7 to 11.
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

void ListModel::setHeaderText(int column, const QString &text)
{
    // An out-of-range column or unchanged text sends no signal.
    if (column < 0 || column >= int(m_format.columns.size()) || m_format.columns[std::size_t(column)].header == text)
        return;
    m_format.columns[std::size_t(column)].header = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListModel::setLinkColour(int column, qint32 colour)
{
    m_linkColours[column] = colourFromRef(colour);
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_format.columns.size());
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    // Checking the row against the queue's size covers a queue that has shrunk since the last
    // refresh().
    if (!m_queue || !index.isValid() || index.row() >= m_rows || index.row() >= int(m_queue->size()))
        return {};
    const ListColumn &column = m_format.columns[std::size_t(index.column())];
    const QueueRow &row = (*m_queue)[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // A cell is one line: a value's line breaks would leave only its first line showing.
        return onOneLine(m_pictures[std::size_t(index.column())].format(row.field(column.fieldNo)));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(column.justify));
    case IndentRole:
        return column.indent;
    case Qt::ForegroundRole: {
        const QVariant own = column.coloured ? colourField(row, column.fieldNo + 1) : QVariant();
        const auto link = m_linkColours.find(index.column());
        // The row's own text colour wins; the link colour is used only when the row gives none.
        return own.isValid() || link == m_linkColours.end() ? own : QVariant(link->second);
    }
    case Qt::BackgroundRole:
        return column.coloured ? colourField(row, column.fieldNo + 2) : QVariant();
    case SelectedTextRole:
        return column.coloured ? colourField(row, column.fieldNo + 3) : QVariant();
    case SelectedBackgroundRole:
        return column.coloured ? colourField(row, column.fieldNo + 4) : QVariant();
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_format.columns.size()))
        return {};
    const ListColumn &column = m_format.columns[std::size_t(section)];
    if (role == Qt::DisplayRole)
        return column.header;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(column.headerJustify));
    return {};
}

} // namespace gig::platform::detail
