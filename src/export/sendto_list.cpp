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
    box.fontSize = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    box.fontStyle = (font.bold() ? 700 : 400) + (font.italic() ? 4096 : 0);
    box.fontColorFg = colourRef(list.palette().color(QPalette::Text));
    box.fontColorBg = colourRef(list.palette().color(QPalette::Base));
    return box;
}

bool QueueRows::next(platform::QueueRow &row)
{
    if (m_next >= m_queue.size())
        return false;
    row = m_queue[m_next++];
    return true;
}

ViewRows::ViewRows(platform::View &view, Fill fill, int pageRows)
    : m_view(view)
    , m_fill(std::move(fill))
    , m_pageRows(pageRows)
{
}

qint64 ViewRows::count()
{
    if (m_count < 0)
        m_count = m_view.count();
    return m_count;
}

void ViewRows::rewind()
{
    m_page.clear();
    m_next = 0;
    m_started = false;
    m_ended = false;
}

bool ViewRows::next(platform::QueueRow &row)
{
    if (m_next >= m_page.size()) {
        if (m_ended)
            return false;
        m_page = m_started ? m_view.pageAfter(m_page.back().position, m_pageRows) : m_view.firstPage(m_pageRows);
        m_started = true;
        m_next = 0;
        if (int(m_page.size()) < m_pageRows)
            m_ended = true;
        if (m_page.empty())
            return false;
    }
    const platform::ViewRow &record = m_page[m_next++];
    m_fill(row, record.record);
    row.position = record.position;
    return true;
}

} // namespace gig::system
