// `O_CustomMaskEdit`: the single-line edit inside the framework's edit
// controls, a QLineEdit with its own key handling (no Qt input masks) for
// three entry types:
//   tNormal   plain text, Qt's own editing (OnlyDigits drops typed
//             characters other than digits; MaxLength limits typing);
//   tMask     entry through a mask of fixed characters and input places;
//   tNumeric  calculator-style number entry with fixed decimals, an
//             optional sign and optional thousand separators.
// Texts are cp1256; the edit knows nothing of buffers, its owner reads and
// writes `Text` and listens to `OnChange`.
//
// Masks. Place i is character i of the text (1-based). "9" is a digit
// place, "C"/"c" a character place, "\" followed by 9, C, c or "\" one
// fixed place of the second character, any other character (a lone "\"
// too) a fixed place of itself. Navigation: `First_Input_Place(i)` the
// first input place at or after i, `Next_Input_Place(i)` the first after i,
// `Next_Fixed_Place(i)` the first fixed place after i (each Mask_Length + 1
// when none), `Prev_Input_Place(i)` the last input place before i (0).
//
// Standard texts: the blank text (the mask with `Mask_Blank` in every input
// place), the zero text ("0" when DigitWidth - Decimals - 1, or DigitWidth
// without decimals, is above 0; then "." and Decimals zeros: "0.00", ".00"
// for width 3), the empty text of tNormal. They are shown without a change
// event (`Set_Text_Silent`).
//
// Numbers (`Set_Num_Text`): a valid text holds digits, at most one "." and
// at most one leading sign ("+" dropped); anything else changes nothing.
// The value is rounded half away from zero to Decimals, written with exactly
// Decimals decimals and, unfocused with Thousand_Separators, grouped by ","
// (the sign stays in front of the groups). Focus entry removes the commas,
// focus exit puts them back.
//
// Keys arrive in two steps, key down (virtual keys of the key table,
// controls/services/key_table.h) and key press (the typed character):
//   - Ctrl+C, Ctrl+G (and the keypad's 3 and 7) copy the whole text;
//     Ctrl+V in tMask/tNumeric sets Text to the clipboard without control
//     characters, Ctrl+P in any type sets it as it is;
//   - a read-only edit gets the QLineEdit's handling only; Tab goes to the
//     screen;
//   - the OnKeyDown handler may consume the key (sets it to 0), the
//     OnKeyPress handler may change or drop the typed character;
//   - tNormal: then the QLineEdit's editing;
//   - tMask/tNumeric: Alt, Esc, Page Up/Down and Insert are left alone;
//     Backspace, Delete, Home, End and the arrows edit or move by the
//     routines below;
//     then the typed character goes to `Mask_Key_Press` / `Num_Key_Press`.
//     Enter and Esc are left to the screen.
//
// Reading direction: tNumeric is right-aligned in either direction; the
// other types are right-aligned and read right to left when `Language`
// reads right to left. A language change also asks the platform for the
// keyboard layout of the language (`Set_Keyboard_Language`, a no-op until
// the program installs a layout handler).
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "core/enums.h"

namespace vdo {

// The entry types are core/enums.h's `T_Type`: tNormal, tMask, tNumeric.
enum T_PlaceType { ptdigit, ptChar, ptFIXED };

struct T_Place {
  T_PlaceType PlaceType = ptFIXED;
  char PlaceChar = '\0';
};

class O_CustomMaskEdit : public QLineEdit {
 public:
  // The handlers of the edit: the change of its text, and the two key
  // steps (a key set to 0 is consumed).
  using T_Change_Event = std::function<void(O_CustomMaskEdit* sender)>;
  using T_Key_Down_Event = std::function<void(O_CustomMaskEdit* sender, int& key, T_Shift_State shift)>;
  using T_Key_Press_Event = std::function<void(O_CustomMaskEdit* sender, char& key)>;

  // tNormal, width 10, 2 decimals, signed, the second language, empty.
  explicit O_CustomMaskEdit(QWidget* parent = nullptr);
  ~O_CustomMaskEdit() override;

  // ---- Properties; each writer does nothing for the current value
  T_Language Language() const { return F_Lang; }
  // Reading direction and alignment follow; caret to 0; keyboard layout.
  void SetLanguage(T_Language language);
  const std::string& EditMask() const { return F_Mask; }
  // In tMask: MaxLength := Mask_Length and the blank text.
  void SetEditMask(const std::string& mask);
  char Mask_Blank() const { return F_Blank; }
  // Input places holding the old blank take the new one (silently).
  void SetMask_Blank(char blank);
  T_Type EntryRequired() const { return F_Type; }
  // MaxLength: 0 (none) in tNormal, Mask_Length in tMask, DigitWidth in
  // tNumeric; then `Reset_Text`.
  void SetEntryRequired(T_Type type);
  int DigitWidth() const { return F_Width; }
  // Refused below Decimals + 1 (below 0 without decimals); tNormal: also
  // MaxLength; tMask: MaxLength and the blank text.
  void SetDigitWidth(int width);
  int Decimals() const { return F_Decimals; }
  // Refused when DigitWidth is below decimals + 1 (below 0 for none); in
  // tNumeric the zero text.
  void SetDecimals(int decimals);
  bool Signed() const { return F_Signed; }
  // In tNumeric the zero text.
  void SetSigned(bool is_signed);
  bool Thousand_Separators() const { return F_Thousand_Separators; }
  // In tNumeric and unfocused: shown again with or without commas.
  void SetThousand_Separators(bool on);
  bool OnlyDigits() const { return F_OnlyDigits; }
  void SetOnlyDigits(bool on);
  int MaxLength() const { return F_MaxLength; }
  // Applied in tNormal only (0: no limit); the other types keep theirs.
  void SetMaxLength(int length);

