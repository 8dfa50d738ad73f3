/*
 * Runs the application frame. Main builds a MainFrame and stores run's result as the last
 * response. The constructor builds the child-window area, the status-bar labels and the menus from
 * the kMenus and kItems tables; each menu action posts Accepted with its index into kItems, and
 * run's loop, fed by the thread manager, dispatches that index in takeAccepted, refreshes the
 * status bar on each Timer event, and on close or end of session shuts the other windows. init
 * must come before the loop: it creates the event poster, registers the frame and makes its area
 * the host for child windows; kill undoes these and saves the frame's place.
 */
#include "app/main_frame.h"

#include "app/about_screen.h"
#include "common/help_address.h"
#include "common/procedure_not_defined.h"
#include "common/window_style_class.h"
#include "maintenance/browsealbums.h"
#include "maintenance/browsechangedsongs.h"
#include "maintenance/browsecopyrights.h"
#include "maintenance/browsecustomsongs.h"
#include "maintenance/browsegigdates.h"
#include "maintenance/browsesonglist.h"
#include "maintenance/browsezips.h"
#include "maintenance/choice_tables.h"
#include "maintenance/pccho.h"
#include "maintenance/sales.h"
#include "reports/report_manager.h"

#include "platform/core/date.h"
#include "platform/core/picture.h"
#include "platform/errors/error_manager.h"
#include "platform/report/default_printer.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/handover.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/mdi_host.h"
#include "platform/ui/response_code.h"
#include "platform/ui/win_alert.h"
#include "platform/ui/window_closer.h"
#include "platform/ui/window_event.h"
#include "platform/ui/window_event_poster.h"
#include "platform/ui/window_events.h"
#include "platform/ui/window_position.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace gig::system {

