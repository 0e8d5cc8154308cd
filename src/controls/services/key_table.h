// Keys as the system's edits, grids and screens handle them: the
// platform's virtual-key codes with a shift state (core/enums.h), made from
// Qt's key events by one table and turned back into Qt keys for tests and
// for keys the system sends itself.
//
// Rules of the table:
//   - letters and digits are their upper-case character codes, F1..F24
//     112..135, the named keys their virtual-key numbers;
//   - keys of the numeric keypad (Qt's KeypadModifier) are the keypad codes
//     ("*" 106, "+" 107, "-" 109, "." 110, "/" 111, digits 96..105); the
//     keypad's navigation and Enter keys are the ordinary ones;
//   - punctuation is the key it lies on in the US layout; a symbol typed
//     with Shift there ("*" on "8", "_" on "-") is that key with Shift;
//   - Shift, Alt and Ctrl are the shift state's flags; other modifiers are
//     ignored; Qt's Backtab is Tab with Shift;
//   - a key without a virtual-key code (a letter of another layout, a
//     media key) gives code 0.
#pragma once

#include <Qt>

#include "core/enums.h"

class QKeyEvent;

namespace vdo {

namespace key {
constexpr int kBack = 8;
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kMenu = 18;
constexpr int kEscape = 27;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDelete = 46;
constexpr int kNumpad0 = 96;  // the keypad digits 96..105
constexpr int kMultiply = 106;
constexpr int kAdd = 107;
constexpr int kSeparator = 108;
constexpr int kSubtract = 109;
constexpr int kDecimal = 110;
constexpr int kDivide = 111;
constexpr int kF9 = kF1 + 8;
constexpr int kF10 = kF1 + 9;
constexpr int kQ = 'Q';
}  // namespace key

struct T_Virtual_Key {
  int key = 0;
  T_Shift_State shift = kShiftNone;
  bool operator==(const T_Virtual_Key&) const = default;
};

struct T_Qt_Key {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  bool operator==(const T_Qt_Key&) const = default;
};

// The shift state of Qt's modifiers.
T_Shift_State Shift_State_Of(Qt::KeyboardModifiers modifiers);
// The virtual key of a Qt key with its modifiers.
T_Virtual_Key Virtual_Key_Of(int qt_key, Qt::KeyboardModifiers modifiers);
T_Virtual_Key Virtual_Key_Of(const QKeyEvent& event);
// The Qt key and modifiers that give the virtual key: keypad codes with
// KeypadModifier, a code with Shift as the unshifted key with Shift. Key 0
// for a code the table does not hold.
T_Qt_Key Qt_Key_Of(T_Virtual_Key key);

}  // namespace vdo
