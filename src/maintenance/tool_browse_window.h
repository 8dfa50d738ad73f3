#pragma once

#include "browsetools/sort_header_class.h"
#include "maintenance/updating_browse_window.h"

#include <memory>

namespace gig::system {

// A browse with the browse tools on its list: sort headers always.
class ToolBrowseWindow : public UpdatingBrowseWindow {
public:
    ToolBrowseWindow(const QString &procedureName, const platform::WindowDecl &decl,
                     const platform::BrowseSetup &setup, platform::RelationManager &primary,
                     const QString &helpAddress, UpdateProcedure update);
    ~ToolBrowseWindow() override;

    SortHeaderClass &sortHeader() { return *m_sortHeader; }

    platform::Level init() override;
    platform::Level kill() override;
    void setAlerts() override;
    platform::Level takeEvent(const platform::ThreadEvent &event) override;

private:
    // The browse's sort selected: a change of order drops the header sort of the one left.
    void sortSelected(int order);

    std::unique_ptr<SortHeaderClass> m_sortHeader;
    int m_lastSort = 0;
};

} // namespace gig::system