namespace {

// Name under which the frame pushes its error-manager procedure, takes its style and saves and
// restores its window position.
const QString kProcedure = QStringLiteral("Main");
// How long the frame waits for a window busy with other work to take its close.
constexpr std::chrono::milliseconds kChildCloseWait{2000};

enum class Action { PrintSetup, Exit, Cut, Copy, Paste, Start, Tile, Cascade, ArrangeIcons, Help };

struct Menu {
    const char *control;
    const char *text;
};

// Order matters: MenuItem::menu indexes this table (0 File through 5 Help), and buildMenus takes
// entry 3 as the Window menu.
constexpr Menu kMenus[] = {
    {"?FILEMENU", "&File"},     {"?EDITMENU", "&Edit"}, {"?BROWSEMENU", "&Browse"},
    {"?WINDOWMENU", "&Window"}, {"?REPORTS", "Reports"}, {"?HELPMENU", "&Help"},
};

// One menu item, or a separator (no control). A started procedure that is not built yet
// (no function) reports that it is not defined.
struct MenuItem {
    int menu;
    const char *control;
    const char *text;
    const char *status;
    Action action;
    const char *procedure = nullptr;
    // Stack size handed to ThreadManager::start for the procedure's thread; zero for items that
    // start no procedure.
    std::size_t stack = 0;
    void (*function)() = nullptr;
};

// A null control is what buildMenus tests to add a separator instead of an action.
constexpr MenuItem separator(int menu)
{
    return {menu, nullptr, nullptr, nullptr, Action::Start};
}

// The venue, status-choice and gig-dates browsers get the larger size; every other started
// procedure gets kStack.
constexpr std::size_t kStack = 25000;
constexpr std::size_t kLargeStack = 50000;

// An item's index in this table is the control value its Accepted event carries, and takeAccepted
// looks the item up by it; every menu number must be below the count of kMenus.
const MenuItem kItems[] = {
    {0, "?PRINTSETUP", "&Print Setup ...", "Setup printer", Action::PrintSetup},
    separator(0),
    {0, "?EXIT", "E&xit", "Exit this application", Action::Exit},

    {1, "?CUT", "Cu&t", "Cut Selection To Clipboard", Action::Cut},
    {1, "?COPY", "&Copy", "Copy Selection To Clipboard", Action::Copy},
    {1, "?PASTE", "&Paste", "Paste From Clipboard", Action::Paste},
    separator(1),
    {1, "?BROWSEVENUE", "Add/Edit Venue Location", "Browse Venue Location", Action::Start, "BrowseVenue", kLargeStack, &BrowseVenue},
    {1, "?BROWSESTATUSCHO", "Add/Edit Status Choices", "Browse StatusCho", Action::Start, "BrowseStatusCho", kLargeStack, &BrowseStatusCho},
    separator(1),
    {1, "?SONGSTATUSCHO", "Add/Edit Song Status Choices", nullptr, Action::Start, "BrowseSongStatCho", kStack, &BrowseSongStatCho},
    {1, "?BROWSEGENRECHO", "Add/Edit Genre Choices", nullptr, Action::Start, "BrowseGenreCho", kStack, &BrowseGenreCho},
    {1, "?BROWSEVOCALISTCHO", "Add/Edit Vocalist Choices", nullptr, Action::Start, "BrowseVocalistCho", kStack, &BrowseVocalistCho},
    {1, "?APPCHO", "Add/Edit Apps", nullptr, Action::Start, "EditAppCho", kStack, &EditAppCho},
    {1, "?PROCESSPC", "Processing PC", nullptr, Action::Start, "PCCho", kStack, &PCCho},
    {1, "?RECCHO", "Record Choices", nullptr, Action::Start, "RecordCho", kStack, &RecordCho},
    {1, "?FIXSTATCHO", "Fixed Status Choices", nullptr, Action::Start, "BrowseFixStatCho", kStack, &BrowseFixStatCho},
    {1, "?COPYSTATCHO", "Copyright Status", nullptr, Action::Start, "CopyStatCho", kStack, &CopyStatCho},
    {1, "?DISTRIBUTORS", "Distributors", nullptr, Action::Start, "BrowseDist", kStack, &BrowseDist},
    separator(1),
    {1, "?SONGPROVIDER", "Song Provider", nullptr, Action::Start, "SongProvider", kStack, &SongProvider},
    {1, "?SONGSTATUS", "Song Status", nullptr, Action::Start, "BrowseCustomStatus", kStack, &BrowseCustomStatus},
    {1, "?SONGFORMAT", "Song Format", nullptr, Action::Start, "BrowseCustomFormat", kStack, &BrowseCustomFormat},
    {1, "?ZIPCODES", "Zip Codes", nullptr, Action::Start, "BrowseZIPS", kStack, &BrowseZIPS},

    {2, "?BROWSEGIGDATES", "Browse Your Giigdates", "Browse Tallow Creek Giigdates", Action::Start, "Browsegigdates", kLargeStack, &Browsegigdates},
    separator(2),
    {2, "?BROWSESONGLIST", "Song List", nullptr, Action::Start, "BrowseSongList", kStack, &BrowseSongList},
    separator(2),
    {2, "?CHANGED:2", "Changed Songs", nullptr, Action::Start, "BrowseChangedSongs", kStack, &BrowseChangedSongs},
    separator(2),
    {2, "?ALBUMS", "Albums", nullptr, Action::Start, "BrowseAlbums", kStack, &BrowseAlbums},
    separator(2),
    {2, "?COPYRIGHTS", "Copyrights", nullptr, Action::Start, "BrowseCopyrights", kStack, &BrowseCopyrights},
    separator(2),
    {2, "?CUSTOMSONG", "Custom Songs", nullptr, Action::Start, "BrowseCustomSongs", kStack, &BrowseCustomSongs},
    separator(2),
    {2, "?CUSSALES", "Sales", nullptr, Action::Start, "Sales", kStack, &Sales},

    {3, "?TILE", "T&ile", "Arrange multiple opened windows", Action::Tile},
    {3, "?CASCADE", "&Cascade", "Arrange multiple opened windows", Action::Cascade},
    {3, "?ARRANGE", "&Arrange Icons", "Arrange the icons for minimized windows", Action::ArrangeIcons},

    {4, "?REPORTMANAGER", "Report Manager", nullptr, Action::Start, "ReportManager", kStack, &ReportManager},

    {5, "?PROGRAMHELP", "Program Help", nullptr, Action::Help},
    separator(5),
    {5, "?ABOUTSCREEN", "About", nullptr, Action::Start, "AboutScreen", kStack, &AboutScreen},
};

// The window system's edit command on the focused control, as its own keys would give it.
void sendToFocus(QKeySequence::StandardKey command)
{
    // Nothing is sent when no widget has focus or the platform binds no keys to the command.
    QWidget *focus = QApplication::focusWidget();
    const QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    if (!focus || keys.isEmpty())
        return;
    // The first key of the first binding, for example Ctrl+C for Copy on most desktops; only a
    // press is sent, synchronously, with no release.
    const QKeyCombination key = keys.first()[0];
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &press);
}

} // namespace

