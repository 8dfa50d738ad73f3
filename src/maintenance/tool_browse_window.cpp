/*
 * Adds the sort-header and quick-filter tools to an updating browse window. The constructor always
 * makes the sort header, and makes the quick filter only for a nonzero instance, gathering each
 * filter column's label, caption and picture. init attaches both tools only after the base has set
 * up, and takeEvent lets both see events before the base does. A sort listener routes the browse's
 * order changes to sortSelected. sortSelected clears the header sort from the order being left and
 * tells a two-tab quick filter the current sort.
 */
#include "maintenance/tool_browse_window.h"

#include "platform/data/relation_manager.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/list_format.h"
#include "platform/ui/window_event.h"

#include <algorithm>

namespace gig::system {

namespace {

using namespace platform::KeyCode;

// The browse's own part of the sort headers: a header order replaces the order of the sheet's
// current tab, and no order gives that tab its key again.
class BrowseSortHeader : public SortHeaderClass {
public:
    // Sets the clicked header's order text on the current order; sortSelected empties it again
    // when that order is left.
    void applySortOrder(const QString &orderText) override
    {
        browse()->setOrderText(browse()->currentOrder(), orderText);
    }
};

// The browse's own part of the quick filter: the call at the end of Init (flag 1) composes
// nothing, since no filter is on yet; every change of a column filter (flag 0) composes.
class BrowseQuickFilter : public QuickFilterClass {
public:
    void applyQuickFilter(int flag) override
    {
        if (flag == 0)
            QuickFilterClass::applyQuickFilter(flag);
    }
};

// The keys of the browses' quick filters.
const QuickFilterKeys kFilterKeys{
    .global = Ctrl + 'Q',
    .disableAll = Shift + Esc,
    .disable = Esc,
    .wildcard = Ctrl + Alt + MouseLeft2,
    .instringText = Ctrl + MouseLeft2,
    .instring = Shift + MouseLeft2,
    .equate = Alt + MouseLeft2,
};
// Keys for cancelling a loaded filter and for loading and saving filters, handed to
// setFilterFileKeys.
constexpr int kCancelLoadedKey = Ctrl + 'W';
constexpr int kLoadFilterKey = Ctrl + 'L';
constexpr int kSaveFilterKey = Ctrl + 'S';

} // namespace

ToolBrowseWindow::ToolBrowseWindow(const QString &procedureName, const platform::WindowDecl &decl,
                                   const platform::BrowseSetup &setup, platform::RelationManager &primary,
                                   const platform::HelpAddress &help, UpdateProcedure update, const QuickFilterSetup &filter)
    : UpdatingBrowseWindow(procedureName, decl, setup, primary, help, update),
      m_filterSetup(filter),
      m_sortHeader(std::make_unique<BrowseSortHeader>())
{
    // An instance of 0 leaves m_quickFilter null, and every later use checks for that.
    if (filter.instance == 0)
        return;
    m_quickFilter = std::make_unique<BrowseQuickFilter>();
    // Finds the list control by the number the setup names, to read the pictures of its columns.
    const auto list = std::find_if(decl.controls.begin(), decl.controls.end(),
                                   [&](const platform::ControlDecl &c) { return c.number == setup.list; });
    const platform::ListFormat format = platform::ListFormat::parse(QString::fromLatin1(list->format));
    // Each filter column counts from 1 and indexes both setup.fields and the list format at column
    // - 1; at throws std::out_of_range past either end. For example, column 5 takes fields[4] as
    // its label, that field's description as its caption, and format column 4's picture.
    for (const int column : filter.columns) {
        const QString label = QString::fromLatin1(setup.fields.at(std::size_t(column - 1)));
        m_filterColumns.push_back({column, label, primary.file().table().field(label).def().description,
                                   format.columns.at(std::size_t(column - 1)).picture});
    }
}

ToolBrowseWindow::~ToolBrowseWindow() = default;

platform::Level ToolBrowseWindow::init()
{
    // A base init that fails is returned as is, before any tool is attached.
    if (const platform::Level level = UpdatingBrowseWindow::init(); level != platform::Level::Ok)
        return level;
    // Set before the tools attach, so every later change of order goes through sortSelected.
    browse().setSortListener([this](int order) { sortSelected(order); });
    if (m_quickFilter)
        attachQuickFilter();
    // The sort header attaches on every successful init, whatever the quick filter setup.
    m_sortHeader->attach(browse());
    m_sortHeader->addClickAlerts();
    return platform::Level::Ok;
}

void ToolBrowseWindow::attachQuickFilter()
{
    const QuickFilterSetup &setup = m_filterSetup;
    QuickFilterClass &filter = *m_quickFilter;
    // Registers the filter with its instance, the browse, this window, its status control, the key
    // set and the on/off texts.
    filter.attach(setup.instance, browse(), *this, false, false, false, true, setup.statusControl, kFilterKeys,
                  1, QStringLiteral("xQFilter On"), QStringLiteral("xQFilter Off"));
    filter.setFilterFileKeys(kCancelLoadedKey, kLoadFilterKey, kSaveFilterKey);
    filter.setPrefixStrip(setup.prefixStrip, u':');
    // Every column is added before the column menu is built.
    for (const FilterColumn &column : m_filterColumns)
        filter.addFilterColumn(column.label, column.caption, column.picture, QString(), column.column);
    filter.buildColumnMenu();
    // With twoTabs set, the filter gets two sort groups, matching the two tab orders.
    if (setup.twoTabs)
        filter.setSortGroupCount(2);
    // This initial call with flag 1 comes last, after all columns are known; BrowseQuickFilter
    // passes nothing on for it.
    filter.applyQuickFilter(1);
    // After every refill of the list, the filter checks whether the result came back empty.
    browse().setRefillListener([this] { m_quickFilter->checkEmptyResult(); });
}

platform::Level ToolBrowseWindow::kill()
{
    // The base's result is kept and returned after the header detaches.
    const platform::Level level = UpdatingBrowseWindow::kill();
    m_sortHeader->detach();
    return level;
}

void ToolBrowseWindow::setAlerts()
{
    UpdatingBrowseWindow::setAlerts();
    // The header's click alerts are added again after the base's alerts each time alerts are set,
    // not only at init.
    m_sortHeader->addClickAlerts();
}

platform::Level ToolBrowseWindow::takeEvent(const platform::ThreadEvent &event)
{
    // The quick filter sees every event, and its handling never stops the event from going
    // further.
    if (m_quickFilter)
        m_quickFilter->handleEvent(event);
    // A nonzero answer from the sort header marks the event as handled, and the base window never
    // gets it.
    if (m_sortHeader->handleEvent(event) != 0)
        return platform::Level::Notify;
    return UpdatingBrowseWindow::takeEvent(event);
}

platform::Level ToolBrowseWindow::takeFieldEvent(const platform::ThreadEvent &event)
{
    // The base handles the field event first; its level is returned unless the close below
    // applies.
    const platform::Level level = UpdatingBrowseWindow::takeFieldEvent(event);
    // Esc with no filter left to cancel closes the browse.
    if (m_quickFilter && event.code == platform::WindowEvent::AlertKey && event.payload.toInt() == 1
        && m_quickFilter->handleListAlert(event.control) == 1) {
        // Closes by posting an event rather than closing within this handler.
        post(platform::WindowEvent::CloseWindow);
        return platform::Level::Notify;
    }
    return level;
}

void ToolBrowseWindow::sortSelected(int order)
{
    // Selecting the same order again keeps its header sort.
    if (order != m_lastSort) {
        m_sortHeader->clearHeaderSort();
        // The order left keeps no header order behind marks that are gone.
        if (m_lastSort != 0)
            browse().setOrderText(m_lastSort, QString());
    }
    // Only a two-tab filter is told the order, and it is told on every call, changed or not.
    if (m_quickFilter && m_filterSetup.twoTabs)
        m_quickFilter->noteCurrentSort(order);
    // m_lastSort starts at 0, so the first order selected has no previous order to reset. For
    // example, moving from order 1 to order 2 clears the header sort, empties order 1's text and
    // stores 2.
    m_lastSort = order;
}

} // namespace gig::system
