// The table between Qt's keys and the virtual-key codes.
#include "controls/services/key_table.h"

#include <QKeyEvent>
#include <array>

#include "platform/keyboard_layout.h"

namespace vdo {

namespace {

struct Row {
  int qt;
  int vk;
  bool keypad;   // only with Qt's KeypadModifier
  bool shifted;  // a symbol typed with Shift on the key
};

// Rows looked up in order; for the way back the first row of a code that is
// neither shifted (nor, for the ordinary codes, on the keypad) wins.
constexpr std::array kRows{
    Row{Qt::Key_Backspace, key::kBack, false, false},
    Row{Qt::Key_Tab, key::kTab, false, false},
    Row{Qt::Key_Return, key::kEnter, false, false},
    Row{Qt::Key_Enter, key::kEnter, false, false},
    Row{Qt::Key_Shift, key::kShift, false, false},
    Row{Qt::Key_Control, key::kControl, false, false},
    Row{Qt::Key_Alt, key::kMenu, false, false},
    Row{Qt::Key_Pause, 19, false, false},
    Row{Qt::Key_CapsLock, 20, false, false},
    Row{Qt::Key_Escape, key::kEscape, false, false},
    Row{Qt::Key_Space, key::kSpace, false, false},
    Row{Qt::Key_PageUp, key::kPageUp, false, false},
    Row{Qt::Key_PageDown, key::kPageDown, false, false},
    Row{Qt::Key_End, key::kEnd, false, false},
    Row{Qt::Key_Home, key::kHome, false, false},
    Row{Qt::Key_Left, key::kLeft, false, false},
    Row{Qt::Key_Up, key::kUp, false, false},
    Row{Qt::Key_Right, key::kRight, false, false},
    Row{Qt::Key_Down, key::kDown, false, false},
    Row{Qt::Key_Print, 44, false, false},
    Row{Qt::Key_Insert, key::kInsert, false, false},
    Row{Qt::Key_Delete, key::kDelete, false, false},
    Row{Qt::Key_Help, 47, false, false},
    Row{Qt::Key_Menu, 93, false, false},
    Row{Qt::Key_NumLock, 144, false, false},
    Row{Qt::Key_ScrollLock, 145, false, false},
    // The keypad.
    Row{Qt::Key_Asterisk, key::kMultiply, true, false},
    Row{Qt::Key_Plus, key::kAdd, true, false},
    Row{Qt::Key_Comma, key::kSeparator, true, false},
    Row{Qt::Key_Minus, key::kSubtract, true, false},
    Row{Qt::Key_Period, key::kDecimal, true, false},
    Row{Qt::Key_Slash, key::kDivide, true, false},
    // Punctuation of the US layout, then the symbols typed with Shift.
    Row{Qt::Key_Semicolon, 186, false, false},
    Row{Qt::Key_Equal, 187, false, false},
    Row{Qt::Key_Comma, 188, false, false},
    Row{Qt::Key_Minus, 189, false, false},
    Row{Qt::Key_Period, 190, false, false},
    Row{Qt::Key_Slash, 191, false, false},
    Row{Qt::Key_QuoteLeft, 192, false, false},
    Row{Qt::Key_BracketLeft, 219, false, false},
    Row{Qt::Key_Backslash, 220, false, false},
    Row{Qt::Key_BracketRight, 221, false, false},
    Row{Qt::Key_Apostrophe, 222, false, false},
    Row{Qt::Key_Exclam, '1', false, true},
    Row{Qt::Key_At, '2', false, true},
    Row{Qt::Key_NumberSign, '3', false, true},
    Row{Qt::Key_Dollar, '4', false, true},
    Row{Qt::Key_Percent, '5', false, true},
    Row{Qt::Key_AsciiCircum, '6', false, true},
    Row{Qt::Key_Ampersand, '7', false, true},
    Row{Qt::Key_Asterisk, '8', false, true},
    Row{Qt::Key_ParenLeft, '9', false, true},
    Row{Qt::Key_ParenRight, '0', false, true},
    Row{Qt::Key_Underscore, 189, false, true},
    Row{Qt::Key_Plus, 187, false, true},
    Row{Qt::Key_Colon, 186, false, true},
    Row{Qt::Key_QuoteDbl, 222, false, true},
    Row{Qt::Key_Less, 188, false, true},
    Row{Qt::Key_Greater, 190, false, true},
    Row{Qt::Key_Question, 191, false, true},
    Row{Qt::Key_AsciiTilde, 192, false, true},
    Row{Qt::Key_BraceLeft, 219, false, true},
    Row{Qt::Key_Bar, 220, false, true},
    Row{Qt::Key_BraceRight, 221, false, true},
};

}  // namespace

T_Shift_State Shift_State_Of(Qt::KeyboardModifiers modifiers) {
  T_Shift_State shift = kShiftNone;
  if (modifiers & Qt::ShiftModifier) shift |= kShiftShift;
  if (modifiers & Qt::AltModifier) shift |= kShiftAlt;
  if (modifiers & Qt::ControlModifier) shift |= kShiftCtrl;
  return shift;
}

T_Virtual_Key Virtual_Key_Of(int qt_key, Qt::KeyboardModifiers modifiers) {
  T_Shift_State shift = Shift_State_Of(modifiers);
  const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
  if (qt_key == Qt::Key_Backtab) return {key::kTab, shift | kShiftShift};
  if (keypad && qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return {key::kNumpad0 + (qt_key - Qt::Key_0), shift};
  if ((qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) || (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z))
    return {qt_key, shift};
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return {key::kF1 + (qt_key - Qt::Key_F1), shift};
  for (const Row& row : kRows) {
    if (row.qt != qt_key) continue;
    // A keypad row only for the keypad; an ordinary row for either, so the
    // keypad's Enter and arrows are the ordinary keys.
    if (row.keypad && !keypad) continue;
    return {row.vk, row.shifted ? shift | kShiftShift : shift};
  }
  return {0, shift};
}

T_Virtual_Key Virtual_Key_Of(const QKeyEvent& event) {
  T_Virtual_Key vk = Virtual_Key_Of(event.key(), event.modifiers());
  // Under X a letter key reads as the letter of the locked group: with the
  // Arabic group locked, Alt+L arrives as Alt and an Arabic letter. A hot key
  // with Alt or Ctrl names the key's place, so it reads as the key's Latin
  // letter. Events made by the program itself carry no scan code.
  if (vk.key == 0 && (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) != 0 &&
      event.nativeScanCode() != 0)
    vk.key = Latin_Key_Of("", event.nativeScanCode());
  return vk;
}

T_Qt_Key Qt_Key_Of(T_Virtual_Key vk) {
  Qt::KeyboardModifiers modifiers;
  if (vk.shift & kShiftShift) modifiers |= Qt::ShiftModifier;
  if (vk.shift & kShiftAlt) modifiers |= Qt::AltModifier;
  if (vk.shift & kShiftCtrl) modifiers |= Qt::ControlModifier;
  const int code = vk.key;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return {code, modifiers};
  if (code >= key::kNumpad0 && code <= key::kNumpad0 + 9)
    return {Qt::Key_0 + (code - key::kNumpad0), modifiers | Qt::KeypadModifier};
  if (code >= key::kF1 && code <= key::kF1 + 23) return {Qt::Key_F1 + (code - key::kF1), modifiers};
  for (const Row& row : kRows) {
    if (row.vk != code || row.shifted) continue;
    return {row.qt, row.keypad ? modifiers | Qt::KeypadModifier : modifiers};
  }
  return {0, modifiers};
}

}  // namespace vdo
