// Stand-in until the mass-update windows come: runs the grid's valid rows at once, with no
// window, and refills the browse when records were changed.
#include "browsetools/mass_update_class.h"

#include "platform/ui/browse_manager.h"

namespace gig::system {

int MassUpdateClass::openUpdateWindow()
{
    loadFields();
    const int result = runUpdate();
    if (result == 0 && m_browse)
        m_browse->resetSort(true);
    return result;
}

} // namespace gig::system
