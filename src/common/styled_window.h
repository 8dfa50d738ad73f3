#pragma once

#include "common/window_style_class.h"

namespace gig::system {

// A window procedure's window that takes the shared window style when it opens.
template <typename Window>
class StyledWindow : public Window {
public:
    using Window::Window;

protected:
    void applyStyle() override { appStyle().applyToWindow(this->procedureName(), this->window()); }
};

} // namespace gig::system
