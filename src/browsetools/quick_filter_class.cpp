/*
 * Runs a quick filter over a browse list: columns registered with addFilterColumn are kept sorted
 * by list column, and filters are turned on by hot keys, list double clicks or a popup menu built
 * from those columns. Each column that is on stores its finished term. compose joins those terms
 * with any loaded saved filter, hands the text to one or more sort orders, and updates the status
 * label. turnOn and loadFilter take a State snapshot first and restore it when a term or the
 * composed filter is refused. attach sets the browse and window pointers that the other methods
 * rely on, so it comes first.
 */
#include "browsetools/quick_filter_class.h"

#include "platform/core/text.h"
#include "platform/errors/error_manager.h"
#include "platform/data/view.h"
#include "platform/threads/thread_event.h"
#include "platform/threads/thread_manager.h"
#include "browsetools/quick_filter_input.h"
#include "browsetools/saved_filter_files.h"
#include "browsetools/saved_filter_windows.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/browse_manager.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/window_event.h"
#include "platform/ui/window_manager.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace gig::system {

namespace {

// Told by checkEmptyResult when a filter leaves the browse with no rows.
const QString kFilteredNotAvailable = QStringLiteral("Filtered records not available");
// The caption of the quick filter's messages.
const QString kTitle = QStringLiteral("Quick Filter");

// Menu items are named as their choice is dispatched: a letter, then the column number for the
// column items (E2: Equate on column 2).
struct KindItem {
    QChar letter;
    const char *text;
    QuickFilterKind kind;
};
// The table order is the order of the items in each column's submenu, and dispatch looks a choice
// up here by its first letter.
constexpr KindItem kKindItems[] = {
    {u'E', "Equate", QuickFilterKind::Equate},
    {u'I', "Instring", QuickFilterKind::Instring},
    {u'U', "User", QuickFilterKind::User},
    {u'W', "WildCard", QuickFilterKind::WildCard},
};

} // namespace

QuickFilterClass::QuickFilterClass() = default;

QuickFilterClass::~QuickFilterClass() = default;

// Stores the settings and alerts each assigned key, so the window passes it back to handleEvent as
// an AlertKey event. Both filter counters are reset, and m_sortGroups of 1 makes compose filter a
// single sort order.
void QuickFilterClass::attach(int instance, platform::BrowseManager &browse, platform::WindowManager &window,
                              bool useSql, bool useUpper, bool hideStatus, bool addFilterLevel, int statusControl,
                              const QuickFilterKeys &keys, int listControl, const QString &onText,
                              const QString &offText)
{
    m_instance = instance;
    m_browse = &browse;
    m_window = &window;
    m_useSql = useSql;
    m_useUpper = useUpper;
    m_addFilterLevel = addFilterLevel;
    m_statusControl = statusControl;
    m_keys = keys;
    m_listControl = listControl;
    m_onText = onText;
    m_offText = offText;
    for (const int key : {keys.equate, keys.instring, keys.disable, keys.wildcard, keys.disableAll,
                          keys.instringText, keys.global}) {
        // A key of 0 means no key is assigned, so it is not alerted.
        if (key != 0)
            window.alertKey(key);
    }
    if (QWidget *status = window.control(statusControl); status && hideStatus)
        status->hide();
    setStatus(m_offText);
    m_filterNum = 0;
    m_lastFilter = 0;
    m_sortGroups = 1;
}

// If this runs before attach there is no window yet, so the keys are stored but not alerted.
void QuickFilterClass::setFilterFileKeys(int cancelLoaded, int load, int save)
{
    m_cancelLoadedKey = cancelLoaded;
    m_loadKey = load;
    m_saveKey = save;
    for (const int key : {cancelLoaded, load, save}) {
        if (key != 0 && m_window)
            m_window->alertKey(key);
    }
}

void QuickFilterClass::setPrefixStrip(bool strip, QChar delimiter)
{
    m_removePrefix = strip;
    m_prefixDelimiter = delimiter;
}

