/*
 * Shows a list queue's rows as a single-selection table and does not scroll its own rows.
 * Movement, typing, the wheel, the scroll bar and header clicks become ControlEvent codes passed
 * to the event sink. Column widths are kept in dialog units and refitted to each column's floor
 * when the list is built, when its font or style changes and when a header changes.
 * m_settingCurrent keeps NewSelection quiet while a row is set by program, and m_allRowsChanged
 * skips per-row repaint work during a refresh.
 */
#include "platform/ui/browse_list.h"

#include "platform/ui/column_width.h"
#include "platform/ui/control_event.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/list_cell_delegate.h"
#include "platform/ui/list_model.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace gig::platform {

namespace {
// The thumb's range, fixed whatever the number of rows; updateGeometries puts it back after every
// layout.
constexpr int kThumbMaximum = 100;
// Rows moved per wheel notch: each notch sends this many ScrollUp or ScrollDown events.
constexpr int kWheelRows = 3;
} // namespace

BrowseList::BrowseList(const ListFormat &format, QWidget *parent)
    : QTableView(parent), m_model(new detail::ListModel(format, this))
{
    setModel(m_model);
    // The headers never show the list's selection: selection models of their own keep them out
    // of every move of the current row.
    horizontalHeader()->setSelectionModel(new QItemSelectionModel(m_model, horizontalHeader()));
    verticalHeader()->setSelectionModel(new QItemSelectionModel(m_model, verticalHeader()));
    setItemDelegate(new detail::ListCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height that the page size is worked out from; changeEvent sets it again when the
    // font changes.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    for (std::size_t i = 0; i < format.columns.size(); ++i) {
        const ListColumn &column = format.columns[i];
        horizontalHeader()->setSectionResizeMode(int(i), column.resizable ? QHeaderView::Interactive
                                                                          : QHeaderView::Fixed);
        // Declared widths are kept in dialog units so they survive font changes; fitColumns turns
        // them into pixels.
        m_widths.push_back(column.width);
    }
    fitColumns();
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Resizes made by fitColumns are skipped, so only the user's drags are stored; the last
        // column's width is never stored because it stretches.
        if (m_fitting || section < 0 || section >= int(m_widths.size()))
            return;
        // A width the user drags is kept, down to what the column needs.
        if (size < columnFloor(section))
            horizontalHeader()->resizeSection(section, columnFloor(section));
        else if (section != int(m_widths.size()) - 1)
            m_widths[std::size_t(section)] = pixelsToDialogUnitsX(this, size);
    });
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) { thumbAction(action); });
    // A drag sends one ScrollDrag with the final position on release, not one per move.
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
        send(ControlEvent::ScrollDrag, verticalScrollBar()->sliderPosition());
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (m_model->isLink(index.column()))
            send(ControlEvent::LinkClicked, index.column() + 1);
    });
    // The header shows a cell pressed while the button is held on it, and reports a click only
    // when the button comes up on the cell it went down on (not after a drag off it, nor on a
    // resize border).
    horizontalHeader()->viewport()->installEventFilter(this);
    // The key code comes from the press noted in eventFilter; the payload is (column from 1, key
    // code).
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_headerClickCodes.contains(m_headerPressCode))
            send(ControlEvent::HeaderClicked, QPoint(section + 1, m_headerPressCode));
    });
}

BrowseList::~BrowseList() = default;

void BrowseList::setEventSink(std::function<void(int, const QVariant &)> sink)
{
    m_sink = std::move(sink);
}

void BrowseList::setQueue(const ListQueue *queue)
{
    m_model->setQueue(queue);
}

void BrowseList::refresh(int current)
{
    m_model->refresh();
    // Every row's data changed, so the whole list repaints anyway.
    m_allRowsChanged = m_model->rowCount() > 0;
    // The flag holds only while setCurrentRow runs, so that currentChanged and selectionChanged
    // can skip their per-row work; an empty list leaves it false.
    setCurrentRow(current);
    m_allRowsChanged = false;
}

int BrowseList::visibleRows() const
{
    // Example: a 205-pixel viewport with 20-pixel rows gives 10; the floor of 1 keeps the page
    // size positive before the list has a height.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    return std::max(1, viewport()->height() / std::max(1, rowHeight));
}

int BrowseList::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void BrowseList::setCurrentRow(int row)
{
    // A browse keeps its current row on most refills: then the selection stays as it is.
    const QModelIndex current = currentIndex();
    if (row >= 0 && row < m_model->rowCount() && current.row() == row && selectionModel()->isSelected(current))
        return;
    // Raised so that currentChanged sends no NewSelection, because the row was chosen by the
    // browse manager, not by the user.
    m_settingCurrent = true;
    // A row outside the queue, -1 included, clears the selection; otherwise the current column is
    // kept, or column 0 when none is current.
    if (row < 0 || row >= m_model->rowCount())
        selectionModel()->clear();
    else
        setCurrentIndex(m_model->index(row, std::max(0, currentIndex().column())));
    m_settingCurrent = false;
}

