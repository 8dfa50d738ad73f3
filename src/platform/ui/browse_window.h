#pragma once

#include "platform/data/view.h"
#include "platform/ui/browse_manager.h"
#include "platform/ui/help_link.h"
#include "platform/ui/window_manager.h"

#include <QUrl>

#include <memory>
#include <vector>

namespace gig::platform {

class RelationManager;

// A list column (from 1) whose cells are links, and the colour reference it is drawn in.
struct LinkColumn {
    int column = 0;
    qint32 colour = 0;
};

// What a browse declares beside its window: its controls' roles, its list queue's table fields
// in queue order, and its sort orders in the order Init adds them.
struct BrowseSetup {
    int list = 0;
    int view = 0;
    int insert = 0;
    int change = 0;
    int deleteControl = 0;
    int select = 0;
    int sheet = 0;
    int close = 0;
    int help = 0; // linked to the help address, when there is one
    std::vector<LinkColumn> links;
    std::vector<const char *> fields;
    std::vector<SortOrder> orders;
};

// A browse procedure's window: Init, the event handling and Kill that every browse shares,
// around a browse manager over a view of the primary table. The form is procedure 1 of the
// window: callProcedure(1) is the browse's to replace.
class BrowseWindow : public WindowManager {
public:
    // `tables` are opened in the order given (the primary among them); no help address: the Help
    // button has no link.
    BrowseWindow(const QString &procedureName, const WindowDecl &decl, const BrowseSetup &setup,
                 RelationManager &primary, std::vector<RelationManager *> tables,
                 const HelpAddress &help = {});
    ~BrowseWindow() override;

    BrowseManager &browse() { return *m_browse; }
    View &view() { return m_view; }
    RelationManager &primary() { return m_primary; }

    Level init() override;
    void setAlerts() override;
    Level takeFieldEvent(const ThreadEvent &event) override;
    Level takeWindowEvent(const ThreadEvent &event) override;

protected:
    // The browse manager Init creates; browses that colour their rows give their own.
    virtual std::unique_ptr<BrowseManager> makeBrowseManager();
    // The link of the cell of the list's current row in a link column that the user clicked,
    // opened with the system's default handler; an empty URL (the default) opens nothing.
    virtual QUrl linkOf(int control, int column);

private:
    BrowseSetup m_setup;
    RelationManager &m_primary;
    std::vector<RelationManager *> m_tables;
    HelpAddress m_helpAddress;
    View m_view;
    std::unique_ptr<BrowseManager> m_browse;
    std::unique_ptr<HelpLink> m_help;
};

} // namespace gig::platform
