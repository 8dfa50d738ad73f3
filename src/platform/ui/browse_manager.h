#pragma once

#include "platform/data/view.h"
#include "platform/errors/level.h"
#include "platform/threads/thread_event.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/list_queue.h"
#include "platform/ui/locator.h"
#include "platform/ui/thumb_step.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMenu;

namespace gig::platform {

class RelationManager;
class WindowManager;

// One sort order of a browse: a key of the view's table, its locator and its thumb step.
struct SortOrder {
    int key = -1;
    Locator::Kind locator = Locator::Kind::None;
    ThumbStep::Kind thumb = ThumbStep::Kind::String;
};

// Record moves a form may leave in PendingNavigation for the browse that called it.
enum Navigation : int {
    NoNavigation = 0,
    NextRecord = 1,
    PreviousRecord = 2,
    NextPage = 3,
    PreviousPage = 4,
    FirstRecord = 5,
    LastRecord = 6,
};

// Lists a view in a browse list one page at a time: the list queue holds the rows in sight and
// is refilled by keyset paging from the view (never a count, never the whole table), around a
// row, at a locator's value, at either end, or a row or a page further. Runs the browse's
// actions: Insert, Change, Delete and View call the window's form procedure with request 1, 2,
// 3 or 6 (buttons, popup menu, keys) and bring the list up to date after a completed form;
// in select mode the chosen row answers the window.
class BrowseManager {
public:
    BrowseManager(WindowManager &window, int listControl, View &view, RelationManager &primary);
    virtual ~BrowseManager();
    BrowseManager(const BrowseManager &) = delete;
    BrowseManager &operator=(const BrowseManager &) = delete;

    // The controls of the actions (0: none). Insert, Change and Delete stay off in view mode.
    void setActionControls(int insert, int change, int deleteControl, int view);
    void setSelectControl(int control) { m_selectControl = control; }
    void setSheet(int control) { m_sheet = control; }
    // The window's procedure number of the form.
    void setFormProcedure(int number) { m_formProcedure = number; }
    // An item of the list's popup menu after the standard ones (a separator comes first when
    // there are any): enabled with `control` and accepted as it.
    void addPopupItem(int control, const QString &text);

    // The table fields shown by the queue, in queue order: the data field of each list column,
    // then the fields the browse needs but does not show. Colour fields follow their column's
    // data field by themselves.
    void bindFields(const std::vector<QString> &labels);
    // Orders are numbered from 1 in the order added.
    int addSortOrder(const SortOrder &order);
    int currentOrder() const { return m_order; }
    int orderCount() const { return int(m_orders.size()); }

    // An order text ("+UPPER(SON:TITLE),-SON:ARTIST") read in place of an order's key; empty
    // gives the order its key again. The order keeps its locator, which follows the text's first
    // term. When the order is current the list shows its first page in the new order.
    // Level::Notify, with the view's error text, for a text that names no fields of the table.
    Level setOrderText(int order, const QString &text);
    QString orderText(int order) const { return m_orderTexts[std::size_t(order - 1)]; }
    // The filters of an order, each under an identifier of its owner, joined with AND; an empty
    // text removes the identifier's filter. Takes effect at once when the order is current (the
    // list shows it at its next refill). Level::Notify, with errorText(), for a filter that does
    // not compile; the order's filters are then as they were.
    Level setFilter(int order, const QString &id, const QString &text);
    // The order's filters joined.
    QString filterText(int order) const;
    QString errorText() const { return m_error; }

    // Called after every selection of an order (with its number) and after every resetQueue.
    void setSortListener(std::function<void(int)> listener) { m_sortListener = std::move(listener); }
    void setRefillListener(std::function<void()> listener) { m_refillListener = std::move(listener); }

