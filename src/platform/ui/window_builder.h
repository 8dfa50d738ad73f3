#pragma once

#include "platform/ui/window_decl.h"

#include <QString>

#include <map>

class QWidget;

namespace gig::platform::detail {

struct BuiltWindow {
    QWidget *window = nullptr; // owns every control
    std::map<int, QWidget *> controls;
};

// Makes the widgets of a declared window, not shown. Each control gets its use name as object
// name, its tip and its status-bar text; a prompt is the buddy of the control after it and its
// name for screen readers, a control that shows a text (a button, a box, a choice) is named by
// that text without its spacing blanks, and a list without a prompt takes the window's title as
// its name. Layout: sheets on top with each tab's controls in a grid, then the lists, then the
// window's other controls, then its buttons in one row.
BuiltWindow buildWindow(const WindowDecl &decl);

} // namespace gig::platform::detail
