#pragma once

#include "browsetools/quick_filter_class.h"
#include "browsetools/sort_header_class.h"
#include "maintenance/updating_browse_window.h"

#include <memory>
#include <vector>

namespace gig::system {

// A column the quick filter offers: its list column, the field it filters, the caption of its
// menu item and the picture its values are shown with.
struct QuickFilterColumnDecl {
    int column = 0;
    const char *label = "";
    const char *caption = "";
    const char *picture = "";
};

// How a browse sets up its quick filter; an instance of 0: the browse has none.
struct QuickFilterSetup {
    int instance = 0;
    int statusControl = 0;
    bool prefixStrip = false;
    // The filter holds on both sort orders of a two-tab browse.
    bool twoTabs = false;
    std::vector<QuickFilterColumnDecl> columns;
};

// A browse with the browse tools on its list: sort headers always, the quick filter when its
// setup names one.
class ToolBrowseWindow : public UpdatingBrowseWindow {
public:
    ToolBrowseWindow(const QString &procedureName, const platform::WindowDecl &decl,
                     const platform::BrowseSetup &setup, platform::RelationManager &primary,
                     const QString &helpAddress, UpdateProcedure update, const QuickFilterSetup &filter = {});
    ~ToolBrowseWindow() override;

    SortHeaderClass &sortHeader() { return *m_sortHeader; }
    // Null for a browse without a quick filter.
    QuickFilterClass *quickFilter() { return m_quickFilter.get(); }

    platform::Level init() override;
    platform::Level kill() override;
    void setAlerts() override;
    platform::Level takeEvent(const platform::ThreadEvent &event) override;
    platform::Level takeFieldEvent(const platform::ThreadEvent &event) override;

private:
    void attachQuickFilter();
    // The browse's sort selected: a change of order drops the header sort of the one left.
    void sortSelected(int order);

    QuickFilterSetup m_filterSetup;
    std::unique_ptr<SortHeaderClass> m_sortHeader;
    std::unique_ptr<QuickFilterClass> m_quickFilter;
    int m_lastSort = 0;
};

} // namespace gig::system
