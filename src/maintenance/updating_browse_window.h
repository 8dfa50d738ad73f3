#pragma once

#include "maintenance/styled_window.h"
#include "platform/ui/browse_window.h"

namespace gig::system {

// A browse over one table whose View, Insert, Change and Delete all run the table's update
// procedure.
class UpdatingBrowseWindow : public StyledWindow<platform::BrowseWindow> {
public:
    using UpdateProcedure = void (*)();

    UpdatingBrowseWindow(const QString &procedureName, const platform::WindowDecl &decl,
                         const platform::BrowseSetup &setup, platform::RelationManager &primary,
                         const QString &helpAddress, UpdateProcedure update);

protected:
    void callProcedure(int) override;

private:
    UpdateProcedure m_update;
};

} // namespace gig::system
