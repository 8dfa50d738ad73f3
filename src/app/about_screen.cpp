/*
 * Runs the About window. AboutScreen builds an AboutWindow, runs it and stores the result as the
 * last response. init opens the window outside the frame's child area, centres it unless a stored
 * place overrides that, and arms alerts for the mouse keys. takeWindowEvent and takeAlertKey let
 * the base class handle each event first, then post a close when focus is lost or a mouse key
 * alerts.
 */
#include "app/about_screen.h"

#include "common/window_style_class.h"

#include "platform/threads/handover.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/mdi_host.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_event.h"

#include <QMdiArea>
#include <QScreen>
#include <QWidget>

#include <cstdint>

namespace gig::system {

using platform::ControlKind;
using platform::Level;

namespace {

// Control number of the OK button in the declaration below; init makes it both the first field and
// the control that closes the window with RequestCancelled.
constexpr int kOk = 2;

const platform::WindowDecl &aboutDecl()
{
    // Built on the first call and reused by every AboutWindow made afterwards.
    static const platform::WindowDecl decl{
        "About",
        {
            {1, "?STRING1", ControlKind::String,
             "Gigdates v12.02: engagements, songs, albums, copyrights and sales for the performing musician"},
            {kOk, "?OKBUTTON", ControlKind::Button, "OK"},
        }};
    return decl;
}

} // namespace

void AboutScreen()
{
    AboutWindow window;
    // The int from run is narrowed to one byte, so only values 0 to 255 keep their value.
    platform::lastResponse() = std::uint8_t(window.run());
}

AboutWindow::AboutWindow()
    : WindowManager(QStringLiteral("AboutScreen"), aboutDecl())
{
}

Level AboutWindow::init()
{
    nameProcedure();
    takeRequest();
    if (const Level level = WindowManager::init(); level != Level::Ok)
        return level;
    setFirstField(kOk);
    clearHandOver();
    setCloseControl(kOk, platform::RequestCancelled);
    {
        // A window of its own, not a child of the frame: it closes when the user turns to
        // another window. Nothing else runs while the frame's area is set aside.
        QMdiArea *frameArea = platform::mdiHost();
        platform::setMdiHost(nullptr);
        openWindow();
        platform::setMdiHost(frameArea);
    }
    alertEndSession();
    applyStyle();
    // Without a stored place the window opens in the middle of its screen.
    if (const QScreen *screen = window()->screen())
        window()->move(screen->availableGeometry().center() - window()->rect().center());
    // Runs after the centring move, so a stored place wins over the centre.
    restorePosition();
    for (int key : {platform::KeyCode::MouseLeft, platform::KeyCode::MouseLeft2, platform::KeyCode::MouseRight})
        alertKey(key);
    setAlerts();
    return Level::Ok;
}

Level AboutWindow::takeWindowEvent(const platform::ThreadEvent &event)
{
    // The base class handles the event first, and its level is what is returned; the posted close
    // is only queued and is handled on a later turn.
    const Level level = WindowManager::takeWindowEvent(event);
    if (event.code == platform::WindowEvent::LoseFocus)
        post(platform::WindowEvent::CloseWindow);
    return level;
}

Level AboutWindow::takeAlertKey(int keyCode, int control)
{
    const Level level = WindowManager::takeAlertKey(keyCode, control);
    // Only these three keys were alerted in init, so any mouse click, on whatever control, ends
    // the window.
    if (keyCode == platform::KeyCode::MouseLeft || keyCode == platform::KeyCode::MouseRight
        || keyCode == platform::KeyCode::MouseLeft2)
        post(platform::WindowEvent::CloseWindow);
    return level;
}

void AboutWindow::applyStyle()
{
    appStyle().applyToWindow(procedureName(), window());
}

} // namespace gig::system
