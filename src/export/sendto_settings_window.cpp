/*
 * Fills a transfer target's settings window and opens it. On Send it stores the controls back,
 * saves the settings, sets sendPressed and closes with the request completed. Cancel is both its
 * close and its cancel control, with the request cancelled.
 */
#include "export/sendto_settings_window.h"

#include "platform/ui/response_code.h"

namespace gig::system {

SendToSettingsWindow::SendToSettingsWindow(const QString &procedureName, const platform::WindowDecl &decl,
                                           SendToSettings &settings, Controls controls)
    : StyledWindow(procedureName, decl),
      m_settings(settings),
      m_controls(controls)
{
}

platform::Level SendToSettingsWindow::init()
{
    fill();
    setFirstField(m_controls.firstField);
    setCloseControl(m_controls.cancel, platform::RequestCancelled);
    setCancelControl(m_controls.cancel);
    openWindow();
    applyStyle();
    restorePosition();
    return platform::Level::Ok;
}

platform::Level SendToSettingsWindow::takeAccepted(int control)
{
    // The base handling runs first, for every control.
    WindowManager::takeAccepted(control);
    if (control != m_controls.send)
        return platform::Level::Ok;
    // store runs before save, so the controls' values are what gets written.
    store();
    m_settings.save();
    m_sendPressed = true;
    setResponse(platform::RequestCompleted);
    closeWindow();
    return platform::Level::Ok;
}

} // namespace gig::system