// upper_bound keeps m_columns sorted by list column, and a column whose number is already present
// goes after the existing one. With columns 3 and 5 registered, adding column 4 puts it between
// them. The group is clipped here so that the group comparisons in turnOn and cancelLast see the
// same form.
void QuickFilterClass::addFilterColumn(const QString &label, const QString &caption, const QString &picture,
                                       const QString &group, int listColumn)
{
    Column column;
    column.name = label;
    column.description = caption;
    column.number = listColumn;
    column.picture = picture;
    column.fieldType = quickFilterFieldType(picture);
    column.group = platform::clip(group);
    const auto at = std::upper_bound(m_columns.begin(), m_columns.end(), listColumn,
                                     [](int number, const Column &c) { return number < c.number; });
    m_columns.insert(at, column);
}

// With prefix stripping on, only the text after the first delimiter is kept: "Cust:Name" with ':'
// gives "Name". A caption without the delimiter is kept whole.
QString QuickFilterClass::menuCaption(const Column &column) const
{
    QString caption = column.description;
    if (m_removePrefix) {
        const qsizetype at = caption.indexOf(m_prefixDelimiter);
        if (at >= 0)
            caption = caption.mid(at + 1);
    }
    return platform::clip(caption);
}

// Object names carry the meaning of each entry. Submenu "M3" belongs to list column 3, and its
// actions are "E3", "I3", "U3" and "W3". openMenu finds items by these names and dispatch decodes
// them. Calling this again replaces the earlier menu, so it should run after every column is
// added.
void QuickFilterClass::buildColumnMenu()
{
    m_menu = std::make_unique<QMenu>();
    m_menu->setObjectName(QStringLiteral("QuickFilterMenu"));
    for (const Column &column : m_columns) {
        QMenu *sub = m_menu->addMenu(menuCaption(column));
        sub->setObjectName(QStringLiteral("M%1").arg(column.number));
        sub->menuAction()->setObjectName(sub->objectName());
        for (const KindItem &item : kKindItems) {
            QAction *action = sub->addAction(QString::fromLatin1(item.text));
            action->setObjectName(item.letter + QString::number(column.number));
        }
    }
    m_menu->addSeparator()->setObjectName(QStringLiteral("Separator1"));
    // The single-letter names Y, Z and X are what openMenu enables and dispatch recognises.
    const std::pair<const char *, const char *> cancels[] = {
        {"Y", "Cancel Loaded Filter"}, {"Z", "Cancel Last Filter"}, {"X", "Cancel All Filters"}};
    for (const auto &[name, text] : cancels)
        m_menu->addAction(QString::fromLatin1(text))->setObjectName(QString::fromLatin1(name));
}

// Only AlertKey events are acted on, and the result is 1 in every case. The nonzero checks keep an
// unassigned key from matching an event whose control is 0. The save window opens only while a
// column filter or a loaded filter is in force.
int QuickFilterClass::handleEvent(const platform::ThreadEvent &event)
{
    if (!m_browse || event.code != platform::WindowEvent::AlertKey)
        return 1;
    const int key = event.control;
    if (key == m_keys.global && key != 0)
        openMenu(QCursor::pos());
    else if (key == m_cancelLoadedKey && key != 0)
        cancelLoaded();
    else if (key == m_loadKey && key != 0)
        openLoadWindow();
    else if (key == m_saveKey && key != 0 && (m_filterNum > 0 || m_filterLoaded))
        openSaveWindow();
    return 1;
}

