/*
 * Runs the shared life of a browse window: init opens the declared tables, creates the browse
 * manager and passes it the controls, link columns, sort orders and bound fields from the setup. A
 * field event goes first to the help button, then to the browse manager, then to a link click on
 * the list, and last to the base window. An OpenWindow event makes the browse select the sheet's
 * order with force after the base window has handled it. setAlerts and takeFieldEvent use the
 * browse manager, so init must have created it first.
 */
#include "platform/ui/browse_window.h"

#include "platform/data/relation_manager.h"
#include "platform/ui/control_event.h"
#include "platform/ui/request_code.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_event.h"

#include <QDesktopServices>
#include <QString>
#include <QPushButton>
#include <QWidget>

namespace gig::platform {

BrowseWindow::BrowseWindow(const QString &procedureName, const WindowDecl &decl, const BrowseSetup &setup,
                           RelationManager &primary, std::vector<RelationManager *> tables,
                           const HelpAddress &help)
    : WindowManager(procedureName, decl),
      m_setup(setup),
      m_primary(primary),
      m_tables(std::move(tables)),
      m_helpAddress(help),
      m_view(primary.file())
{
}

BrowseWindow::~BrowseWindow() = default;

Level BrowseWindow::init()
{
    nameProcedure();
    takeRequest();
    if (const Level level = WindowManager::init(); level != Level::Ok)
        return level;
    setFirstField(m_setup.list);
    clearHandOver();
    // Closing a window that was called to select a record answers RequestCancelled, so the caller
    // gets no choice; in any other mode closing counts as completed.
    setCloseControl(m_setup.close, request() == SelectRecord ? RequestCancelled : RequestCompleted);
    if (const Level level = openTables(m_tables); level != Level::Ok)
        return level;
    // The manager exists only once the tables have opened; both earlier returns leave m_browse
    // empty.
    m_browse = makeBrowseManager();
    m_browse->setActionControls(m_setup.insert, m_setup.change, m_setup.deleteControl, m_setup.view);
    m_browse->setSelectControl(request() == SelectRecord ? m_setup.select : 0);
    m_browse->setSheet(m_setup.sheet);
    openWindow();
    alertEndSession();
    applyStyle();
    // A help link is made only when there is an address and the help control exists; m_help stays
    // null otherwise, and takeFieldEvent then lets the help event through.
    if (!m_helpAddress.address.isEmpty() && control(m_setup.help))
        m_help = std::make_unique<HelpLink>(control(m_setup.help), m_helpAddress);
    for (const LinkColumn &link : m_setup.links)
        m_browse->list()->setLinkColumn(link.column, link.colour);
    // Orders are numbered from 1 in this loop's order, which is the order the sheet's tabs refer
    // to.
    for (const SortOrder &order : m_setup.orders)
        m_browse->addSortOrder(order);
    std::vector<QString> fields;
    for (const char *field : m_setup.fields)
        fields.push_back(QString::fromLatin1(field));
    m_browse->bindFields(fields);
    // The Select button is the default button in select mode and hidden in every other mode.
    if (auto *select = control<QPushButton>(m_setup.select)) {
        if (request() == SelectRecord)
            select->setDefault(true);
        else
            select->hide();
    }
    initResizer();
    restorePosition();
    // The form is always procedure 1 of this window.
    m_browse->setFormProcedure(1);
    setAlerts();
    return Level::Ok;
}

void BrowseWindow::setAlerts()
{
    WindowManager::setAlerts();
    m_browse->setAlerts();
}

Level BrowseWindow::takeFieldEvent(const ThreadEvent &event)
{
    if (m_help && event.code == WindowEvent::Accepted && event.control == m_setup.help) {
        m_help->open();
        return Level::Notify;
    }
    // The browse manager sees each event before the link handling below, so a list event it takes
    // never reaches it.
    if (m_browse->takeEvent(event) == Level::Notify)
        return Level::Notify;
    if (event.code == ControlEvent::LinkClicked && event.control == m_setup.list) {
        // The payload carries the clicked column; the default linkOf returns an empty URL, so
        // nothing opens unless a subclass supplies one.
        if (const QUrl link = linkOf(event.control, event.payload.toInt()); !link.isEmpty())
            QDesktopServices::openUrl(link);
        return Level::Notify;
    }
    return WindowManager::takeFieldEvent(event);
}

Level BrowseWindow::takeWindowEvent(const ThreadEvent &event)
{
    const Level level = WindowManager::takeWindowEvent(event);
    // resetSort(true) picks the order of the sheet's current tab and refills the list once the
    // window is open.
    if (event.code == ControlEvent::OpenWindow)
        m_browse->resetSort(true);
    return level;
}

QUrl BrowseWindow::linkOf(int, int)
{
    return {};
}

std::unique_ptr<BrowseManager> BrowseWindow::makeBrowseManager()
{
    return std::make_unique<BrowseManager>(*this, m_setup.list, m_view, m_primary);
}

} // namespace gig::platform
