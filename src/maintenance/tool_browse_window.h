#pragma once

#include "browsetools/quick_filter_class.h"
#include "browsetools/sort_header_class.h"
#include "maintenance/updating_browse_window.h"

#include <memory>
#include <vector>

namespace gig::system {

// A column the quick filter offers: its list column, the field it filters, the caption of its
// menu item and the picture its values are shown with.
// How a browse sets up its quick filter; an instance of 0: the browse has none.
struct QuickFilterSetup {
    int instance = 0;
    int statusControl = 0;
    bool prefixStrip = false;
    // The filter holds on both sort orders of a two-tab browse.
    bool twoTabs = false;
    // The list columns (from 1) the filter offers, each under its field's label and description
    // and with the column's picture.
    std::vector<int> columns;
};

// A browse with the browse tools on its list: sort headers always, the quick filter when its
// setup names one.
class ToolBrowseWindow : public UpdatingBrowseWindow {
public:
    ToolBrowseWindow(const QString &procedureName, const platform::WindowDecl &decl,
                     const platform::BrowseSetup &setup, platform::RelationManager &primary,
                     const platform::HelpAddress &help, UpdateProcedure update, const QuickFilterSetup &filter = {});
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

    struct FilterColumn {
        int column;
        QString label;
        QString caption;
        QString picture;
    };

    QuickFilterSetup m_filterSetup;
    std::vector<FilterColumn> m_filterColumns;
    std::unique_ptr<SortHeaderClass> m_sortHeader;
    std::unique_ptr<QuickFilterClass> m_quickFilter;
    int m_lastSort = 0;
};

} // namespace gig::system