// Handles keys sent from the list. The four filter gestures turn on a filter for the column under
// the mouse. The disable key returns what cancelLast returns, and any other key gives 0.
int QuickFilterClass::handleListAlert(int keyCode)
{
    if (!m_browse || keyCode == 0)
        return 0;
    const std::pair<int, QuickFilterKind> gestures[] = {
        {m_keys.equate, QuickFilterKind::Equate},
        {m_keys.instring, QuickFilterKind::Instring},
        {m_keys.instringText, QuickFilterKind::User},
        {m_keys.wildcard, QuickFilterKind::WildCard},
    };
    for (const auto &[key, kind] : gestures) {
        if (key != keyCode)
            continue;
        // The double click went to the row under the mouse: that row's value is filtered on.
        const platform::BrowseList *list = m_browse->list();
        // mouseDownRow counts from 1 and selectRow from 0, and 0 means no row, in which case the
        // current row stays selected.
        if (list->mouseDownRow() >= 1)
            m_browse->selectRow(list->mouseDownRow() - 1);
        turnOn(list->mouseDownColumn(), kind);
        return 0;
    }
    if (keyCode == m_keys.disable)
        return cancelLast();
    if (keyCode == m_keys.disableAll)
        cancelAll();
    return 0;
}

// When a filter is in force but the browse queue is empty, the user is told and only the newest
// filter level is cancelled.
void QuickFilterClass::checkEmptyResult()
{
    if (!m_browse || !m_browse->queue().empty() || (m_filterNum == 0 && !m_filterLoaded))
        return;
    platform::appErrors().inform(kTitle, kFilteredNotAvailable);
    cancelLast();
}

// Clearing the error first lets callers test m_applyError afterwards to learn whether this pass
// failed.
void QuickFilterClass::applyQuickFilter(int)
{
    m_applyError.clear();
    compose();
}

// Returns the dialog result. 2 means cancelled and clears the typed low bound. 1 means a range and
// keeps the high bound. Any other result keeps only the low value. If several columns share
// m_pendingColumn, the last one wins.
int QuickFilterClass::askFilterString(bool wildcard)
{
    const Column *column = nullptr;
    for (const Column &c : m_columns) {
        if (c.number == m_pendingColumn)
            column = &c;
    }
    const QString picture = column ? column->picture : QString();
    QuickFilterInput input(wildcard, picture, !wildcard && column && column->fieldType != 4, m_window->window());
    int result = platform::ThreadManager::instance().waitModal(&input);
    // A bound that cannot be read is told, and asked for again with what was typed.
    for (; result == 1 && !input.refusal().isEmpty(); result = platform::ThreadManager::instance().waitModal(&input))
        platform::appErrors().inform(kTitle, input.refusal());
    m_typedLow = result == 2 ? QString() : input.low();
    m_typedHigh = result == 1 ? input.high() : QString();
    return result;
}

// Equate and Instring take their value from the current row, so they need one. User and WildCard
// ask for a value first. Every column in the clicked column's group that is not already on is
// turned on together, or only the clicked column when it has no group. The whole change counts as
// one filter level.
void QuickFilterClass::turnOn(int number, QuickFilterKind kind)
{
    Column *column = find(number);
    if (!column || column->on)
        return;
    const int current = m_browse->currentRow();
    if ((kind == QuickFilterKind::Equate || kind == QuickFilterKind::Instring) && current < 0)
        return;
    bool range = false;
    if (kind == QuickFilterKind::User || kind == QuickFilterKind::WildCard) {
        m_pendingColumn = number;
        const int answer = askFilterString(kind == QuickFilterKind::WildCard);
        m_pendingColumn = 0;
        if (answer == 2)
            return;
        range = answer == 1;
    }
    const State before = state();
    const QString group = column->group;
    for (Column &target : m_columns) {
        // Columns that are already on are left alone, so their terms and chain links stay as they
        // were.
        if (target.on || (group.isEmpty() ? target.number != number : target.group != group))
            continue;
        QuickFilterTermInput input;
        input.kind = kind;
        input.label = target.name;
        input.picture = target.picture;
        input.fieldType = target.fieldType;
        input.useSql = m_useSql;
        input.useUpper = m_useUpper;
        input.range = range;
        if (kind == QuickFilterKind::Equate || kind == QuickFilterKind::Instring) {
            input.value = m_browse->record(current).value(target.name).toString();
        } else {
            input.value = m_typedLow;
            input.low = m_typedLow;
            input.high = m_typedHigh;
        }
        const QString term = quickFilterTerm(input);
        // An empty term means it would exceed kMaxFilterTerm, and any group members already
        // changed in this loop are rolled back.
        if (term.isEmpty()) {
            restore(before);
            return refuse(QStringLiteral("The filter on %1 would be longer than %2 characters, so it was not applied.")
                              .arg(menuCaption(target))
                              .arg(kMaxFilterTerm));
        }
        target.on = true;
        // WildCard leaves the column's type as it was.
        switch (kind) {
        case QuickFilterKind::Equate: target.type = 1; break;
        case QuickFilterKind::Instring: target.type = 2; break;
        case QuickFilterKind::User: target.type = range ? 4 : 3; break;
        case QuickFilterKind::WildCard: break;
        }
        // Each target links to the filter before it, which builds the chain cancelLast unwinds.
        // Column 2 followed by group {4,6} gives 4→2, 6→4 and m_lastFilter 6.
        target.lastFilter = m_lastFilter;
        target.low = input.low;
        target.high = input.high;
        target.term = term;
        m_lastFilter = target.number;
    }
    ++m_filterNum;
    applyQuickFilter(0);
    // If the composed filter is refused, the snapshot is restored and composed again, which puts
    // the earlier filter text back on the browse.
    if (!m_applyError.isEmpty()) {
        const QString error = m_applyError;
        restore(before);
        applyQuickFilter(0);
        return refuse(error);
    }
    refill();
}