    const ListQueue &queue() const { return m_queue; }
    // The record shown by a row of the queue.
    const Record &record(int row) const { return m_rows[std::size_t(row)].record; }
    // -1 when the list is empty.
    int currentRow() const { return m_current; }
    // Makes a row of the queue current (a row out of the queue changes nothing).
    void selectRow(int row) { setCurrent(row); }
    // The table field (its label) a list column (from 1) shows; empty for none.
    QString columnField(int column) const;
    BrowseList *list() const { return m_list.data(); }
    View &view() { return m_view; }

    // Handles the events of its list, sheet, buttons and keys; Notify when it took the event.
    Level takeEvent(const ThreadEvent &event);
    void setAlerts();

    // Refills the page around the current row (the first page when there is none). Called
    // when the window opens with force set.
    virtual void resetQueue();
    // Selects the order of the sheet's current tab: tab 1 has the order added last, tab n > 1
    // order n - 1.
    virtual void resetSort(bool force);
    // Fills a queue row from a record of the view: the bound fields, and every colour -1.
    virtual void setQueueRecord(QueueRow &row, const Record &record);
    // Makes `order` current and refills the list, keeping the current record in sight.
    virtual void setSort(int order, bool force);

    // The browse's actions.
    void callForm(int request);
    void selectRecord();

protected:
    WindowManager &window() { return m_window; }

private:
    int pageSize() const;
    // Shows rows with one of them current and updates the thumb and the buttons; `edge` tells
    // that the rows start (-1) or end (1) the view.
    void show(std::vector<ViewRow> rows, int current, int edge = 0);
    // The page starting at `from` (the rows before it fill a short page); the current row is
    // the one at `from`, or the nearest.
    void fillAround(const ViewPosition &from, qint64 currentRecord = 0);
    // The same with the rows from `from` on already read.
    void fillFrom(std::vector<ViewRow> rows, const ViewPosition &from, qint64 currentRecord);
    void fillAt(const std::vector<Value> &leading);
    void fillTop();
    void fillBottom();
    void scrollDown();
    void scrollUp();
    void pageDown();
    void pageUp();
    void locate(const QString &typed);
    void dragThumb(int position);
    void setCurrent(int row);
    void updateThumb();
    // Gives a numeric step its range when it has none; false for an empty view.
    bool placeable(ThumbStep &step);
    void updateButtons();
    void navigate(int navigation);
    // Gives the view the order's key or text and its filters.
    Level applyOrder(int order);
    bool fetchCurrent();
    void popupMenu(const QPoint &at);

    WindowManager &m_window;
    int m_listControl;
    QPointer<BrowseList> m_list;
    View &m_view;
    RelationManager &m_primary;
    std::vector<int> m_tableFields;  // the bound table fields, in queue order
    std::vector<int> m_fieldNumbers; // the queue field of each
    std::vector<int> m_colouredFields; // data fields of the coloured columns
    int m_queueFields = 0;
    std::vector<SortOrder> m_orders;
    std::vector<QString> m_orderTexts;
    std::vector<std::map<QString, QString>> m_filters;
    QString m_error;
    std::function<void(int)> m_sortListener;
    std::function<void()> m_refillListener;
    // Where the last rows shown started, and the current one: an empty refill (a filter that
    // nothing passes) leaves the list showing them again at the next refill.
    std::unique_ptr<ViewPosition> m_anchor;
    qint64 m_anchorCurrent = 0;
    std::vector<Locator> m_locators;
    std::vector<ThumbStep> m_steps;
    int m_order = 0;
    std::vector<ViewRow> m_rows;
    ListQueue m_queue;
    int m_current = -1;
    int m_edge = 0;
    int m_insertControl = 0;
    int m_changeControl = 0;
    int m_deleteControl = 0;
    int m_viewControl = 0;
    int m_selectControl = 0;
    int m_sheet = 0;
    int m_formProcedure = 1;
    bool m_filled = false;
    std::unique_ptr<QMenu> m_menu;
    std::vector<std::pair<int, QString>> m_popupItems;
};

} // namespace gig::platform
