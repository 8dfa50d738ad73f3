#pragma once

#include "export/browse_send_to.h"
#include "common/styled_window.h"
#include "platform/ui/browse_window.h"

namespace gig::system {

// A browse over one table whose View, Insert, Change and Delete all run the table's update
// procedure. A browse that declares a "?SENDTO" button sends its rows with it.
class UpdatingBrowseWindow : public StyledWindow<platform::BrowseWindow> {
public:
    using UpdateProcedure = void (*)();

    UpdatingBrowseWindow(const QString &procedureName, const platform::WindowDecl &decl,
                         const platform::BrowseSetup &setup, platform::RelationManager &primary,
                         const platform::HelpAddress &help, UpdateProcedure update);

    platform::Level init() override;
    platform::Level takeEvent(const platform::ThreadEvent &event) override;
    platform::Level takeAccepted(int control) override;

protected:
    void callProcedure(int) override;

private:
    UpdateProcedure m_update;
    BrowseSendTo m_sendTo;
};

} // namespace gig::system