// Returns 1 when no filter is on. Otherwise it returns 0, and changes nothing if m_lastFilter
// names no column. Walking backwards over the group leaves m_lastFilter on the link of the first
// member. In the 4→2, 6→4 example it ends at 2.
int QuickFilterClass::cancelLast()
{
    if (!m_browse || m_filterNum == 0)
        return 1;
    Column *newest = find(m_lastFilter);
    if (!newest)
        return 0;
    const QString group = newest->group;
    for (auto column = m_columns.rbegin(); column != m_columns.rend(); ++column) {
        if (!column->on || (group.isEmpty() ? column->number != newest->number : column->group != group))
            continue;
        column->on = false;
        m_lastFilter = column->lastFilter;
    }
    --m_filterNum;
    applyQuickFilter(0);
    refill();
    return 0;
}

// The filter is always recomposed, but the browse is refilled only if a saved filter had been
// loaded.
void QuickFilterClass::cancelLoaded()
{
    if (!m_browse)
        return;
    const bool wasLoaded = m_filterLoaded;
    m_filterLoaded = false;
    m_loaded.clear();
    m_loadedName.clear();
    applyQuickFilter(0);
    if (wasLoaded)
        refill();
}

// Always drops the loaded filter. Column filters are cleared only when some are on and a
// cancel-all key is assigned.
void QuickFilterClass::cancelAll()
{
    if (!m_browse)
        return;
    cancelLoaded();
    if (m_filterNum == 0 || m_keys.disableAll == 0)
        return;
    for (Column &column : m_columns) {
        column.on = false;
        column.lastFilter = 0;
    }
    m_lastFilter = 0;
    m_filterNum = 0;
    applyQuickFilter(0);
    refill();
}

bool QuickFilterClass::loadFilter(const QString &name, const QString &text, bool withOr)
{
    // The saved text must stand as one expression on its own, so that joining it in parentheses
    // cannot change what the filters already on mean.
    if (platform::View alone(m_browse->view().file()); alone.setFilter(text) != platform::Level::Ok) {
        // The view's own error text is shown after the filter name.
        refuse(QStringLiteral("The saved filter %1 cannot be applied: %2").arg(name, alone.errorText()));
        return false;
    }
    // The snapshot lets a refused composition put back the previous loaded filter as well as the
    // columns.
    const State before = state();
    m_loaded = text;
    m_loadedName = name;
    m_loadedWithOr = withOr;
    m_filterLoaded = true;
    applyQuickFilter(0);
    if (!m_applyError.isEmpty()) {
        const QString error = m_applyError;
        restore(before);
        applyQuickFilter(0);
        refuse(error);
        return false;
    }
    refill();
    return true;
}

