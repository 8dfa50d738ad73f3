#pragma once

#include "export/sendto_settings.h"
#include "common/styled_window.h"
#include "platform/ui/window_manager.h"

namespace gig::system {

// A transfer target's settings window (e-mail, FTP): its controls are filled from the settings
// when it opens; Send stores them, saves the settings and closes with the request completed.
class SendToSettingsWindow : public StyledWindow<platform::WindowManager> {
public:
    struct Controls {
        int firstField = 0;
        int send = 0;
        int cancel = 0;
    };

    SendToSettingsWindow(const QString &procedureName, const platform::WindowDecl &decl,
                         SendToSettings &settings, Controls controls);

    // Send was pressed: the settings were written.
    bool sendPressed() const { return m_sendPressed; }

    platform::Level init() override;
    platform::Level takeAccepted(int control) override;

protected:
    // Fills the window's controls from the settings (and whatever else the window shows).
    virtual void fill() = 0;
    // Takes the controls back into the settings (and whatever else the window edits).
    virtual void store() = 0;

    SendToSettings &m_settings;

private:
    const Controls m_controls;
    bool m_sendPressed = false;
};

} // namespace gig::system