int BrowseList::thumb() const
{
    return m_thumb;
}

void BrowseList::setThumb(int position)
{
    // Out-of-range positions are clamped: 150 becomes 100 and -5 becomes 0.
    m_thumb = std::clamp(position, 0, kThumbMaximum);
    if (verticalScrollBar()->value() == m_thumb)
        return;
    // Blocked so that the view's own handlers of the bar's value change do not run for a value set
    // by program.
    const QSignalBlocker blocker(verticalScrollBar());
    verticalScrollBar()->setValue(m_thumb);
}

ListFormat BrowseList::format() const
{
    // Unlike columnWidths, this reports every column's present pixel width converted back, the
    // stretched last column included.
    ListFormat now = m_model->format();
    for (std::size_t i = 0; i < now.columns.size(); ++i)
        now.columns[i].width = pixelsToDialogUnitsX(this, horizontalHeader()->sectionSize(int(i)));
    return now;
}

void BrowseList::setColumnWidths(const std::vector<int> &widths)
{
    // Widths beyond the column count are ignored, and a width of 0 or less keeps the column's
    // current one.
    for (std::size_t i = 0; i < std::min(widths.size(), m_widths.size()); ++i) {
        if (widths[i] > 0)
            m_widths[i] = widths[i];
    }
    fitColumns();
}

std::vector<int> BrowseList::columnWidths() const
{
    return m_widths;
}

int BrowseList::columnFloor(int column) const
{
    return listColumnFloor(*this, *horizontalHeader(), column, m_model->picture(column),
                           dialogUnitsToPixelsX(this, m_model->format().columns[std::size_t(column)].indent));
}

void BrowseList::fitColumns()
{
    // Raised so the sectionResized handler ignores these resizes; a column declared at 30 pixels
    // whose floor is 45 gets 45.
    m_fitting = true;
    for (int i = 0; i < int(m_widths.size()); ++i)
        horizontalHeader()->resizeSection(i, std::max(dialogUnitsToPixelsX(this, m_widths[std::size_t(i)]),
                                                      columnFloor(i)));
    m_fitting = false;
}

void BrowseList::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // A new font or style changes the row height and each column's floor, so both are worked out
    // again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        fitColumns();
    }
}

void BrowseList::setLinkColumn(int column, qint32 colour)
{
    m_model->setLinkColour(column - 1, colour);
}

QString BrowseList::headerText(int column) const
{
    return m_model->headerData(column - 1, Qt::Horizontal, Qt::DisplayRole).toString();
}

void BrowseList::setHeaderText(int column, const QString &text)
{
    m_model->setHeaderText(column - 1, text);
    fitColumns(); // a longer header widens its column
}

void BrowseList::setHeaderClickCodes(const QList<int> &codes)
{
    m_headerClickCodes = codes;
    horizontalHeader()->setSectionsClickable(!codes.isEmpty());
}

void BrowseList::noteMouseDown(const QPoint &global)
{
    const QHeaderView *header = horizontalHeader();
    const QPoint onHeader = header->viewport()->mapFromGlobal(global);
    // The header is tested first because it lies outside the list's viewport; a press there gives
    // row 0, and column 0 off every section.
    if (header->viewport()->rect().contains(onHeader)) {
        m_mouseDownRow = 0;
        m_mouseDownColumn = header->logicalIndexAt(onHeader) + 1;
        return;
    }
    const QPoint at = viewport()->mapFromGlobal(global);
    const int row = rowAt(at.y());
    // Rows count from 1, and -1 below the last row stays -1: a press on the third row's second
    // cell notes row 3, column 2.
    m_mouseDownRow = row < 0 ? -1 : row + 1;
    m_mouseDownColumn = columnAt(at.x()) + 1;
}

void BrowseList::mousePressEvent(QMouseEvent *event)
{
    // Noted before the base class acts, so the position is up to date when the press's selection
    // change sends NewSelection.
    noteMouseDown(event->globalPosition().toPoint());
    QTableView::mousePressEvent(event);
}

void BrowseList::mouseDoubleClickEvent(QMouseEvent *event)
{
    noteMouseDown(event->globalPosition().toPoint());
    QTableView::mouseDoubleClickEvent(event);
}

bool BrowseList::eventFilter(QObject *watched, QEvent *event)
{
    // Records the key code of a header press for the sectionClicked handler; the press is still
    // passed on so the header handles it.
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        m_headerPressCode = mouseKeyCode(*press);
        noteMouseDown(press->globalPosition().toPoint());
    }
    return QTableView::eventFilter(watched, event);
}

