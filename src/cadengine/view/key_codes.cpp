// Qt keys, buttons and modifiers to the codes the engine's handlers take.
#include "cadengine/view/key_codes.h"

namespace vendrix::cadengine {

// Letters and digits pass through unchanged because Qt's codes for them already equal the
// virtual-key codes. Function keys count up from F1 at 112, so F5 gives 112 + 4 = 116.
int VirtualKeyCode(int k) {
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k; // same codes
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    // Unlisted keys keep Qt's low 16 bits, so a printable key such as Qt::Key_Comma (0x2C) comes
    // out as its character code.
    default: return k & 0xFFFF;
    }
}

// Each pressed button sets its own bit, so left and right together give 1 | 2 = 3. Other buttons
// add nothing, and no button gives 0.
int ButtonCode(Qt::MouseButtons b) {
    int code = 0;
    if (b & Qt::LeftButton) code |= kButtonLeft;
    if (b & Qt::RightButton) code |= kButtonRight;
    if (b & Qt::MiddleButton) code |= kButtonMiddle;
    return code;
}

// Modifiers combine the same way, so Shift with Ctrl gives 3. Meta and keypad modifiers are
// dropped.
int KeyFlags(Qt::KeyboardModifiers m) {
    int code = 0;
    if (m & Qt::ShiftModifier) code |= kKeyShift;
    if (m & Qt::ControlModifier) code |= kKeyCtrl;
    if (m & Qt::AltModifier) code |= kKeyAlt;
    return code;
}

} // namespace vendrix::cadengine
