#pragma once

#include <vector>

namespace gig::platform {

enum class ControlKind {
    Sheet,    // a tab control; its tabs follow it
    Tab,      // one page of the sheet declared before it
    Prompt,   // the label of the control after it
    String,   // a text
    Entry,    // a one-line entry of a field, shown through its picture
    Button,
    Check,    // a check box of a Yes/No field: "Yes" when ticked, "No" when not
    List,     // a browse list; `format` is its list format
    DropList, // a drop list of a form; `format` is its list format
    Spin,     // a spin box of a whole-number field
    Text,     // a multi-line text box of a field
    Group,    // a framed box titled by `text`; controls name it as their parent as they do a tab
    Radio,    // one choice of the group that holds it; the choices of one group exclude each other
    Progress, // a thermometer from 0 to 100
};

// One control of a window, as the window's table declares it. Texts are Latin-1.
struct ControlDecl {
    int number = 0;
    const char *use = "";     // the use name, kept as the widget's object name: "?GIG:VENUE:2"
    ControlKind kind = ControlKind::String;
    const char *text = "";    // caption, prompt or tab text
    const char *field = "";   // the record field the control shows: "gig:Venue"
    const char *picture = ""; // entries and spin boxes: "@n$10.2"
    const char *format = "";  // lists and drop lists
    const char *tip = "";
    const char *message = ""; // the status-bar text where it differs from the tip
    int parent = 0;           // the tab that holds the control; 0 for the window itself
    // Where the control goes in its tab's grid; -1 lets a prompt start a new row and every other
    // control follow on the row of the control before it.
    int row = -1;
    int column = -1;
    bool disabled = false; // greyed out from the start
};

// A window as data: its title and its controls in number order.
struct WindowDecl {
    const char *title = "";
    std::vector<ControlDecl> controls;
};

} // namespace gig::platform
