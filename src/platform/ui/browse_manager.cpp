/*
 * Keeps one page of a view's rows for a browse list and refills it when the list sends an event.
 * Each move, page, jump, locate or thumb drag reads rows from the view around a position, and show
 * copies them into the list queue, then sets the current row, the thumb and the buttons. Each sort
 * order has an entry at index order-1 in the order, text, filter, locator and thumb-step vectors.
 * callForm runs the form procedure on the current record and then refills around the result.
 */
#include "platform/ui/browse_manager.h"

#include "platform/data/relation_manager.h"
#include "platform/threads/handover.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/control_event.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/list_format.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/request_code.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_event.h"
#include "platform/ui/window_manager.h"

#include <QMenu>
#include <QPoint>
#include <QStringList>
#include <QTabWidget>

namespace gig::platform {

namespace {
constexpr int kThumbBottom = 100;
}

BrowseManager::BrowseManager(WindowManager &window, int listControl, View &view, RelationManager &primary)
    : m_window(window),
      m_listControl(listControl),
      m_list(window.control<BrowseList>(listControl)),
      m_view(view),
      m_primary(primary)
{
    // The queue belongs to the manager; the list only reads it.
    m_list->setQueue(&m_queue);
}

BrowseManager::~BrowseManager()
{
    // Detached so the list keeps no pointer to the queue once the manager is gone.
    if (m_list)
        m_list->setQueue(nullptr);
}

void BrowseManager::setActionControls(int insert, int change, int deleteControl, int view)
{
    // A view-only window binds no insert, change or delete control: 0 matches no button event and
    // sets no alert key, and their buttons are disabled.
    const bool viewOnly = m_window.request() == ViewRecord;
    m_insertControl = viewOnly ? 0 : insert;
    m_changeControl = viewOnly ? 0 : change;
    m_deleteControl = viewOnly ? 0 : deleteControl;
    m_viewControl = view;
    for (const int unbound : {insert, change, deleteControl}) {
        if (QWidget *button = m_window.control(unbound); button && viewOnly)
            button->setEnabled(false);
    }
}

void BrowseManager::bindFields(const std::vector<QString> &labels)
{
    m_tableFields.clear();
    const TableDef &table = m_view.file().table();
    for (const QString &label : labels) {
        const int field = table.fieldIndex(label);
        if (field < 0)
            qFatal("A browse lists %s, which is not a field of %s", qPrintable(label), qPrintable(table.label));
        m_tableFields.push_back(field);
    }
    m_fieldNumbers.clear();
    const ListFormat format = m_list->format();
    m_colouredFields.clear();
    for (const ListColumn &column : format.columns) {
        if (column.coloured)
            m_colouredFields.push_back(column.fieldNo);
    }
    // The first labels take the field numbers of the list's columns in order, and later labels get
    // numbers after the format's fields: 3 columns, 4 format fields and 5 labels give the three
    // column numbers, then 5 and 6.
    std::size_t next = 0;
    for (const ListColumn &column : format.columns) {
        if (next < labels.size())
            m_fieldNumbers.push_back(column.fieldNo);
        ++next;
    }
    int number = format.fieldCount();
    for (; next < labels.size(); ++next)
        m_fieldNumbers.push_back(++number);
    m_queueFields = number;
}

int BrowseManager::addSortOrder(const SortOrder &order)
{
    // A negative key means no key, so the step then compares with case.
    const bool caseBlind = order.key >= 0
                           && !m_view.file().table().keys[std::size_t(order.key)].caseSensitive;
    // Every per-order vector grows together, so order n sits at index n-1 in each; the returned
    // number counts from 1.
    m_orders.push_back(order);
    m_orderTexts.emplace_back();
    m_filters.emplace_back();
    m_locators.emplace_back(order.locator);
    m_steps.emplace_back(order.thumb, caseBlind);
    return int(m_orders.size());
}

Level BrowseManager::takeEvent(const ThreadEvent &event)
{
    if (event.control == m_listControl) {
        switch (event.code) {
        case ControlEvent::NewSelection: setCurrent(event.payload.toInt()); return Level::Notify;
        case ControlEvent::ScrollUp: scrollUp(); return Level::Notify;
        case ControlEvent::ScrollDown: scrollDown(); return Level::Notify;
        case ControlEvent::PageUp: pageUp(); return Level::Notify;
        case ControlEvent::PageDown: pageDown(); return Level::Notify;
        case ControlEvent::ScrollTop: fillTop(); return Level::Notify;
        case ControlEvent::ScrollBottom: fillBottom(); return Level::Notify;
        case ControlEvent::ScrollDrag: dragThumb(event.payload.toInt()); return Level::Notify;
        case ControlEvent::Locate: locate(event.payload.toString()); return Level::Notify;
        case ControlEvent::Sized:
            if (m_order > 0)
                resetQueue();
            return Level::Notify;
        case ControlEvent::ContextMenu: popupMenu(event.payload.toPoint()); return Level::Notify;
        default: break;
        }
    }
    if (event.code == ControlEvent::NewSelection && event.control == m_sheet && m_sheet != 0) {
        resetSort(false);
        return Level::Notify;
    }
    // Button presses, and menu items posted as presses, run the form for the matching request;
    // other controls are left to the window.
    if (event.code == WindowEvent::Accepted && event.control != 0) {
        const int control = event.control;
        if (control == m_insertControl)
            callForm(InsertRecord);
        else if (control == m_changeControl)
            callForm(ChangeRecord);
        else if (control == m_deleteControl)
            callForm(DeleteRecord);
        else if (control == m_viewControl)
            callForm(ViewRecord);
        else if (control == m_selectControl)
            selectRecord();
        else
            return Level::Ok;
        return Level::Notify;
    }
    if (event.code == WindowEvent::AlertKey) {
        // The keys set in setAlerts are taken here even when their action is unbound, so they do
        // nothing else; MouseLeft2 counts only when its payload is the list control.
        const bool selecting = m_window.request() == SelectRecord;
        switch (event.control) {
        case KeyCode::Insert:
            if (m_insertControl)
                callForm(InsertRecord);
            return Level::Notify;
        case KeyCode::Delete:
            if (m_deleteControl)
                callForm(DeleteRecord);
            return Level::Notify;
        case KeyCode::CtrlEnter:
            if (m_changeControl)
                callForm(ChangeRecord);
            return Level::Notify;
        case KeyCode::Enter:
            if (selecting)
                selectRecord();
            return Level::Notify;
        case KeyCode::MouseLeft2:
            if (event.payload.toInt() != m_listControl)
                return Level::Ok;
            if (selecting)
                selectRecord();
            else if (m_changeControl)
                callForm(ChangeRecord);
            else if (m_viewControl)
                callForm(ViewRecord);
            return Level::Notify;
        default:
            return Level::Ok;
        }
    }
    return Level::Ok;
}

void BrowseManager::setAlerts()
{
    if (m_insertControl)
        m_window.alertKey(KeyCode::Insert);
    if (m_deleteControl)
        m_window.alertKey(KeyCode::Delete);
    if (m_changeControl)
        m_window.alertKey(KeyCode::CtrlEnter);
    if (m_window.request() == SelectRecord)
        m_window.alertKey(KeyCode::Enter);
    m_window.alertKey(KeyCode::MouseLeft2);
}

void BrowseManager::resetQueue()
{
    // The first case that applies decides where the refill starts: the rows in the queue, the page
    // last shown, a lookup's first fill at its record buffer, or the top of the view.
    if (!m_rows.empty()) {
        // With no current row 0 is passed, which fillFrom takes as no record to keep current.
        const qint64 current = m_current >= 0 ? m_rows[std::size_t(m_current)].position.position : 0;
        fillAround(m_rows.front().position, current);
    } else if (m_anchor) {
        const ViewPosition anchor = *m_anchor;
        fillAround(anchor, m_anchorCurrent);
    } else if (!m_filled && m_window.request() == SelectRecord) {
        // A lookup starts at the values its caller left in the record buffer.
        fillAround(m_view.positionOf(m_primary.file().buffer(), 0));
    } else {
        fillTop();
    }
    // Marks the first fill as done, so a lookup starts at its buffer only once.
    m_filled = true;
    if (m_refillListener)
        m_refillListener();
}

void BrowseManager::resetSort(bool force)
{
    const auto *sheet = m_window.control<QTabWidget>(m_sheet);
    // The first tab, or no sheet, stands for the last order, and tab n for order n-1 up to the
    // count: with 3 orders, tab 1 gives 3, tab 2 gives 1 and tab 6 gives 3.
    const int tab = sheet ? sheet->currentIndex() + 1 : 1;
    const int count = orderCount();
    setSort(tab <= 1 ? count : std::min(tab - 1, count), force);
}

void BrowseManager::setQueueRecord(QueueRow &row, const Record &record)
{
    // Every field starts empty and the colours of every coloured field are reset, so nothing
    // carries over from the row's last record.
    row.fields.assign(std::size_t(m_queueFields), Value());
    for (const int field : m_colouredFields)
        row.setColours(field, -1, -1, -1, -1);
    // Bound table fields go to their queue field, numbered from 1; unbound fields stay empty.
    for (std::size_t i = 0; i < m_tableFields.size(); ++i)
        row.fields[std::size_t(m_fieldNumbers[i] - 1)] = record.value(m_tableFields[i]);
}

void BrowseManager::setSort(int order, bool force)
{
    if (order < 1 || order > orderCount() || (order == m_order && !force))
        return;
    const bool changed = order != m_order;
    m_order = order;
    m_locators[std::size_t(order - 1)].clear();
    if (!changed) {
        resetQueue();
    } else {
        applyOrder(order);
        m_anchor.reset();
        // The current record stays in sight, wherever it falls in the new order.
        if (m_current >= 0) {
            const ViewRow &row = m_rows[std::size_t(m_current)];
            // The record's position in the new order is worked out from the record itself, and the
            // record is kept current.
            fillAround(m_view.positionOf(row.record, row.position.position), row.position.position);
        } else {
            // Without a current row the queue is emptied, so resetQueue starts afresh rather than
            // from rows of the old order.
            m_rows.clear();
            resetQueue();
        }
    }
    if (m_sortListener)
        m_sortListener(order);
}

Level BrowseManager::applyOrder(int order)
{
    const SortOrder &sort = m_orders[std::size_t(order - 1)];
    const QString &text = m_orderTexts[std::size_t(order - 1)];
    const TableDef &table = m_view.file().table();
    Level level = Level::Ok;
    if (text.isEmpty()) {
        // A key order: the thumb steps as the order declares, ignoring case when the key does.
        m_view.setOrderKey(sort.key);
        const bool caseBlind = sort.key >= 0 && !table.keys[std::size_t(sort.key)].caseSensitive;
        m_steps[std::size_t(order - 1)] = ThumbStep(sort.thumb, caseBlind);
    } else {
        level = m_view.setOrder(text);
        if (level != Level::Ok) {
            m_error = m_view.errorText();
            return level;
        }
        // The thumb steps over the first term's values as that term compares them.
        QString first = text.section(QLatin1Char(','), 0, 0).trimmed();
        // Example: "-UPPER(Name), Id" gives "-UPPER(Name)", then "UPPER(Name)", then a step over
        // Name that ignores case; a field that is not text, or is not found, gives a numeric step.
        if (first.startsWith(QLatin1Char('+')) || first.startsWith(QLatin1Char('-')))
            first = first.mid(1);
        const bool caseBlind = first.startsWith(QStringLiteral("UPPER("), Qt::CaseInsensitive);
        if (caseBlind)
            first = first.mid(6).chopped(1);
        const int field = table.fieldIndex(first.trimmed());
        const bool isText = field >= 0 && table.fields[std::size_t(field)].isText();
        m_steps[std::size_t(order - 1)] = ThumbStep(isText ? ThumbStep::Kind::String : ThumbStep::Kind::Numeric,
                                                   caseBlind);
    }
    // The order's filter is applied as well; a filter error gives Notify even when the order
    // itself compiled.
    if (m_view.setFilter(filterText(order)) != Level::Ok) {
        m_error = m_view.errorText();
        return Level::Notify;
    }
    return level;
}

Level BrowseManager::setOrderText(int order, const QString &text)
{
    if (order < 1 || order > orderCount())
        return Level::Notify;
    QString &stored = m_orderTexts[std::size_t(order - 1)];
    const QString before = stored;
    stored = text;
    if (order != m_order)
        return Level::Ok;
    if (applyOrder(order) != Level::Ok) {
        // When the new text fails, the old text is restored and applied again, so the view stays
        // on a working order.
        stored = before;
        applyOrder(order);
        return Level::Notify;
    }
    m_locators[std::size_t(order - 1)].clear();
    m_anchor.reset();
    // A new order text restarts the list at the top of the view.
    fillTop();
    return Level::Ok;
}

Level BrowseManager::setFilter(int order, const QString &id, const QString &text)
{
    if (order < 1 || order > orderCount())
        return Level::Notify;
    std::map<QString, QString> &filters = m_filters[std::size_t(order - 1)];
    const std::map<QString, QString> before = filters;
    if (text.trimmed().isEmpty())
        filters.erase(id);
    else
        filters[id] = text;
    if (order == m_order) {
        if (m_view.setFilter(filterText(order)) != Level::Ok) {
            m_error = m_view.errorText();
            // A filter the view refuses is taken back, which leaves the earlier filters in force.
            filters = before;
            return Level::Notify;
        }
        return Level::Ok;
    }
    // Not current: checked on a scratch view, so that a filter that does not compile is
    // refused now rather than when the order is chosen. No filter left needs no check.
    if (filterText(order).trimmed().isEmpty())
        return Level::Ok;
    View check(m_view.file());
    if (check.setFilter(filterText(order)) != Level::Ok) {
        m_error = check.errorText();
        filters = before;
        return Level::Notify;
    }
    return Level::Ok;
}

QString BrowseManager::filterText(int order) const
{
    const std::map<QString, QString> &filters = m_filters[std::size_t(order - 1)];
    // A single filter is used as it is; several are each bracketed and joined with AND in id
    // order, as in "(A > 1) AND (B = 2)"; no filter gives an empty text.
    if (filters.size() == 1)
        return filters.begin()->second;
    QStringList parts;
    for (const auto &[id, text] : filters)
        parts << QLatin1Char('(') + text + QLatin1Char(')');
    return parts.join(QStringLiteral(" AND "));
}

QString BrowseManager::columnField(int column) const
{
    const std::vector<ListColumn> &columns = m_list->format().columns;
    if (column < 1 || column > int(columns.size()))
        return {};
    const int fieldNo = columns[std::size_t(column - 1)].fieldNo;
    // A column with no bound field, or one outside 1 to the column count, gives an empty name.
    for (std::size_t i = 0; i < m_fieldNumbers.size(); ++i) {
        if (m_fieldNumbers[i] == fieldNo)
            return m_view.file().table().fields[std::size_t(m_tableFields[i])].name;
    }
    return {};
}

void BrowseManager::callForm(int request)
{
    // Loops so that a form can ask for navigation: the form runs again on the record the
    // navigation reaches, until a run asks for none.
    for (;;) {
        // Cleared before each run so only this run's request is acted on.
        pendingNavigation() = NoNavigation;
        ViewPosition acted;
        // Insert needs no current record; the other requests load it into the record buffer first,
        // and stop if it is gone.
        if (request != InsertRecord) {
            if (!fetchCurrent())
                return;
            acted = m_rows[std::size_t(m_current)].position;
        }
        const int answer = m_window.runProcedure(m_formProcedure, request);
        if (answer == RequestCompleted) {
            FileManager &file = m_primary.file();
            // After a delete, the page is refilled from where the deleted row was; after an insert
            // or change, it is refilled around the saved record, which becomes current when it
            // falls in the page.
            if (request == DeleteRecord)
                fillAround(acted);
            else if (request == InsertRecord || request == ChangeRecord)
                fillAround(m_view.positionOf(file.buffer(), file.position()), file.position());
        }
        const int navigation = pendingNavigation();
        if (navigation == NoNavigation)
            return;
        navigate(navigation);
    }
}

void BrowseManager::selectRecord()
{
    // The current record is left in the primary file's buffer for the caller of the lookup.
    if (!fetchCurrent())
        return;
    m_window.setResponse(RequestCompleted);
    m_window.closeWindow();
}

int BrowseManager::pageSize() const
{
    return m_list->visibleRows();
}

void BrowseManager::show(std::vector<ViewRow> rows, int current, int edge)
{
    // m_edge tells updateThumb whether the rows start at the top of the view (-1) or end at its
    // bottom (1).
    m_edge = edge;
    m_rows = std::move(rows);
    // The queue's rows are refilled in place: their field lists keep their room.
    m_queue.resize(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        QueueRow &queued = m_queue[i];
        setQueueRecord(queued, m_rows[i].record);
        queued.mark = 0;
        queued.position = m_rows[i].position;
    }
    // The current row is clamped into the page: with 10 rows, 12 becomes 9 and -3 becomes 0; no
    // rows give -1.
    m_current = m_rows.empty() ? -1 : std::clamp(current, 0, int(m_rows.size()) - 1);
    // An empty page keeps the anchor of the last page that had rows, so resetQueue can start from
    // there.
    if (!m_rows.empty()) {
        m_anchor = std::make_unique<ViewPosition>(m_rows.front().position);
        m_anchorCurrent = m_rows[std::size_t(m_current)].position.position;
    }
    m_list->refresh(m_current);
    updateThumb();
    updateButtons();
}

void BrowseManager::fillAround(const ViewPosition &from, qint64 currentRecord)
{
    fillFrom(m_view.pageFrom(from, pageSize()), from, currentRecord);
}

void BrowseManager::fillFrom(std::vector<ViewRow> rows, const ViewPosition &from, qint64 currentRecord)
{
    // A page short of rows, as happens near the end of the view, is topped up with the rows before
    // it, so it stays full where the view has the rows.
    const int size = pageSize();
    std::size_t before = 0;
    if (int(rows.size()) < size) {
        std::vector<ViewRow> earlier = m_view.pageBefore(rows.empty() ? from : rows.front().position,
                                                         size - int(rows.size()));
        before = earlier.size();
        rows.insert(rows.begin(), std::make_move_iterator(earlier.begin()),
                    std::make_move_iterator(earlier.end()));
    }
    // The record asked for becomes current if it is in the page, otherwise the first row read from
    // the start does: page 10, 4 rows read and 6 added before give index 6.
    int current = int(before);
    for (std::size_t i = 0; currentRecord != 0 && i < rows.size(); ++i) {
        if (rows[i].position.position == currentRecord)
            current = int(i);
    }
    show(std::move(rows), current);
}

void BrowseManager::fillAt(const std::vector<Value> &leading)
{
    const int size = pageSize();
    std::vector<ViewRow> rows = m_view.pageAt(leading, size);
    // A value past every row shows the last page.
    if (rows.empty())
        return fillBottom();
    const ViewPosition first = rows.front().position;
    fillFrom(std::move(rows), first, first.position);
}

void BrowseManager::fillTop()
{
    show(m_view.firstPage(pageSize()), 0, -1);
}

void BrowseManager::fillBottom()
{
    std::vector<ViewRow> rows = m_view.lastPage(pageSize());
    const int last = int(rows.size()) - 1;
    show(std::move(rows), last, 1);
}

void BrowseManager::scrollDown()
{
    // Inside the page only the current row moves. At its last row, one more row is read, the first
    // row is dropped when the page is full, and the new row becomes current.
    if (m_current + 1 < int(m_rows.size()))
        return setCurrent(m_current + 1);
    if (m_rows.empty())
        return;
    std::vector<ViewRow> more = m_view.pageAfter(m_rows.back().position, 1);
    if (more.empty())
        return;
    std::vector<ViewRow> rows = std::move(m_rows);
    if (int(rows.size()) >= pageSize())
        rows.erase(rows.begin());
    rows.push_back(std::move(more.front()));
    const int last = int(rows.size()) - 1;
    show(std::move(rows), last);
}

void BrowseManager::scrollUp()
{
    if (m_current > 0)
        return setCurrent(m_current - 1);
    if (m_rows.empty())
        return;
    std::vector<ViewRow> more = m_view.pageBefore(m_rows.front().position, 1);
    if (more.empty())
        return;
    std::vector<ViewRow> rows = std::move(m_rows);
    if (int(rows.size()) >= pageSize())
        rows.pop_back();
    rows.insert(rows.begin(), std::move(more.front()));
    show(std::move(rows), 0);
}

void BrowseManager::pageDown()
{
    if (m_rows.empty())
        return;
    const int size = pageSize();
    std::vector<ViewRow> more = m_view.pageAfter(m_rows.back().position, size);
    if (more.empty())
        return setCurrent(int(m_rows.size()) - 1);
    const int moved = int(more.size());
    std::vector<ViewRow> rows = std::move(m_rows);
    rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    // Example: page 10, current 3. With 10 more rows the index stays 3; with 4 more, 4 rows drop
    // and it becomes 9, the same row; with 2 more, 11 is clamped to the last row.
    const int drop = std::max(0, int(rows.size()) - size);
    rows.erase(rows.begin(), rows.begin() + drop);
    // A page down from the current row; the end of the view stops it at the last row.
    show(std::move(rows), m_current + size - moved);
}

void BrowseManager::pageUp()
{
    if (m_rows.empty())
        return;
    const int size = pageSize();
    std::vector<ViewRow> more = m_view.pageBefore(m_rows.front().position, size);
    if (more.empty())
        return setCurrent(0);
    const int moved = int(more.size());
    std::vector<ViewRow> rows = std::move(more);
    rows.insert(rows.end(), std::make_move_iterator(m_rows.begin()), std::make_move_iterator(m_rows.end()));
    if (int(rows.size()) > size)
        rows.erase(rows.begin() + size, rows.end());
    // Example: page 10, current 6. With 10 rows before, the index stays 6; with 3 rows before, it
    // would be -1 and is clamped to 0.
    show(std::move(rows), m_current - size + moved);
}

void BrowseManager::locate(const QString &typed)
{
    if (m_order < 1)
        return;
    // The view is searched only when the locator gives back text, which is used as the first key
    // value.
    const std::optional<QString> text = m_locators[std::size_t(m_order - 1)].take(typed);
    if (text)
        fillAt({Value(*text)});
}

void BrowseManager::dragThumb(int position)
{
    if (m_order < 1)
        return;
    // The ends go straight to the first and last pages; between them the step turns the position
    // into a value of the order's first term.
    if (position <= 0)
        return fillTop();
    if (position >= kThumbBottom)
        return fillBottom();
    ThumbStep &step = m_steps[std::size_t(m_order - 1)];
    // A drag is ignored when the step has no range to work from.
    if (placeable(step))
        fillAt({step.valueAt(position)});
}

void BrowseManager::setCurrent(int row)
{
    // Out-of-range rows are ignored; the list is moved without sending NewSelection back.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_current = row;
    m_list->setCurrentRow(row);
    updateThumb();
}

bool BrowseManager::placeable(ThumbStep &step)
{
    // The range is read from the first values of the view's first and last rows and kept in the
    // step; an empty view, or rows with no key values, gives nothing to place by.
    if (!step.needsRange())
        return true;
    const std::vector<ViewRow> first = m_view.firstPage(1);
    const std::vector<ViewRow> last = m_view.lastPage(1);
    if (first.empty() || last.empty() || first.front().position.values.empty())
        return false;
    step.setRange(first.front().position.values.front(), last.front().position.values.front());
    return true;
}

void BrowseManager::updateThumb()
{
    if (m_order < 1 || m_current < 0)
        return m_list->setThumb(0);
    // At an end of the view the thumb is at that end; a numeric step needs the order's range
    // (read once per order) only for the rows in between.
    if (m_edge < 0 && m_current == 0)
        return m_list->setThumb(0);
    if (m_edge > 0 && m_current == int(m_rows.size()) - 1)
        return m_list->setThumb(kThumbBottom);
    ThumbStep &step = m_steps[std::size_t(m_order - 1)];
    const ViewPosition &position = m_rows[std::size_t(m_current)].position;
    // The thumb is left where it was when the row has no key values or the range cannot be read.
    if (!position.values.empty() && placeable(step))
        m_list->setThumb(step.thumbOf(position.values.front()));
}

void BrowseManager::updateButtons()
{
    const bool rows = !m_rows.empty();
    // The buttons that act on a record are enabled only while the page has rows; insert is left as
    // it is.
    for (const int control : {m_changeControl, m_deleteControl, m_viewControl, m_selectControl}) {
        if (QWidget *button = m_window.control(control))
            button->setEnabled(rows);
    }
}

void BrowseManager::navigate(int navigation)
{
    switch (navigation) {
    case NextRecord: return scrollDown();
    case PreviousRecord: return scrollUp();
    case NextPage: return pageDown();
    case PreviousPage: return pageUp();
    case FirstRecord: return fillTop();
    case LastRecord: return fillBottom();
    default: return;
    }
}

bool BrowseManager::fetchCurrent()
{
    if (m_current < 0)
        return false;
    // Loads the current row's record into the primary file by its record position.
    if (m_primary.file().fetchPosition(m_rows[std::size_t(m_current)].position.position) == Level::Ok)
        return true;
    // Gone meanwhile (another thread deleted it): show what is there now.
    fillAround(m_rows[std::size_t(m_current)].position);
    return false;
}

void BrowseManager::addPopupItem(int control, const QString &text)
{
    m_popupItems.emplace_back(control, text);
}

void BrowseManager::popupMenu(const QPoint &at)
{
    if (!m_menu)
        m_menu = std::make_unique<QMenu>(m_list);
    m_menu->clear();
    const std::pair<int, const char *> items[] = {
        {m_selectControl, "&Select"}, {m_insertControl, "&Insert"}, {m_changeControl, "&Change"},
        {m_deleteControl, "&Delete"}, {m_viewControl, "&View"},
    };
    const auto addItem = [this](int control, const QString &text) {
        // Controls without a widget get no item. An item is enabled when its button is, and
        // choosing it posts the same Accepted event as pressing the button.
        const QWidget *button = m_window.control(control);
        if (!button)
            return;
        QAction *action = m_menu->addAction(text);
        action->setEnabled(button->isEnabled());
        QObject::connect(action, &QAction::triggered, m_menu.get(),
                         [this, control] { m_window.post(WindowEvent::Accepted, control); });
    };
    for (const auto &[control, text] : items)
        addItem(control, QString::fromLatin1(text));
    if (!m_popupItems.empty() && !m_menu->isEmpty())
        m_menu->addSeparator();
    for (const auto &[control, text] : m_popupItems)
        addItem(control, text);
    popUpMenu(*m_menu, QStringLiteral("Records"), at);
}

} // namespace gig::platform
