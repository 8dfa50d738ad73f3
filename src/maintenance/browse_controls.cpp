#include "maintenance/browse_controls.h"

namespace gig::system {

using platform::ControlDecl;
using platform::ControlKind;

ControlDecl viewButton(int number, const char *use)
{
    return {.number = number, .use = use, .kind = ControlKind::Button, .text = "&View"};
}

ControlDecl insertButton(int number, const char *use)
{
    return {.number = number, .use = use, .kind = ControlKind::Button, .text = "&Insert"};
}

ControlDecl changeButton(int number, const char *use)
{
    return {.number = number, .use = use, .kind = ControlKind::Button, .text = "&Change"};
}

ControlDecl deleteButton(int number, const char *use)
{
    return {.number = number, .use = use, .kind = ControlKind::Button, .text = "&Delete"};
}

ControlDecl closeButton(int number)
{
    return {.number = number, .use = "?CLOSE", .kind = ControlKind::Button, .text = "&Close"};
}

ControlDecl helpButton(int number)
{
    return {.number = number, .use = "?HELP", .kind = ControlKind::Button, .text = "&Help"};
}

ControlDecl sendToButton(int number)
{
    return {.number = number, .use = "?SENDTO", .kind = ControlKind::Button, .text = "Send To", .disabled = true};
}

} // namespace gig::system
