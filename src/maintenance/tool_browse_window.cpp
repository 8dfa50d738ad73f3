#include "maintenance/tool_browse_window.h"

namespace gig::system {

namespace {

// The browse's own part of the sort headers: a header order replaces the order of the sheet's
// current tab, and no order gives that tab its key again.
class BrowseSortHeader : public SortHeaderClass {
public:
    void applySortOrder(const QString &orderText) override
    {
        browse()->setOrderText(browse()->currentOrder(), orderText);
    }
};

} // namespace

ToolBrowseWindow::ToolBrowseWindow(const QString &procedureName, const platform::WindowDecl &decl,
                                   const platform::BrowseSetup &setup, platform::RelationManager &primary,
                                   const QString &helpAddress, UpdateProcedure update)
    : UpdatingBrowseWindow(procedureName, decl, setup, primary, helpAddress, update),
      m_sortHeader(std::make_unique<BrowseSortHeader>())
{
}

ToolBrowseWindow::~ToolBrowseWindow() = default;

platform::Level ToolBrowseWindow::init()
{
    if (const platform::Level level = UpdatingBrowseWindow::init(); level != platform::Level::Ok)
        return level;
    browse().setSortListener([this](int order) { sortSelected(order); });
    m_sortHeader->attach(browse());
    m_sortHeader->addClickAlerts();
    return platform::Level::Ok;
}

platform::Level ToolBrowseWindow::kill()
{
    const platform::Level level = UpdatingBrowseWindow::kill();
    m_sortHeader->detach();
    return level;
}

void ToolBrowseWindow::setAlerts()
{
    UpdatingBrowseWindow::setAlerts();
    m_sortHeader->addClickAlerts();
}

platform::Level ToolBrowseWindow::takeEvent(const platform::ThreadEvent &event)
{
    if (m_sortHeader->handleEvent(event) != 0)
        return platform::Level::Notify;
    return UpdatingBrowseWindow::takeEvent(event);
}

void ToolBrowseWindow::sortSelected(int order)
{
    if (order != m_lastSort) {
        m_sortHeader->clearHeaderSort();
        // The order left keeps no header order behind marks that are gone.
        if (m_lastSort != 0)
            browse().setOrderText(m_lastSort, QString());
    }
    m_lastSort = order;
}

} // namespace gig::system