  // ---- The text
  // The shown text (cp1256).
  std::string Text() const;
  // Nothing when equal to the shown text; tNormal shows it, tMask runs
  // `Set_Mask_Text`, tNumeric `Set_Num_Text`.
  void SetText(const std::string& text);
  // The number shown: 0 unless the text (without commas in tNumeric) is a
  // number.
  long double AsNum() const;
  // The mask text: places checked (a fixed place its own character; a
  // digit place "-", "/", "0".."9", "A".."Z" or the blank; a character
  // place anything) up to MaxLength; a valid value over the blank text, an
  // invalid one leaves the blank text; the change event fires once.
  void Set_Mask_Text(const std::string& value);
  // The number text of the header; an invalid one changes nothing.
  void Set_Num_Text(const std::string& value);
  void Set_Blank_Text();
  void Set_Zero_Text();
  // The empty, blank or zero text by the type, the caret kept.
  void Reset_Text();
  // Shows a different text without a change event.
  void Set_Text_Silent(const std::string& text);
  // The caret to 0 when focused.
  void ResetPos();
  void round_corners() {}
  // Fires OnChange.
  void Fire_Change();

  // ---- Mask places (1-based)
  int Mask_Length() const { return static_cast<int>(f_places.size()); }
  // The place; an input place's character is the text's (#0 beyond it).
  T_Place Get_Place(int ind) const;
  int First_Input_Place(int i) const;
  int Next_Input_Place(int i) const;
  int Next_Fixed_Place(int i) const;
  int Prev_Input_Place(int i) const;

  // ---- Editing routines on a text; each returns the new caret place
  // (1-based) and leaves the text alone when its range checks fail.
  // Removes count characters from start (0 means 1), keeping the point;
  // each removed decimal adds a "0" at the end.
  int Num_Delete(std::string& text, int start, int count) const;
  // With a selection `Num_Delete` of it; else the character before the
  // caret, or the one before the point when that is the point.
  int Num_Backspace(std::string& text, int p, int s) const;
  // Shifts each run of input places left over the deleted places, the
  // run's end taking the blank.
  int Mask_Delete(std::string& text, int start, int count) const;
  // With a selection `Mask_Delete` of it; else of the input place before p.
  int Mask_Backspace(std::string& text, int p, int s) const;
  // The typed character in tNumeric / tMask (after OnKeyPress).
  void Num_Key_Press(char key);
  void Mask_Key_Press(char key);

  // ---- Text helpers
  static std::string Add_Thousand_Separators(const std::string& text);
  static std::string Remove_Thousand_Separators(const std::string& text);

  // ---- Handlers
  void SetOnChange(T_Change_Event handler) { F_OnChange = std::move(handler); }
  void SetOnKeyDown(T_Key_Down_Event handler) { F_OnKeyDown = std::move(handler); }
  void SetOnKeyPress(T_Key_Press_Event handler) { F_OnKeyPress = std::move(handler); }

  // Asks the platform for the keyboard layout of the language (a no-op
  // until the program installs a layout handler).
  static void Set_Keyboard_Language(T_Language language);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // A minus typed or pasted into an unsigned number: the text stays as it
  // was and the edit says so (here a beep; the data edit names the rule).
  virtual void Refuse_Negative();
  // 0 when the pasted text (commas gone) shows as itself in this number
  // edit; else kErr_Negative_Value for a negative number where no sign is
  // taken, kErr_Value_Out_Of_Range for more digits or decimals than the
  // edit holds (it would be cut or rounded), kErr_Invalid_Data for a text
  // that is no number.
  int Pasted_Number_Fits(const std::string& text) const;

 private:
  // Applies direction, alignment and digits-only from the properties.
  void Recreate();
  void Read_Mask();
  // Key down of tMask/tNumeric; true when the key was consumed.
  bool Edit_Key_Down(int key, T_Shift_State shift);
  // The text shown and the caret at place - 1 (when place > 0), no
  // selection.
  void Show_Edited(const std::string& text, int place);
  // Shows the text; fires the change event when it equals the shown one.
  void Show_Or_Fire(const std::string& text);
  int Caret() const;
  std::string Zero_Text() const;

  T_Language F_Lang;
  std::string F_Mask;
  char F_Blank = ' ';
  T_Type F_Type = tNormal;
  int F_Width = 10;
  int F_Decimals = 2;
  bool F_Signed = true;
  bool F_Thousand_Separators = false;
  bool F_OnlyDigits = false;
  int F_MaxLength = 0;
  std::vector<T_Place> f_places;
  T_Change_Event F_OnChange;
  T_Key_Down_Event F_OnKeyDown;
  T_Key_Press_Event F_OnKeyPress;
  int f_silent = 0;
  bool f_focused = false;
};

}  // namespace vdo
