// Key and mouse codes as the engine's handlers receive them: Windows virtual-key codes (F1 = 112),
// buttons 1 left, 2 right, 4 middle, and the Shift 1, Ctrl 2, Alt 4 key flags.
#pragma once

#include <Qt>

namespace vendrix::cadengine {

inline constexpr int kButtonLeft = 1;
inline constexpr int kButtonRight = 2;
inline constexpr int kButtonMiddle = 4;
inline constexpr int kKeyShift = 1;
inline constexpr int kKeyCtrl = 2;
inline constexpr int kKeyAlt = 4;

// The virtual-key code of a Qt key; keys with no such code keep the low 16 bits of Qt's.
int VirtualKeyCode(int qtKey);
int ButtonCode(Qt::MouseButtons buttons);
int KeyFlags(Qt::KeyboardModifiers modifiers);

} // namespace vendrix::cadengine
