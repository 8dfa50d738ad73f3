#pragma once

class QKeyEvent;
class QMouseEvent;

namespace gig::platform {

// Key and mouse codes as the windows state them: the key (its Windows virtual-key number, a
// letter by its upper-case character code) or the mouse button, plus 256 for Shift, 512 for Ctrl
// and 1024 for Alt. Every Qt key event is turned into one of these here and nowhere else.
namespace KeyCode {
constexpr int Shift = 256;
constexpr int Ctrl = 512;
constexpr int Alt = 1024;

constexpr int MouseLeft = 1;
constexpr int MouseRight = 2;
constexpr int MouseCenter = 3;
constexpr int MouseLeft2 = 5; // double click
constexpr int MouseRight2 = 6;
constexpr int MouseCenter2 = 7;

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Space = 32;
constexpr int PgUp = 33;
constexpr int PgDn = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F4 = 115;

constexpr int CtrlEnter = Ctrl + Enter;
constexpr int CtrlH = Ctrl + 'H'; // 584: recall the field's history
constexpr int CtrlF4 = Ctrl + F4; // close the window
} // namespace KeyCode

// The code of a key press; 0 for a key that has no code (a modifier alone, an unknown key).
int keyCode(const QKeyEvent &event);
// The code of a mouse press or double click; 0 for a release, a move or another button.
int mouseKeyCode(const QMouseEvent &event);

} // namespace gig::platform
