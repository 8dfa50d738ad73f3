#include "maintenance/updating_browse_window.h"

namespace gig::system {

UpdatingBrowseWindow::UpdatingBrowseWindow(const QString &procedureName, const platform::WindowDecl &decl,
                                           const platform::BrowseSetup &setup, platform::RelationManager &primary,
                                           const QString &helpAddress, UpdateProcedure update)
    : StyledWindow(procedureName, decl, setup, primary, {&primary}, helpAddress), m_update(update)
{
}

void UpdatingBrowseWindow::callProcedure(int)
{
    m_update();
}

} // namespace gig::system