void Main()
{
    MainFrame frame;
    platform::lastResponse() = std::uint8_t(frame.run());
}

MainFrame::MainFrame()
{
    setWindowTitle(QStringLiteral("Gigdates v12.02"));
    setWindowIcon(platform::ds_GetHIcon(QStringLiteral("~gigdates.ico")));
    m_area = new QMdiArea;
    // Child windows that do not fit are scrolled to; they never stretch the frame.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);
    m_date = new QLabel;
    m_date->setObjectName(QStringLiteral("StatusDate"));
    m_time = new QLabel;
    m_time->setObjectName(QStringLiteral("StatusTime"));
    statusBar()->addPermanentWidget(m_date);
    statusBar()->addPermanentWidget(m_time);
    buildMenus();
    // Starting size only; the position restored in init may replace it.
    resize(1000, 700);
}

MainFrame::~MainFrame() = default;

void MainFrame::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("?MENUBAR"));
    QList<QMenu *> menus;
    for (const Menu &menu : kMenus) {
        menus << menuBar()->addMenu(QString::fromLatin1(menu.text));
        menus.last()->setObjectName(QString::fromLatin1(menu.control));
    }
    // The Window menu lists the open child windows under its own items.
    QMenu *windowMenu = menus[3];
    // The list is rebuilt every time the menu opens, so it always matches the open child windows.
    connect(windowMenu, &QMenu::aboutToShow, this, [this, windowMenu] { listChildren(windowMenu); });
    for (int index = 0; index < int(std::size(kItems)); ++index) {
        const MenuItem &item = kItems[index];
        if (!item.control) {
            menus[item.menu]->addSeparator();
            continue;
        }
        QAction *action = menus[item.menu]->addAction(QString::fromLatin1(item.text));
        action->setObjectName(QString::fromLatin1(item.control));
        if (item.status)
            action->setStatusTip(QString::fromLatin1(item.status));
        // Captures the index rather than the item; clicks before init has created the poster are
        // dropped.
        connect(action, &QAction::triggered, this, [this, index] {
            if (m_events)
                m_events->post(platform::WindowEvent::Accepted, index);
        });
    }
}

int MainFrame::run()
{
    // init as shown always answers 0, so the loop always runs.
    if (init() == 0) {
        ask();
        platform::ThreadManager &threads = platform::ThreadManager::instance();
        for (bool open = true; open;) {
            const platform::ThreadEvent event = threads.waitEvent();
            switch (event.code) {
            case platform::WindowEvent::Accepted:
                // Only Exit can answer false, and only when every other window closed.
                open = takeAccepted(event.control);
                break;
            case platform::WindowEvent::Timer:
                m_events->timerTaken();
                fillStatusBar();
                break;
            case platform::WindowEvent::CloseWindow:
                // The frame closes only when closeChildren reports that every other window closed;
                // otherwise the loop goes on.
                open = !closeChildren();
                break;
            case platform::WindowEvent::EndSession:
                // At the end of a session nothing asks: the frame waits up to kChildCloseWait,
                // then detaches whatever child windows remain and leaves the loop.
                awaitChildren();
                releaseChildren();
                open = false;
                break;
            default:
                break;
            }
        }
    }
    // Runs however the loop ended; kill checks m_opened and m_events itself.
    kill();
    return platform::RequestCancelled;
}

