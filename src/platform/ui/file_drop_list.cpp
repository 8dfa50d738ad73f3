/*
 * Fills a combo box with the rows of a lookup table and ties its choice to fields of the form's
 * record. DropListFields resolves the setup's field names to ids once. The constructor sizes the
 * box from the list format and the shown field's picture. load reads every lookup row, rebuilds
 * the queue and the box's items at the same indexes as m_rows, then calls display. display chooses
 * the row matching the record's field, and takeAccepted copies the chosen row's fields back into
 * the record.
 */
#include "platform/ui/file_drop_list.h"

#include "platform/core/text.h"
#include "platform/data/relation_manager.h"
#include "platform/ui/column_width.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/list_format.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace gig::platform {

namespace {
// Rows asked for per page; a page shorter than this ends the reading.
constexpr int kBatch = 200;
}

DropListFields::DropListFields(const DropListSetup &setup, const TableDef &lookup, const TableDef &record)
    : shown(lookup.field(QString::fromLatin1(setup.display)))
{
    // With no primary key, id keeps its default, which load treats as null.
    if (const int key = lookup.primaryKeyIndex(); key >= 0)
        id = lookup.field(lookup.keys[std::size_t(key)].components.value(0));
    for (const auto &[from, into] : setup.updates)
        updates.emplace_back(lookup.field(QString::fromLatin1(from)), record.field(QString::fromLatin1(into)));
}

FileDropList::FileDropList(QComboBox *control, RelationManager &lookup, Record &record,
                           const DropListSetup &setup, const QString &format)
    : m_control(control), m_record(record), m_setup(setup),
      m_fields(setup, lookup.file().table(), record.table()), m_view(lookup.file())
{
    const ListFormat columns = ListFormat::parse(format);
    if (!columns.columns.empty()) {
        m_picture = Picture(columns.columns.front().picture);
        m_control->view()->setMinimumWidth(dialogUnitsToPixelsX(m_control, columns.columns.front().width));
    }
    // Closed, the box shows the record's field, which may hold a value the choices do not: it
    // has room for the widest value of the field's picture.
    const Picture shown = m_fields.updates.empty() ? m_picture : Picture(m_fields.updates.front().second.def().picture);
    QStyleOptionComboBox option;
    option.initFrom(m_control);
    // The text's size only; sizeFromContents adds the style's frame and arrow around it.
    const QSize text(widestPictureWidth(shown, QFontMetricsF(m_control->font(), m_control)),
                     m_control->fontMetrics().height());
    m_control->setMinimumWidth(
        m_control->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, m_control).width());
}

void FileDropList::load()
{
    m_view.setOrderKey(m_setup.key);
    m_view.setFilter(QString::fromLatin1(m_setup.filter));
    m_rows = m_view.firstPage(kBatch);
    // Reads on after the last row while each page came back full: 450 rows take pages of 200, 200
    // and 50. Exactly 400 rows take a third, empty read.
    for (std::vector<ViewRow> more = m_rows; int(more.size()) == kBatch;) {
        more = m_view.pageAfter(m_rows.back().position, kBatch);
        m_rows.insert(m_rows.end(), more.begin(), more.end());
    }
    m_queue.clear();
    // Blocks the box's signals, so clearing and refilling it does not emit selection changes.
    const QSignalBlocker blocker(m_control);
    m_control->clear();
    for (const ViewRow &row : m_rows) {
        const Value &shown = row.record.value(m_fields.shown);
        // Each queue entry holds the display value, the ID (null without a key field), mark 0 and
        // the row's position.
        m_queue.push_back({{shown, m_fields.id.isNull() ? Value() : row.record.value(m_fields.id)}, 0, row.position});
        m_control->addItem(m_picture.format(shown));
    }
    display();
}

void FileDropList::display()
{
    if (m_fields.updates.empty())
        return;
    const QString shown = m_record.value(m_fields.updates.front().second).toString();
    int chosen = -1;
    // Stops at the first match; a record value that clips to empty matches nothing and leaves no
    // row chosen.
    for (std::size_t i = 0; i < m_queue.size() && chosen < 0 && !clip(shown).isEmpty(); ++i) {
        if (compareText(m_queue[i].field(1).toString(), shown) == 0)
            chosen = int(i);
    }
    const QSignalBlocker blocker(m_control);
    // An index of -1 shows no row as chosen.
    m_control->setCurrentIndex(chosen);
    // A stored value that is not among the choices (a default, a choice since renamed) is still
    // shown, so that the list never looks blank over a field that is not.
    m_control->setPlaceholderText(chosen < 0 ? clip(shown) : QString());
}

bool FileDropList::takeAccepted()
{
    const int chosen = m_control->currentIndex();
    // With no row chosen, or an index past the loaded rows, the record is left untouched.
    if (chosen < 0 || chosen >= int(m_rows.size()))
        return false;
    const Record &row = m_rows[std::size_t(chosen)].record;
    // Copies every pair, the display field's first, from the chosen lookup row into the form's
    // record.
    for (const auto &[from, into] : m_fields.updates)
        m_record.set(into, row.value(from));
    return true;
}

} // namespace gig::platform