// Saves m_filter, the text last applied to the browse, under this window's procedure name and
// instance. close runs even when open fails.
void QuickFilterClass::openSaveWindow()
{
    if (!m_browse || (m_filterNum == 0 && !m_filterLoaded))
        return;
    if (!m_savedFilters)
        m_savedFilters = std::make_unique<SavedFilterFiles>();
    if (m_savedFilters->open()) {
        SaveFilterWindow window(m_window->window());
        if (platform::ThreadManager::instance().waitModal(&window) == QDialog::Accepted)
            m_savedFilters->save(m_window->procedureName(), m_instance, window.name(), m_filter, window.asDefault());
    }
    m_savedFilters->close();
}

void QuickFilterClass::openLoadWindow()
{
    if (!m_browse)
        return;
    if (!m_savedFilters)
        m_savedFilters = std::make_unique<SavedFilterFiles>();
    if (!m_savedFilters->open()) {
        m_savedFilters->close();
        return;
    }
    // carryOut receives each modal result and keeps the window open while it returns true.
    LoadFilterWindow window(*m_savedFilters, m_window->procedureName(), m_instance, m_filterNum > 0,
                            m_window->window());
    while (window.carryOut(platform::ThreadManager::instance().waitModal(&window))) {
    }
    m_savedFilters->close();
    if (!window.loaded())
        return;
    // If the user asked for it, every filter is cleared before the saved one is joined in.
    if (window.clearAll())
        cancelAll();
    loadFilter(window.filterName(), window.filterText(), window.withOr());
}

// With addFilterLevel set, two column filters give the on text followed by " (2)". A loaded filter
// alone counts as one level.
QString QuickFilterClass::statusText() const
{
    if (m_filterNum == 0 && !m_filterLoaded)
        return m_offText;
    const int count = m_filterNum > 0 ? m_filterNum : 1;
    return platform::clip(m_onText) + (m_addFilterLevel ? QStringLiteral(" (%1)").arg(count) : QString());
}

// Number 0 never matches, so an m_lastFilter of 0 means no filter.
QuickFilterClass::Column *QuickFilterClass::find(int number)
{
    for (Column &column : m_columns) {
        if (column.number == number && number != 0)
            return &column;
    }
    return nullptr;
}

// Terms are taken in list-column order and joined with the loaded text by composeQuickFilter. With
// m_sortGroups of 2 or more, orders 1 up to the smaller of that and the browse's order count are
// filtered. Otherwise one order is filtered: m_currentSort if it is positive, else the browse's
// current order, and never less than 1.
bool QuickFilterClass::compose()
{
    std::vector<QuickFilterTermRow> active;
    for (const Column &column : m_columns) {
        if (column.on)
            active.push_back({column.term, column.group});
    }
    const ComposedQuickFilter composed =
        composeQuickFilter(active, m_filterLoaded ? m_loaded : QString(), m_loadedWithOr);
    switch (composed.fault) {
    case ComposedQuickFilter::Fault::GroupTooLong:
        m_applyError = QStringLiteral("A group of filters would be longer than %1 characters, so the filter was not "
                                      "applied.")
                           .arg(kMaxFilterGroup);
        return false;
    case ComposedQuickFilter::Fault::FilterTooLong:
        m_applyError = QStringLiteral("The filter would be longer than %1 characters, so it was not applied.")
                           .arg(kMaxFilterText);
        return false;
    case ComposedQuickFilter::Fault::None:
        break;
    }
    std::vector<int> orders;
    if (m_sortGroups >= 2) {
        for (int order = 1; order <= std::min(m_sortGroups, m_browse->orderCount()); ++order)
            orders.push_back(order);
    } else {
        orders.push_back(std::max(1, m_currentSort > 0 ? m_currentSort : m_browse->currentOrder()));
    }
    // FilterId names this filter among the browse's filters, so each setFilter call replaces only
    // the quick filter's text.
    const QString id = QString::fromLatin1(FilterId);
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (m_browse->setFilter(orders[i], id, composed.text) != platform::Level::Ok) {
            m_applyError = QStringLiteral("The filter cannot be applied: %1").arg(m_browse->errorText());
            // The orders already given the new text go back to the filter in force.
            for (std::size_t j = 0; j < i; ++j)
                m_browse->setFilter(orders[j], id, m_filter);
            return false;
        }
    }
    // m_filter changes only after every order accepted the text, so it always holds the text in
    // force.
    m_filter = composed.text;
    setStatus(statusText());
    return true;
}

