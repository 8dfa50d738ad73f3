/*
 * Keeps the sort state of one browse list and rebuilds an order text from it after each header
 * click. m_sort holds signed list column numbers, primary first, negative when descending;
 * m_primary is the column a plain click reverses. attach() must come first, since every other
 * entry point returns early while no browse is bound. applySort() rewrites the header texts from
 * the copies taken at attach() and hands the order text to applySortOrder().
 */
#include "browsetools/sort_header_class.h"

#include "platform/core/text.h"
#include "platform/data/table_def.h"
#include "platform/threads/thread_event.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/browse_manager.h"
#include "platform/ui/control_event.h"
#include "platform/ui/key_codes.h"

#include <QPoint>
#include <QStringList>

#include <algorithm>

namespace gig::system {

using platform::KeyCode::Ctrl;
using platform::KeyCode::MouseLeft;
using platform::KeyCode::Shift;

SortHeaderClass::~SortHeaderClass() = default;

// Header texts are copied once, by column from 1, so sort markers can later be removed by
// restoring them. Until addClickAlerts(), only plain left clicks are reported.
void SortHeaderClass::attach(platform::BrowseManager &browse, int key)
{
    if (m_browse)
        return;
    m_browse = &browse;
    m_key = key;
    m_sort.clear();
    m_primary = 0;
    m_headers.clear();
    const int columns = int(list()->format().columns.size());
    for (int column = 1; column <= columns; ++column)
        m_headers.push_back(list()->headerText(column));
    list()->setHeaderClickCodes({MouseLeft});
}

void SortHeaderClass::addClickAlerts()
{
    if (m_browse)
        list()->setHeaderClickCodes({MouseLeft, Shift + MouseLeft, Ctrl + MouseLeft});
}

// The payload carries the column as x and the key code as y.
int SortHeaderClass::handleEvent(const platform::ThreadEvent &event)
{
    if (!m_browse || event.code != platform::ControlEvent::HeaderClicked)
        return 0;
    const QPoint click = event.payload.toPoint();
    headerClicked(click.x(), click.y());
    return 1;
}

// Only the headers and the state are reset; the browse keeps its current order until
// resetToDefault() applies the browse's own.
void SortHeaderClass::clearHeaderSort()
{
    if (!m_browse)
        return;
    restoreHeaders();
    m_primary = 0;
    m_sort.clear();
}

void SortHeaderClass::resetToDefault()
{
    if (!m_browse)
        return;
    clearHeaderSort();
    applySortOrder(QString());
}

// list() can be null here, so the click codes are cleared only while the list still exists.
void SortHeaderClass::detach()
{
    if (!m_browse)
        return;
    clearHeaderSort();
    if (list())
        list()->setHeaderClickCodes({});
    m_headers.clear();
    m_browse = nullptr;
}

// The picture's second character, upper-cased, is its type; "@S" is appended so a short or empty
// picture reads as text. E.g. "@n10.2" gives N and "+SON:BPM", while "@s40" gives
// "+UPPER(SON:TITLE)".
QString SortHeaderClass::composeSortTerm(QChar direction, const QString &picture, const QString &name) const
{
    const QChar type = (platform::clip(picture) + QStringLiteral("@S")).at(1).toUpper();
    if (type == u'N' || type == u'T' || type == u'D' || type == u'E')
        return direction + name;
    return direction + QStringLiteral("UPPER(") + name + u')';
}

bool SortHeaderClass::isViewColumn(const QString &name) const
{
    return !name.isEmpty() && m_browse && m_browse->view().file().table().fieldIndex(name) >= 0;
}

bool SortHeaderClass::allowDescending(const QString &) const
{
    return true;
}

QString SortHeaderClass::fieldName(int column) const
{
    return m_browse ? m_browse->columnField(column).toUpper() : QString();
}

// Clicks on columns with no table field, or hidden at zero width, are ignored; columnWidth()
// counts columns from 0, hence column - 1.
void SortHeaderClass::headerClicked(int column, int keyCode)
{
    const QString name = fieldName(column);
    if (!isViewColumn(name) || list()->columnWidth(column - 1) == 0)
        return;
    // Compared by magnitude, so a plain click on a descending primary also reverses it.
    const bool onPrimary = column == std::abs(m_primary);
    if (onPrimary && keyCode == MouseLeft && !allowDescending(name))
        return;
    switch (keyCode) {
    case Ctrl + MouseLeft: {
        // A Ctrl+click appends an unsorted column as ascending, or flips the sign of a sorted one;
        // a column that may not descend is left alone and nothing is reapplied.
        const auto found = std::find_if(m_sort.begin(), m_sort.end(), [column](int c) { return std::abs(c) == column; });
        if (found == m_sort.end())
            m_sort.push_back(column);
        else if (allowDescending(name))
            *found = -*found;
        else
            return;
        break;
    }
    case Shift + MouseLeft:
        resetToDefault();
        return;
    default:
        // A plain click on the primary flips its sign (3 becomes -3, then 3 again); on any other
        // column it makes that column the only sort, ascending.
        m_primary = onPrimary ? -m_primary : column;
        m_sort = {m_primary};
        break;
    }
    applySort();
    // After a Ctrl+click the clicked column counts as primary for the next plain click.
    if (std::abs(m_primary) != column)
        m_primary = column;
}

// Each sorted header gets "[direction place]", with the place counted from 1 and shown only when
// more than one column sorts: m_sort {2, -4} gives "[+1]" and "[-2]". Key components not already
// sorted follow as ascending tie-breakers, matched case-insensitively with or without UPPER().
void SortHeaderClass::applySort()
{
    // Restoring first removes the markers of columns that have left the sort.
    restoreHeaders();
    const std::vector<platform::ListColumn> columns = list()->format().columns;
    QStringList terms;
    const std::size_t count = m_sort.size();
    for (std::size_t i = 0; i < count; ++i) {
        const int column = std::abs(m_sort[i]);
        const QChar direction = m_sort[i] < 0 ? u'-' : u'+';
        const QString place = count > 1 ? QString::number(i + 1) : QString();
        list()->setHeaderText(column, platform::clip(m_headers[std::size_t(column - 1)]) + u'[' + direction + place + u']');
        terms << composeSortTerm(direction, columns[std::size_t(column - 1)].picture.left(10), fieldName(column));
    }
    if (m_key >= 0) {
        const platform::TableDef &table = m_browse->view().file().table();
        for (const QString &component : table.keys[std::size_t(m_key)].components) {
            const QString label = component.toUpper();
            const bool sorted = std::any_of(terms.begin(), terms.end(), [&label](const QString &term) {
                const QString upper = term.toUpper();
                return upper == u'+' + label || upper == u'-' + label || upper == QStringLiteral("+UPPER(") + label + u')'
                       || upper == QStringLiteral("-UPPER(") + label + u')';
            });
            if (!sorted)
                terms << u'+' + label;
        }
    }
    applySortOrder(terms.join(u','));
}

void SortHeaderClass::restoreHeaders()
{
    for (std::size_t i = 0; i < m_headers.size(); ++i)
        list()->setHeaderText(int(i) + 1, m_headers[i]);
}

platform::BrowseList *SortHeaderClass::list() const
{
    return m_browse ? m_browse->list() : nullptr;
}

} // namespace gig::system
