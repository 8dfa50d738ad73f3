#pragma once

#include "platform/ui/window_manager.h"

namespace gig::system {

// The About window's procedure: runs the window until it closes and leaves its response in
// LastResponse.
void AboutScreen();

// The About window: a credit line and OK. Any click in it, or switching to another window,
// closes it.
class AboutWindow : public platform::WindowManager {
public:
    AboutWindow();

    platform::Level init() override;
    platform::Level takeWindowEvent(const platform::ThreadEvent &event) override;
    platform::Level takeAlertKey(int keyCode, int control) override;

protected:
    void applyStyle() override;
};

} // namespace gig::system
