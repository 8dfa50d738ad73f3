/*
 * Turns Qt key and mouse events into the windows' key codes: a base number for the key or button,
 * plus 256, 512 and 1024 for Shift, Ctrl and Alt as held. A key or button without a base answers 0
 * with no modifiers added, so 0 always means no code.
 */
#include "platform/ui/key_codes.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace gig::platform {

namespace {

int baseCode(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // Qt numbers letters and digits by their upper-case character codes
    // Function keys keep their order: Qt::Key_F5 is four past Key_F1, which gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return KeyCode::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return KeyCode::Backspace;
    case Qt::Key_Tab:
    // Backtab, which Qt reports for Shift+Tab, folds into Tab; the held Shift is then added from
    // the modifiers.
    case Qt::Key_Backtab: return KeyCode::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyCode::Enter;
    case Qt::Key_Escape: return KeyCode::Esc;
    case Qt::Key_Space: return KeyCode::Space;
    case Qt::Key_PageUp: return KeyCode::PgUp;
    case Qt::Key_PageDown: return KeyCode::PgDn;
    case Qt::Key_End: return KeyCode::End;
    case Qt::Key_Home: return KeyCode::Home;
    case Qt::Key_Left: return KeyCode::Left;
    case Qt::Key_Up: return KeyCode::Up;
    case Qt::Key_Right: return KeyCode::Right;
    case Qt::Key_Down: return KeyCode::Down;
    case Qt::Key_Insert: return KeyCode::Insert;
    case Qt::Key_Delete: return KeyCode::Delete;
    default: return 0;
    }
}

int withModifiers(int base, Qt::KeyboardModifiers modifiers)
{
    // Example: Ctrl+Shift+H is 72 + 256 + 512 = 840.
    return base + (modifiers.testFlag(Qt::ShiftModifier) ? KeyCode::Shift : 0)
           + (modifiers.testFlag(Qt::ControlModifier) ? KeyCode::Ctrl : 0)
           + (modifiers.testFlag(Qt::AltModifier) ? KeyCode::Alt : 0);
}

} // namespace

int keyCode(const QKeyEvent &event)
{
    const int base = baseCode(event.key());
    return base == 0 ? 0 : withModifiers(base, event.modifiers());
}

int mouseKeyCode(const QMouseEvent &event)
{
    int base = 0;
    switch (event.button()) {
    case Qt::LeftButton: base = KeyCode::MouseLeft; break;
    case Qt::RightButton: base = KeyCode::MouseRight; break;
    case Qt::MiddleButton: base = KeyCode::MouseCenter; break;
    default: return 0;
    }
    // A double click moves the button up by four: left 1 becomes 5, right 2 becomes 6 and centre 3
    // becomes 7.
    if (event.type() == QEvent::MouseButtonDblClick)
        base += KeyCode::MouseLeft2 - KeyCode::MouseLeft;
    else if (event.type() != QEvent::MouseButtonPress)
        return 0;
    return withModifiers(base, event.modifiers());
}

} // namespace gig::platform
