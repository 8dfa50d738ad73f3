#pragma once

#include "platform/data/table_def.h"
#include "platform/ui/browse_window.h"
#include "platform/ui/window_decl.h"

#include <initializer_list>
#include <vector>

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

// One column of a browse list: the field it shows and its part of the list format up to the
// picture ("49R(2)|M~Date~C(0)"). The picture is the field's unless the column gives its own.
struct BrowseColumn {
    const char *field = "";
    const char *format = "";
    const char *picture = "";
};

// The list format of the columns ("49R(2)|M~Date~C(0)@d17@..."), kept for the program's life.
// A column naming a field `table` does not have stops the program (see TableDef::field).
const char *listFormat(const platform::TableDef &table, const std::vector<BrowseColumn> &columns);
// The fields the list queue holds: each column's in turn, then `more`, which the browse needs
// but does not show.
std::vector<const char *> listFields(const std::vector<BrowseColumn> &columns,
                                     std::initializer_list<const char *> more);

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