void BrowseList::keyPressEvent(QKeyEvent *event)
{
    const int code = keyCode(*event);
    const int row = currentRow();
    const int last = m_model->rowCount() - 1;
    // Up and Down move inside the queue through the base class; past its first or last row, and
    // for paging and the ends, the browse manager refills instead. With no rows, both arrows send
    // their scroll event.
    switch (code) {
    case KeyCode::Up:
        if (row <= 0)
            return send(ControlEvent::ScrollUp);
        break;
    case KeyCode::Down:
        if (row >= last)
            return send(ControlEvent::ScrollDown);
        break;
    case KeyCode::PgUp: return send(ControlEvent::PageUp);
    case KeyCode::PgDn: return send(ControlEvent::PageDown);
    case KeyCode::Home:
    case KeyCode::Ctrl + KeyCode::Home: return send(ControlEvent::ScrollTop);
    case KeyCode::End:
    case KeyCode::Ctrl + KeyCode::End: return send(ControlEvent::ScrollBottom);
    case KeyCode::Backspace: return send(ControlEvent::Locate, QStringLiteral("\b"));
    default: {
        const QString text = event->text();
        // Printable text without Ctrl or Alt counts as typing for the locator; Shift is allowed
        // because it only changes the text.
        const bool typed = !text.isEmpty() && text.at(0).isPrint()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed)
            return send(ControlEvent::Locate, text);
        event->ignore(); // for the window: Enter, Esc, Tab and its alerted keys
        return;
    }
    }
    QTableView::keyPressEvent(event);
}

void BrowseList::wheelEvent(QWheelEvent *event)
{
    // One notch is 120 units: 240 sends 6 ScrollUp events, -120 sends 3 ScrollDown, and a delta
    // under 120 in size sends nothing.
    const int steps = event->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(steps) * kWheelRows; ++i)
        send(steps > 0 ? ControlEvent::ScrollUp : ControlEvent::ScrollDown);
    event->accept();
}

void BrowseList::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    const int rows = visibleRows();
    // Sized is sent only when the row count changes, so the browse manager refills only for a new
    // page size.
    if (rows != m_visibleRows) {
        m_visibleRows = rows;
        send(ControlEvent::Sized, rows);
    }
}

void BrowseList::contextMenuEvent(QContextMenuEvent *event)
{
    send(ControlEvent::ContextMenu, event->globalPos());
}

void BrowseList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // In a refill every row repaints: the toolkit's repaint of the two rows is work for nothing;
    // screen readers still hear of the move.
    if (!m_allRowsChanged || QAccessible::isActive())
        QTableView::currentChanged(current, previous);
    else if (current.isValid())
        scrollTo(current); // sideways, as every other move of the current row does
    // NewSelection carries the row from 0, and is sent only for a move by the user to another row;
    // column moves send nothing.
    if (!m_settingCurrent && current.isValid() && current.row() != previous.row())
        send(ControlEvent::NewSelection, current.row());
}

void BrowseList::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // The selection's own repaint region is only worth working out when not all rows repaint.
    if (m_allRowsChanged && !QAccessible::isActive())
        return;
    QTableView::selectionChanged(selected, deselected);
}

bool BrowseList::edit(const QModelIndex &, EditTrigger, QEvent *)
{
    return false;
}

void BrowseList::updateGeometries()
{
    QTableView::updateGeometries();
    // The thumb stands for the whole view, not for the rows in sight.
    const QSignalBlocker blocker(verticalScrollBar());
    // The base class sets the range from the row count on every layout; this puts back the fixed
    // range and the stored thumb.
    verticalScrollBar()->setRange(0, kThumbMaximum);
    verticalScrollBar()->setPageStep(kThumbMaximum / 10);
    verticalScrollBar()->setValue(m_thumb);
}

void BrowseList::scrollContentsBy(int dx, int)
{
    // The rows in sight are the whole queue; only sideways scrolling moves them.
    QTableView::scrollContentsBy(dx, 0);
}

void BrowseList::send(int code, const QVariant &payload)
{
    if (m_sink)
        m_sink(code, payload);
}

void BrowseList::thumbAction(int action)
{
    // Arrow clicks, trough clicks and the ends map to the same events as the keys; slider moves
    // are left to the sliderReleased handler.
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return send(ControlEvent::ScrollUp);
    case QAbstractSlider::SliderSingleStepAdd: return send(ControlEvent::ScrollDown);
    case QAbstractSlider::SliderPageStepSub: return send(ControlEvent::PageUp);
    case QAbstractSlider::SliderPageStepAdd: return send(ControlEvent::PageDown);
    case QAbstractSlider::SliderToMinimum: return send(ControlEvent::ScrollTop);
    case QAbstractSlider::SliderToMaximum: return send(ControlEvent::ScrollBottom);
    default: return;
    }
}

} // namespace gig::platform