void QuickFilterClass::setStatus(const QString &text)
{
    if (auto *status = m_window ? m_window->control<QLabel>(m_statusControl) : nullptr)
        status->setText(text);
}

// Resetting the sort makes the browse reload its rows under the new filter.
void QuickFilterClass::refill()
{
    m_browse->resetSort(true);
}

void QuickFilterClass::openMenu(const QPoint &at)
{
    if (!m_menu)
        return;
    // Each column's submenu is disabled while that column is on.
    const auto item = [this](const QString &name) { return m_menu->findChild<QAction *>(name); };
    item(QStringLiteral("Y"))->setEnabled(m_filterLoaded);
    item(QStringLiteral("Z"))->setEnabled(m_filterNum > 0);
    item(QStringLiteral("X"))->setEnabled(m_filterNum > 0 || m_filterLoaded);
    for (const Column &column : m_columns)
        item(QStringLiteral("M%1").arg(column.number))->setEnabled(!column.on);
    QString chosen;
    const QList<QAction *> actions = m_menu->findChildren<QAction *>();
    std::vector<QMetaObject::Connection> connections;
    for (QAction *action : actions) {
        // The lambdas capture chosen by reference, so they are disconnected before chosen goes out
        // of scope. If the menu is dismissed, chosen stays empty and dispatch ignores it.
        connections.push_back(QObject::connect(action, &QAction::triggered, m_menu.get(),
                                               [&chosen, action] { chosen = action->objectName(); }));
    }
    platform::popUpMenu(*m_menu, kTitle, at);
    platform::ThreadManager::instance().waitModal(m_menu.get());
    for (const QMetaObject::Connection &connection : connections)
        QObject::disconnect(connection);
    dispatch(chosen);
}

void QuickFilterClass::dispatch(const QString &item)
{
    if (item.isEmpty())
        return;
    if (item == u"Z")
        cancelLast();
    else if (item == u"X")
        cancelAll();
    else if (item == u"Y")
        cancelLoaded();
    for (const KindItem &kind : kKindItems) {
        // The cancel names are one character long, so the size check keeps them out of this loop.
        // "E12" gives mid(1,7) = "12", which turns on Equate for column 12.
        if (item.size() > 1 && item.front() == kind.letter)
            turnOn(item.mid(1, 7).toInt(), kind.kind);
    }
}

void QuickFilterClass::refuse(const QString &text)
{
    platform::appErrors().inform(kTitle, text);
}

// Captures everything that turnOn and loadFilter change. m_filter is left out because the
// applyQuickFilter call that follows a restore rebuilds it.
QuickFilterClass::State QuickFilterClass::state() const
{
    return {m_columns, m_filterNum, m_lastFilter, m_loaded, m_loadedName, m_filterLoaded, m_loadedWithOr};
}

void QuickFilterClass::restore(const State &state)
{
    m_columns = state.columns;
    m_filterNum = state.filterNum;
    m_lastFilter = state.lastFilter;
    m_loaded = state.loaded;
    m_loadedName = state.loadedName;
    m_filterLoaded = state.filterLoaded;
    m_loadedWithOr = state.loadedWithOr;
}

} // namespace gig::system