int MainFrame::init()
{
    // Pushed here and popped in kill, so every path through run leaves the stack balanced.
    platform::appErrors().pushProcedure(kProcedure);
    // The frame serves no request: whatever was pending is cleared.
    platform::pendingRequest() = 0;
    platform::lastResponse() = 0;

    m_events = std::make_unique<platform::WindowEventPoster>(this);
    platform::ThreadManager::instance().registerWindow(this);
    show();
    m_opened = true;
    // Child windows opened from here on go into this area; kill clears the host again.
    platform::setMdiHost(m_area);
    platform::WinAlert::alertEndSession(this);
    appStyle().applyToWindow(kProcedure, this);
    // ask keeps a timer from 1 to 100 and replaces any other value with 100, so this 8 stands,
    // while a 0 would become 100.
    m_events->setTimer(8);
    platform::WindowPosition::restore(platform::appSettings(), kProcedure, this);
    platform::ds_VisibleOnDesktop(this);
    return 0;
}

void MainFrame::ask()
{
    if (m_events->timer() < 1 || m_events->timer() > 100)
        m_events->setTimer(100);
    fillStatusBar();
}

bool MainFrame::takeAccepted(int index)
{
    // An index outside the table is ignored and keeps the frame open.
    if (index < 0 || index >= int(std::size(kItems)))
        return true;
    const MenuItem &item = kItems[index];
    switch (item.action) {
    case Action::PrintSetup:
        platform::printSetup(this);
        break;
    case Action::Exit:
        return !closeChildren();
    case Action::Cut:
        sendToFocus(QKeySequence::Cut);
        break;
    case Action::Copy:
        sendToFocus(QKeySequence::Copy);
        break;
    case Action::Paste:
        sendToFocus(QKeySequence::Paste);
        break;
    case Action::Start: {
        // Name and function pointer are copied into the lambda because it runs on the new thread
        // after takeAccepted has returned.
        const QString name = QString::fromLatin1(item.procedure);
        auto procedure = item.function;
        platform::ThreadManager::instance().start(
            [name, procedure] {
                // Every started item shown has a function; one without would report that its
                // procedure is not defined.
                if (procedure)
                    procedure();
                else
                    ProcedureNotDefined(name);
            },
            name, item.stack);
        break;
    }
    case Action::Tile:
        m_area->tileSubWindows();
        break;
    case Action::Cascade:
        m_area->cascadeSubWindows();
        break;
    case Action::ArrangeIcons:
        arrangeIcons();
        break;
    case Action::Help:
        platform::openHelp(helpAddress());
        break;
    }
    return true;
}

bool MainFrame::closeChildren()
{
    // Every window of the program closes as if its user closed it, so it saves its own place,
    // and one holding unsaved work (a form, the report designer) asks first: the child windows
    // and the windows of their threads outside the frame alike. One that stays open keeps the
    // frame open.
    return platform::closeOtherThreadsWindows(kChildCloseWait);
}

void MainFrame::awaitChildren()
{
    // Each window closes itself on its own thread, its forms first, asking nothing.
    QElapsedTimer waited;
    waited.start();
    // Yields each turn so the other threads can run and close their windows; after 2000 ms the
    // frame stops waiting whether or not they did.
    while (hasOtherWindows() && waited.elapsed() < kChildCloseWait.count())
        platform::ThreadManager::instance().yield();
}

