#pragma once

#include "platform/ui/browse_window.h"
#include "platform/ui/window_decl.h"

namespace gig::system {

// The control numbers every browse gives its browse manager, from the browse's Control
// enumeration; Select only where the browse has one.
template <typename Control>
platform::BrowseSetup standardBrowseSetup()
{
    platform::BrowseSetup setup;
    setup.list = Control::List;
    if constexpr (requires { Control::Select; })
        setup.select = Control::Select;
    setup.view = Control::View;
    setup.insert = Control::Insert;
    setup.change = Control::Change;
    setup.deleteControl = Control::Delete;
    setup.sheet = Control::Sheet;
    setup.close = Control::Close;
    setup.help = Control::Help;
    return setup;
}

// The standard buttons of a browse. `use` names the button with the number of the procedure
// call behind it.
platform::ControlDecl viewButton(int number, const char *use);
platform::ControlDecl insertButton(int number, const char *use);
platform::ControlDecl changeButton(int number, const char *use);
platform::ControlDecl deleteButton(int number, const char *use);
platform::ControlDecl closeButton(int number);
platform::ControlDecl helpButton(int number);
// The Send To button: greyed until the list shows rows (see BrowseSendTo).
platform::ControlDecl sendToButton(int number);

} // namespace gig::system
