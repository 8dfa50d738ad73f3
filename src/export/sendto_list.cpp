/*
 * Reads a browse list's look into ListBoxProperties and supplies two sources of rows. QueueRows
 * steps by index through a queue held in memory. ViewRows opens, on first use, a second view on
 * the browse view's file with the same order and filter, takes a record snapshot, and hands out
 * rows one batch at a time through the fill callback. rewind drops that walk, so the next call to
 * next starts a fresh snapshot.
 */
#include "export/sendto_list.h"

#include "platform/ui/browse_list.h"
#include "platform/data/view.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace gig::system {

namespace {

qint32 colourRef(const QColor &colour)
{
    // Red goes in the low byte, then green, then blue. For example, QColor(255, 128, 0) gives
    // 0x0080FF.
    return qint32(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

} // namespace

ListBoxProperties readListBox(const platform::BrowseList &list, int control)
{
    ListBoxProperties box;
    box.control = control;
    box.format = list.format();
    // The list's font and palette already fall back on its window's where it sets none.
    const QFont font = list.font();
    box.fontName = font.family();
    // When the whole-point size is not positive, the rounded fractional size is used instead.
    box.fontSize = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    // 400 normal or 700 bold, plus 4096 for italic, so bold italic gives 4796.
    box.fontStyle = (font.bold() ? 700 : 400) + (font.italic() ? 4096 : 0);
    box.fontColorFg = colourRef(list.palette().color(QPalette::Text));
    box.fontColorBg = colourRef(list.palette().color(QPalette::Base));
    return box;
}

bool QueueRows::next(platform::QueueRow &row)
{
    // Past the end this stays false until rewind sets the index back to 0.
    if (m_next >= m_queue.size())
        return false;
    row = m_queue[m_next++];
    return true;
}

ViewRows::ViewRows(platform::View &view, Fill fill)
    : m_view(view)
    , m_fill(std::move(fill))
{
}

ViewRows::~ViewRows() = default;

qint64 ViewRows::count()
{
    // Counted once and cached. rewind does not clear it, so later changes to the view are not
    // counted.
    if (m_count < 0)
        m_count = m_view.count();
    return m_count;
}

void ViewRows::rewind()
{
    m_walk.reset();
    m_batch.clear();
    m_next = 0;
    m_ended = false;
}

bool ViewRows::start()
{
    m_walk = std::make_unique<platform::View>(m_view.file());
    // An order key of 0 or more is used as it is. Otherwise the order text must be accepted.
    if (m_view.orderKey() >= 0)
        m_walk->setOrderKey(m_view.orderKey());
    // The steps short-circuit: the filter is set only once the order is Ok, and the snapshot is
    // taken only once the filter is Ok.
    const bool ready = (m_view.orderKey() >= 0 || m_walk->setOrder(m_view.orderText()) == platform::Level::Ok)
                       && m_walk->setFilter(m_view.filter()) == platform::Level::Ok
                       && m_walk->resetSnapshot(platform::View::Snapshot::Records) == platform::Level::Ok;
    if (!ready)
        m_error = m_walk->errorText();
    return ready;
}

bool ViewRows::next(platform::QueueRow &row)
{
    if (m_next >= m_batch.size()) {
        if (m_ended)
            return false;
        // The walk starts on the first call after construction or rewind. If it fails to start,
        // the rows end and start's error text is kept.
        if (!m_walk && !start()) {
            m_ended = true;
            return false;
        }
        m_walk->nextSnapshotRows(m_batch);
        m_next = 0;
        // An empty batch marks the end, and the walk's error text is kept for errorText.
        if (m_batch.empty()) {
            m_ended = true;
            m_error = m_walk->errorText();
            return false;
        }
    }
    // Each row of the batch is handed out once.
    platform::ViewRow &record = m_batch[m_next++];
    m_fill(row, record.record);
    // The position is moved out of the batch row rather than copied.
    row.position = std::move(record.position);
    return true;
}

} // namespace gig::system
