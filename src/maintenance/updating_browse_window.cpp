/*
 * A browse window whose record actions all call one update procedure, with a send-to helper kept
 * in step with it. The helper is attached once the base window has set up, refreshed after every
 * event, and given the first chance at each accepted control.
 */
#include "maintenance/updating_browse_window.h"

namespace gig::system {

UpdatingBrowseWindow::UpdatingBrowseWindow(const QString &procedureName, const platform::WindowDecl &decl,
                                           const platform::BrowseSetup &setup, platform::RelationManager &primary,
                                           const platform::HelpAddress &help, UpdateProcedure update)
    : StyledWindow(procedureName, decl, setup, primary, {&primary}, help), m_update(update), m_sendTo(*this)
{
}

platform::Level UpdatingBrowseWindow::init()
{
    const platform::Level level = StyledWindow::init();
    // The helper is attached and refreshed only when the base init returned Ok; any other level is
    // passed back untouched.
    if (level == platform::Level::Ok) {
        m_sendTo.attach();
        m_sendTo.update();
    }
    return level;
}

platform::Level UpdatingBrowseWindow::takeEvent(const platform::ThreadEvent &event)
{
    const platform::Level level = StyledWindow::takeEvent(event);
    m_sendTo.update();
    return level;
}

platform::Level UpdatingBrowseWindow::takeAccepted(int control)
{
    // A control the send-to helper handles stops here with Notify and never reaches the base
    // class.
    if (m_sendTo.takeAccepted(control))
        return platform::Level::Notify;
    return StyledWindow::takeAccepted(control);
}

void UpdatingBrowseWindow::callProcedure(int)
{
    // The control number is ignored: every request runs the same update procedure.
    m_update();
}

} // namespace gig::system