bool MainFrame::hasOtherWindows()
{
    const platform::ThreadManager &threads = platform::ThreadManager::instance();
    for (const platform::LogicalThread *thread : threads.threads()) {
        // The frame's own thread is skipped, so the frame never waits on itself.
        if (thread == threads.current())
            continue;
        for (const QWidget *window : thread->windows()) {
            // Only visible windows count; a hidden one does not hold the frame back.
            if (window->isVisible())
                return true;
        }
    }
    return false;
}

void MainFrame::releaseChildren()
{
    // A child whose thread still waits in a window of its own (one that does not close with the
    // session) leaves the frame before the frame goes: that window may live on its thread's
    // stack, and only the thread, as it unwinds, may end it.
    for (QMdiSubWindow *child : m_area->subWindowList()) {
        // Hidden first so it does not show as a loose window once detached; removeSubWindow takes
        // it from the area without deleting it, so the frame's teardown leaves it for its own
        // thread to end.
        child->hide();
        m_area->removeSubWindow(child);
    }
}

void MainFrame::listChildren(QMenu *menu)
{
    // Deleting an action also takes it out of the menu, so the entries from the last opening are
    // cleared.
    for (QAction *action : std::as_const(m_childActions))
        delete action;
    m_childActions.clear();
    const QList<QMdiSubWindow *> children = m_area->subWindowList();
    if (!children.isEmpty())
        m_childActions << menu->addSeparator();
    for (int i = 0; i < children.size(); ++i) {
        QMdiSubWindow *child = children[i];
        // Only the first nine get a mnemonic: index 0 becomes "&1 " plus the title, index 8 "&9 ",
        // and the tenth child onward none.
        const QString number = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QString();
        QAction *action = menu->addAction(number + child->windowTitle());
        action->setCheckable(true);
        action->setChecked(child == m_area->activeSubWindow());
        // A QPointer, so a child closed after the menu was built is skipped instead of activated.
        connect(action, &QAction::triggered, this, [this, child = QPointer<QMdiSubWindow>(child)] {
            if (child)
                m_area->setActiveSubWindow(child);
        });
        m_childActions << action;
    }
}

void MainFrame::arrangeIcons()
{
    // Minimised child windows in a row along the bottom of the frame's area.
    int x = 0;
    for (QMdiSubWindow *child : m_area->subWindowList()) {
        if (!child->isMinimized())
            continue;
        // Each child's bottom edge meets the viewport's bottom, and x advances by its width: two
        // 160-pixel-wide icons land at x 0 and 160; the row does not wrap at the right edge.
        child->move(x, m_area->viewport()->height() - child->height());
        x += child->width();
    }
}

QString MainFrame::dayAndDateText(qint64 date)
{
    // The weekday comes from the day count modulo 7 passed to dayName, followed by the date
    // formatted with the @D4 picture.
    return platform::dayName(int(date % 7)) + QStringLiteral(", ")
        + platform::Picture(u"@D4").format(platform::Value(date));
}

QString MainFrame::timeText(qint64 clock)
{
    return platform::Picture(u"@T3").format(platform::Value(clock));
}

void MainFrame::fillStatusBar()
{
    // Called from ask and on every Timer event, so the clock advances at the timer's rate.
    m_date->setText(dayAndDateText(platform::today()));
    m_time->setText(timeText(platform::clockNow()));
}

void MainFrame::kill()
{
    // m_opened is set only after show in init, so host, alert and position work is skipped when
    // init never got that far.
    if (m_opened) {
        platform::setMdiHost(nullptr);
        platform::WinAlert::withdraw(this);
        platform::WindowPosition::save(platform::appSettings(), kProcedure, this);
    }
    platform::appErrors().popProcedure();
    if (m_events) {
        // Only a frame whose poster init created is closed, and allowClose is called on the poster
        // before close.
        m_events->allowClose();
        close();
    }
}

} // namespace gig::system
