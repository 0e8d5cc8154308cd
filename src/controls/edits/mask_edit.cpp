// The masked number and date edit: properties, standard texts, the two key
// steps and the editing routines of mask and number texts.
#include "controls/edits/mask_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "controls/base/qt_text.h"
#include "controls/services/key_table.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/status.h"
#include "core/text.h"
#include "session/message_service.h"
#include "session/platform.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Cuts or pads the text with the character to exactly n characters.
void pad_to(std::string& text, std::size_t n, char fill) {
  if (text.size() < n) text.append(n - text.size(), fill);
}

}  // namespace

O_CustomMaskEdit::O_CustomMaskEdit(QWidget* parent) : QLineEdit(parent), F_Lang(Get_Second_Language()) {
  // The control keeps its own limit in F_MaxLength, used by the key and mask routines. Qt's limit
  // stays high so that it does not cut texts set by code.
  QLineEdit::setMaxLength(32767);
  // Texts written through QLineEdit reach the owner by this signal, unless f_silent is above zero
  // at that moment.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (f_silent == 0) Fire_Change();
  });
  Recreate();
}

O_CustomMaskEdit::~O_CustomMaskEdit() = default;

// ---- Properties ------------------------------------------------------------

void O_CustomMaskEdit::Recreate() {
  const bool left_to_right = Get_Language_Direction(F_Lang) != 0;
  setLayoutDirection(left_to_right ? Qt::LeftToRight : Qt::RightToLeft);
  // Numbers stand at the right in both directions. AlignAbsolute keeps Qt from mirroring left and
  // right when the layout runs right to left.
  if (F_Type == tNumeric || !left_to_right)
    setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  else
    setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
}

void O_CustomMaskEdit::SetLanguage(T_Language language) {
  if (language == F_Lang) return;
  F_Lang = language;
  Recreate();
  setCursorPosition(0);
  Set_Keyboard_Language(language);
}

// The vdo:: prefix picks the free function; without it the method would call itself.
void O_CustomMaskEdit::Set_Keyboard_Language(T_Language language) { vdo::Set_Keyboard_Language(language); }

// Turns the mask into one entry per shown character, so "99/99" gives digit, digit, fixed "/",
// digit, digit. The list counts from 0 while places elsewhere count from 1, hence the many
// f_places[i - 1].
void O_CustomMaskEdit::Read_Mask() {
  f_places.clear();
  for (std::size_t i = 0; i < F_Mask.size(); ++i) {
    const char c = F_Mask[i];
    if (c == '9') {
      f_places.push_back({ptdigit, '\0'});
    } else if (c == 'C' || c == 'c') {
      f_places.push_back({ptChar, '\0'});
    } else if (c == '\\' && i + 1 < F_Mask.size() &&
               (F_Mask[i + 1] == '9' || F_Mask[i + 1] == 'C' || F_Mask[i + 1] == 'c' || F_Mask[i + 1] == '\\')) {
      // A backslash before 9, C, c or another backslash makes that character fixed and takes no
      // place itself: "\9" is one fixed "9". Before other characters, or at the end of the mask,
      // the backslash is a fixed character of its own.
      f_places.push_back({ptFIXED, F_Mask[++i]});
    } else {
      f_places.push_back({ptFIXED, c});
    }
  }
}

void O_CustomMaskEdit::SetEditMask(const std::string& mask) {
  if (mask == F_Mask) return;
  F_Mask = mask;
  Read_Mask();
  // The mask is parsed for the other types too, so it is ready when the type later becomes tMask;
  // until then text and limit stay as they are.
  if (F_Type == tMask) {
    F_MaxLength = Mask_Length();
    Set_Blank_Text();
  }
}

void O_CustomMaskEdit::SetMask_Blank(char blank) {
  if (blank == F_Blank) return;
  const char old = F_Blank;
  F_Blank = blank;
  std::string text = Text();
  // Only input places are changed: a fixed character that happens to equal the old blank belongs
  // to the mask and stays. The loop stops at the shorter of mask and text, as the text may have
  // lost its right end.
  for (int i = 1; i <= Mask_Length() && i <= static_cast<int>(text.size()); ++i)
    if (f_places[i - 1].PlaceType != ptFIXED && text[i - 1] == old) text[i - 1] = blank;
  Set_Text_Silent(text);
}

void O_CustomMaskEdit::SetEntryRequired(T_Type type) {
  if (type == F_Type) return;
  // The type must be stored first, since both Recreate and Reset_Text choose by it. The old text
  // is not carried over: the edit starts again with the empty, blank or zero text of the new type,
  // without a change event.
  F_Type = type;
  Recreate();
  F_MaxLength = type == tNormal ? 0 : type == tMask ? Mask_Length() : F_Width;
  Reset_Text();
}

void O_CustomMaskEdit::SetDigitWidth(int width) {
  if (width == F_Width) return;
  // The width has to hold the decimals and their point: with 2 decimals a width below 3 is refused
  // and the old one stays. SetDecimals keeps the same rule from its side.
  if (width < (F_Decimals == 0 ? F_Decimals : F_Decimals + 1)) return;
  F_Width = width;
  if (F_Type == tNormal) {
    F_MaxLength = width;
  } else if (F_Type == tMask) {
    F_MaxLength = width;
    Set_Blank_Text();
  }
}

void O_CustomMaskEdit::SetDecimals(int decimals) {
  if (decimals == F_Decimals) return;
  // A width of 3 takes 2 decimals with their point but refuses 3, which would need 4 characters.
  if (F_Width < (decimals == 0 ? decimals : decimals + 1)) return;
  F_Decimals = decimals;
  if (F_Type == tNumeric) Set_Zero_Text();
}

void O_CustomMaskEdit::SetSigned(bool is_signed) {
  if (is_signed == F_Signed) return;
  F_Signed = is_signed;
  // The number goes back to zero without a change event, so no negative text outlives the switch
  // to unsigned.
  if (F_Type == tNumeric) Set_Zero_Text();
}

void O_CustomMaskEdit::SetThousand_Separators(bool on) {
  if (on == F_Thousand_Separators) return;
  F_Thousand_Separators = on;
  // A focused edit shows its number without separators, so here it is enough to store the flag;
  // focusOutEvent groups the text later.
  if (F_Type != tNumeric || f_focused) return;
  const std::string plain = Remove_Thousand_Separators(Text());
  QLineEdit::setText(To_QString(on ? Add_Thousand_Separators(plain) : plain));
}

void O_CustomMaskEdit::SetOnlyDigits(bool on) {
  if (on == F_OnlyDigits) return;
  F_OnlyDigits = on;
  Recreate();
}

void O_CustomMaskEdit::SetMaxLength(int length) {
  // The other types take their limit from the mask or the width. A limit of 0 means none, and
  // negative values become 0.
  if (F_Type == tNormal) F_MaxLength = std::max(0, length);
}

// ---- Texts -----------------------------------------------------------------

std::string O_CustomMaskEdit::Text() const { return From_QString(QLineEdit::text()); }

void O_CustomMaskEdit::SetText(const std::string& text) {
  // A text equal to the shown one ends here without a change event. Otherwise the mask and number
  // routines decide what is really shown, and may refuse the text.
  if (text == Text()) return;
  switch (F_Type) {
    case tNormal:
      QLineEdit::setText(To_QString(text));
      break;
    case tMask:
      Set_Mask_Text(text);
      break;
    case tNumeric:
      Set_Num_Text(text);
      break;
  }
}

long double O_CustomMaskEdit::AsNum() const {
  // Separators are taken out first, so a grouped "1,234.50" still reads as a number. A text that
  // is no number gives 0.
  const std::string text = F_Type == tNumeric ? Remove_Commas(Text()) : Text();
  return Is_Num_Text(text) == kLogicTrue ? Text2Num(text) : 0;
}

void O_CustomMaskEdit::Fire_Change() {
  if (F_OnChange) F_OnChange(this);
}

void O_CustomMaskEdit::Set_Text_Silent(const std::string& text) {
  if (text == Text()) return;
  // A counter rather than a flag, so that nested silent sections stay silent until the outermost
  // one ends. Qt sends textChanged inside setText, so the count need only be raised around that
  // call.
  ++f_silent;
  QLineEdit::setText(To_QString(text));
  --f_silent;
}

// Qt sends no textChanged when the text stays the same, so the event is then fired by hand. This
// happens when a given text differs from the shown one but normalizes to it: "+5" over "5", for
// example.
void O_CustomMaskEdit::Show_Or_Fire(const std::string& text) {
  if (text != Text())
    QLineEdit::setText(To_QString(text));
  else
    Fire_Change();
}

void O_CustomMaskEdit::Set_Blank_Text() {
  std::string text;
  for (const T_Place& place : f_places) text += place.PlaceType == ptFIXED ? place.PlaceChar : F_Blank;
  Set_Text_Silent(text);
  deselect();
  // Set after the text, because setText moves the caret to the end. Places count from 1 and caret
  // positions from 0: in the mask "(999)" the first input place is 2, so the caret goes to 1.
  setCursorPosition(First_Input_Place(1) - 1);
}

std::string O_CustomMaskEdit::Zero_Text() const {
  std::string text;
  // The leading zero needs room before the point. Width 5 with 2 decimals leaves 5 - 2 - 1 = 2
  // places and gives "0.00"; width 3 leaves none and gives ".00".
  if ((F_Decimals == 0 ? F_Width : F_Width - F_Decimals - 1) > 0) text = "0";
  if (F_Decimals > 0) text += "." + std::string(F_Decimals, '0');
  return text;
}

void O_CustomMaskEdit::Set_Zero_Text() {
  Set_Text_Silent(Zero_Text());
  deselect();
  // With the caret in front, the first digit typed overwrites the "0" instead of standing beside
  // it: "0.00" becomes "5.00".
  setCursorPosition(0);
}

void O_CustomMaskEdit::Reset_Text() {
  // Kept because writing the text moves the caret.
  const int caret = cursorPosition();
  switch (F_Type) {
    case tNormal:
      Set_Text_Silent("");
      break;
    case tMask:
      Set_Blank_Text();
      break;
    case tNumeric:
      Set_Text_Silent(Zero_Text());
      break;
  }
  setCursorPosition(caret);
}

void O_CustomMaskEdit::ResetPos() {
  if (f_focused && cursorPosition() != 0) setCursorPosition(0);
}

void O_CustomMaskEdit::Set_Mask_Text(const std::string& value) {
  // Blanking first gives the text that fills up a short value and replaces a refused one. It is
  // silent, so the owner hears of one change, from Show_Or_Fire at the end.
  Set_Blank_Text();
  const std::string cur = Text();
  const int n = std::min(static_cast<int>(value.size()), F_MaxLength);
  bool valid = true;
  for (int i = 1; i <= n && valid; ++i) {
    const char c = value[i - 1];
    // Characters past the mask, possible when F_MaxLength exceeds its length, are accepted as they
    // are.
    const T_Place place = i <= Mask_Length() ? f_places[i - 1] : T_Place{ptChar, '\0'};
    if (place.PlaceType == ptFIXED)
      valid = c == place.PlaceChar;
    else if (place.PlaceType == ptdigit)
      valid = c == '-' || c == '/' || is_digit(c) || (c >= 'A' && c <= 'Z') || c == F_Blank;
  }
  // With the mask "99/99" and the blank "_", the value "12" takes the rest of the blank text and
  // becomes "12/__". One character that does not suit its place, as in "1a", drops the whole value
  // and leaves the blank text.
  const std::string text =
      valid ? Trim_Right(value.substr(0, n) + (static_cast<int>(cur.size()) > n ? cur.substr(n) : std::string()))
            : cur;
  Show_Or_Fire(text);
}

void O_CustomMaskEdit::Set_Num_Text(const std::string& value) {
  // A valid number text: digits, at most one point, at most one sign and
  // that one in front; a "+" goes.
  if (value.empty()) return;
  int points = 0;
  int signs = 0;
  for (char c : value) {
    if (c == '.') {
      ++points;
    } else if (c == '+' || c == '-') {
      ++signs;
    } else if (!is_digit(c)) {
      return;
    }
  }
  // A text with two points, two signs or a sign behind the first character is refused as a whole,
  // and the shown number stays.
  if (points > 1 || signs > 1) return;
  if (signs == 1 && value[0] != '+' && value[0] != '-') return;
  const std::string number = value[0] == '+' ? value.substr(1) : value;

  // Half away from zero for either sign: the fraction's magnitude decides.
  long double x = Text2Num(number) * Num_Power(10, F_Decimals);
  // With 2 decimals "12.345" is scaled to 1234.5; the fraction 0.5 reaches the limit, so 1235 is
  // divided back to 12.35, and "-12.345" gives -12.35. The limit lies just under one half because
  // scaling a binary fraction can land slightly below it.
  const long double whole = std::trunc(x);
  if (Num2Text(std::fabs(x - whole)) >= std::string("0.49999999"))
    x = whole + (x < 0 ? -1 : 1);
  else
    x = whole;
  x = x / Num_Power(10, F_Decimals);
  if (x == 0) x = 0;  // no "-0"

  std::string text = Set_Text_Decimals(Num2Text(x), F_Decimals);
  // The grouping is left off while the edit has focus, since the key routines count positions in
  // the plain text.
  if (F_Thousand_Separators && !f_focused) text = Add_Thousand_Separators(text);
  Show_Or_Fire(text);
}

// Expects a text without separators, which is why callers take old ones out first. The decimals
// from the point on are set aside and not grouped.
std::string O_CustomMaskEdit::Add_Thousand_Separators(const std::string& text) {
  const std::size_t point = text.find('.');
  std::string head = text.substr(0, point);
  std::string tail = point == std::string::npos ? std::string() : text.substr(point);
  // The sign stays in front of the groups.
  std::string sign;
  if (!head.empty() && (head[0] == '-' || head[0] == '+')) {
    sign = head.substr(0, 1);
    head.erase(0, 1);
  }
  if (head.size() <= 3) return text;
  // The number of commas: 4 to 6 digits need one, 7 to 9 need two. "-1234567.50" has 7 digits, so
  // two rounds cut off "567" and "234", which gives "-1,234,567.50".
  const std::size_t k = (head.size() + 2) / 3 - 1;
  for (std::size_t i = 0; i < k; ++i) {
    tail = "," + head.substr(head.size() - 3) + tail;
    head.resize(head.size() - 3);
  }
  return sign + head + tail;
}

std::string O_CustomMaskEdit::Remove_Thousand_Separators(const std::string& text) { return Remove_Commas(text); }

// ---- Places ----------------------------------------------------------------

T_Place O_CustomMaskEdit::Get_Place(int ind) const {
  if (ind < 1 || ind > Mask_Length()) return {};
  T_Place place = f_places[ind - 1];
  // A fixed place answers with its mask character, an input place with what the text now holds
  // there, or '\0' when the text ends earlier.
  if (place.PlaceType != ptFIXED) {
    const std::string text = Text();
    place.PlaceChar = ind <= static_cast<int>(text.size()) ? text[ind - 1] : '\0';
  }
  return place;
}

// Searches from place i itself. Without a further input place the result is one past the mask,
// which callers use as the caret place behind the last character.
int O_CustomMaskEdit::First_Input_Place(int i) const {
  for (int k = std::max(i, 1); k <= Mask_Length(); ++k)
    if (f_places[k - 1].PlaceType != ptFIXED) return k;
  return Mask_Length() + 1;
}

int O_CustomMaskEdit::Next_Input_Place(int i) const { return First_Input_Place(i + 1); }

int O_CustomMaskEdit::Next_Fixed_Place(int i) const {
  for (int k = std::max(i + 1, 1); k <= Mask_Length(); ++k)
    if (f_places[k - 1].PlaceType == ptFIXED) return k;
  return Mask_Length() + 1;
}

// Searches strictly before i, starting inside the mask even when i lies beyond it. The result 0
// means there is none, and Show_Edited then leaves the caret alone.
int O_CustomMaskEdit::Prev_Input_Place(int i) const {
  for (int k = std::min(i - 1, Mask_Length()); k >= 1; --k)
    if (f_places[k - 1].PlaceType != ptFIXED) return k;
  return 0;
}

// ---- Editing routines --------------------------------------------------------

int O_CustomMaskEdit::Num_Delete(std::string& text, int start, int count) const {
  const int t = static_cast<int>(text.size());
  // The start counts from 1 and may be one past the end, where nothing is deleted. A range
  // reaching beyond the text changes nothing.
  if (text.empty() || start < 1 || start > t + 1 || count < 0 || count > t - start + 1) return start;
  // A count of 0 is the Delete key without a selection and stands for the one character at the
  // start.
  if (count == 0) count = 1;
  const std::size_t point = text.find('.');
  std::string kept;
  int zeros = 0;
  for (int i = 1; i <= t; ++i) {
    const char c = text[i - 1];
    // The point survives, and deleted decimals are made up by zeros at the end, so the number of
    // decimals stays. Deleting "2.3" from "12.34" keeps "1", "." and "4", adds one zero and gives
    // "1.40".
    if (i < start || i > start + count - 1 || c == '.') {
      kept += c;
    } else if (point != std::string::npos && i - 1 > static_cast<int>(point)) {
      ++zeros;
    }
  }
  text = kept + std::string(zeros, '0');
  return start;
}

int O_CustomMaskEdit::Num_Backspace(std::string& text, int p, int s) const {
  if (s > 0) return Num_Delete(text, p, s);
  if (p <= 1 || p - 1 > static_cast<int>(text.size())) return p;
  int at = p - 1;
  // Behind the point, Backspace steps over it and takes the digit before: "12.34" with the caret
  // after the point becomes "1.34". With nothing before the point the text stays.
  if (text[at - 1] == '.') --at;
  if (at < 1) return p;
  return Num_Delete(text, at, 1);
}

// Fixed characters keep their places, so text closes up only within a run of input places. With
// the blank "_", deleting the first character of "12/34" gives "2_/34"; the "3" does not cross the
// slash.
int O_CustomMaskEdit::Mask_Delete(std::string& text, int start, int count) const {
  const int t = static_cast<int>(text.size());
  if (text.empty() || start < 1 || start > t + 1 || count < 0 || count > t - start + 1) return start;
  if (count == 0) count = 1;
  // Characters are read from this copy, since the loop overwrites the text it would otherwise read
  // from.
  const std::string before = text;
  for (int f = First_Input_Place(start); f <= Mask_Length() && f <= start + count - 1;) {
    const int e = Next_Fixed_Place(f);
    for (int i = f; i < e; ++i) {
      if (i > t) break;
      // The place whose character moves to i. Deleting places 2 to 4 of "12/34" blanks place 2,
      // because 5 lies beyond its run; in the second run place 4 takes the "4" from place 5, and
      // the result is "1_/4_".
      const int from = start + count + (i - f);
      char c = F_Blank;
      if (from < e) {
        c = from <= t ? before[from - 1] : F_Blank;
        // In a run that mixes character and digit places, a letter can slide onto a digit place;
        // it becomes a blank there.
        if (f_places[i - 1].PlaceType == ptdigit && !is_digit(c)) c = F_Blank;
      }
      text[i - 1] = c;
    }
    f = First_Input_Place(e);
  }
  return start;
}

int O_CustomMaskEdit::Mask_Backspace(std::string& text, int p, int s) const {
  if (s > 0) return Mask_Delete(text, p, s);
  if (p <= 1) return p;
  // Fixed characters are jumped over: in "12/34" with the caret behind the slash, the place found
  // is 2, so the "2" goes.
  const int place = Prev_Input_Place(p);
  if (place == 0) return p;
  return Mask_Delete(text, place, 0);
}

// ---- Keys ------------------------------------------------------------------

int O_CustomMaskEdit::Caret() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

// The caret must be set after the text, because setting a text moves it. Keys that only move the
// caret pass the unchanged text, for which SetText does nothing.
void O_CustomMaskEdit::Show_Edited(const std::string& text, int place) {
  SetText(text);
  deselect();
  if (place > 0) setCursorPosition(place - 1);
}

// Returns true when the key is used up here, false when it should go on to the typed character.
// The text is edited in a local copy and place counts from 1.
bool O_CustomMaskEdit::Edit_Key_Down(int key, T_Shift_State shift) {
  std::string text = Text();
  const int p = Caret() + 1;
  const int s = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
  const int length = static_cast<int>(text.size());
  const bool may_move = !text.empty() && p >= 1 && p <= length + 1;
  int place = p;
  if (F_Type == tMask) {
    switch (key) {
      case key::kBack:
        place = Mask_Backspace(text, p, s);
        break;
      case key::kDelete:
        place = Mask_Delete(text, p, s);
        break;
      case key::kHome:
        // Home and the arrows stop at input places, so fixed characters are skipped.
        if (may_move && p != 1) place = First_Input_Place(1);
        break;
      case key::kEnd:
        place = Mask_Length() + 1;
        break;
      case key::kLeft:
      case key::kUp:
        if (may_move && p != 1) place = Prev_Input_Place(p);
        break;
      case key::kRight:
      case key::kDown:
        if (may_move && p <= Mask_Length()) place = Next_Input_Place(p);
        break;
      default:
        return false;
    }
    Show_Edited(text, place);
    return true;
  }
  switch (key) {
    case key::kBack:
      if (shift == kShiftCtrl) {
        // The value is gone: the owner hears it like any other change.
        Set_Zero_Text();
        Fire_Change();
        return true;
      }
      place = Num_Backspace(text, p, s);
      break;
    case key::kDelete:
      place = Num_Delete(text, p, s);
      break;
    case key::kHome:
      if (may_move && p != 1) place = 1;
      break;
    case key::kEnd:
      place = length + 1;
      break;
    case key::kLeft:
    case key::kUp:
      if (may_move && p != 1) place = p - 1;
      break;
    case key::kRight:
    case key::kDown:
      if (may_move && p <= length) place = p + 1;
      break;
    default:
      return false;
  }
  // Set_Num_Text ignores an empty text, so deleting the whole number would otherwise leave the old
  // one standing. The zero text is set silently and the change is then reported by hand.
  if (text.empty()) {
    Reset_Text();
    Fire_Change();
  } else {
    Show_Edited(text, place);
  }
  return true;
}

void O_CustomMaskEdit::keyPressEvent(QKeyEvent* event) {
  const T_Virtual_Key vk = Virtual_Key_Of(*event);
  int key = vk.key;
  // Handled before the read-only check, so copying works in a read-only edit too. The whole text
  // is copied, whatever is selected.
  if (vk.shift == kShiftCtrl && (key == 'C' || key == 'G' || key == 99 || key == 103)) {
    QGuiApplication::clipboard()->setText(QLineEdit::text());
    event->accept();
    return;
  }
  // Qt's own handling still moves the caret and selects but does not edit a read-only text.
  if (isReadOnly()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (vk.shift == kShiftCtrl) {
    if ((key == 'V' || key == 118) && F_Type != tNormal) {
      std::string pasted = Remove_Non_Printable(From_QString(QGuiApplication::clipboard()->text()));
      // Spaces around the number and separators are dropped before the check, so a copied "1,234"
      // pastes as 1234. A mask text needs no check here, as Set_Mask_Text tests it place by place.
      if (F_Type == tNumeric) pasted = Remove_Commas(Trim_Text(pasted));
      // A pasted text that is no number of this edit is refused, never
      // shown as another number (rounded, cut or without its sign).
      const int fits = F_Type == tNumeric ? Pasted_Number_Fits(pasted) : 0;
      if (fits == kErr_Negative_Value)
        Refuse_Negative();
      else if (fits != 0)
        Message_Service().Message_Beep();
      else
        SetText(pasted);
      event->accept();
      return;
    }
    if (key == 'P' || key == 112) {
      SetText(From_QString(QGuiApplication::clipboard()->text()));
      event->accept();
      return;
    }
  }
  // An ignored event travels on to the parent widget instead of ending in the edit.
  if (key == key::kTab) {
    event->ignore();
    return;
  }
  // A key the OnKeyDown handler cleared is used up; a key without a
  // virtual-key code (a letter of another layout) still types its text.
  const bool had_key = key != 0;
  if (F_Type == tNormal) {
    if (F_OnKeyDown) F_OnKeyDown(this, key, vk.shift);
    if (had_key && key == 0) return event->accept();
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed.at(0).isPrint() && (vk.shift & (kShiftCtrl | kShiftAlt)) == 0;
    if (!printable) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    // The typed character, as the OnKeyPress handler leaves it.
    const std::string text = From_QString(typed);
    char c = text.empty() ? '\0' : text[0];
    if (F_OnKeyPress) F_OnKeyPress(this, c);
    const QString shown = To_QString(std::string(1, c));
    if (c == '\0') return event->accept();
    // A character the field refuses is refused aloud, not dropped unseen.
    if ((F_OnlyDigits && !shown.at(0).isDigit()) ||
        (F_MaxLength > 0 && !hasSelectedText() && QLineEdit::text().size() >= F_MaxLength)) {
      Message_Service().Message_Beep();
      return event->accept();
    }
    // An unchanged character takes Qt's normal path. One replaced by the handler is inserted
    // directly, because the event still carries the character that was typed.
    if (shown == typed) {
      QLineEdit::keyPressEvent(event);
    } else {
      insert(shown);
      event->accept();
    }
    return;
  }

  // Key down.
  if (F_OnKeyDown) F_OnKeyDown(this, key, vk.shift);
  if (had_key && key == 0) return event->accept();
  // Alt combinations are kept from the editing step, so Alt with an arrow does not move the caret.
  const bool left_alone = (vk.shift & kShiftAlt) != 0 || key == key::kEscape || key == key::kPageUp ||
                          key == key::kPageDown || key == key::kInsert;
  if (!left_alone && Edit_Key_Down(key, vk.shift)) return event->accept();

  // Key press: the typed character.
  const std::string typed = From_QString(event->text());
  char c = typed.size() == 1 ? typed[0] : '\0';
  // Control characters are not typed. Enter and Escape are ignored on purpose, so that the parent
  // widget receives them.
  if (c == '\0' || c == '\t' || c == '\r' || c == '\x1b' || c == '\b') {
    if (key == key::kEnter || key == key::kEscape || key == key::kTab) event->ignore();
    return;
  }
  if ((vk.shift & (kShiftCtrl | kShiftAlt)) != 0) return event->accept();
  if (F_Type == tMask)
    Mask_Key_Press(c);
  else
    Num_Key_Press(c);
  event->accept();
}

void O_CustomMaskEdit::Mask_Key_Press(char key) {
  if (F_OnKeyPress) F_OnKeyPress(this, key);
  if (cursorPosition() == Mask_Length() && !hasSelectedText()) return;
  if (key == '\0' || key == '\x1b') return;
  std::string text = Text();
  bool changed = false;
  if (hasSelectedText()) {
    const int start = selectionStart();
    Mask_Delete(text, start + 1, static_cast<int>(selectedText().size()));
    deselect();
    setCursorPosition(start);
    // Removing the selection counts as a change by itself, so it is shown even when the typed
    // character is then refused.
    changed = true;
  }
  const int p = cursorPosition() + 1;
  // A position behind the mask is treated as fixed, so nothing can be typed there.
  const T_PlaceType type = p <= Mask_Length() ? f_places[p - 1].PlaceType : ptFIXED;
  if (type == ptChar || (type == ptdigit && is_digit(key))) {
    pad_to(text, p - 1, type == ptChar ? ' ' : '0');
    // The text can be shorter than the mask, since Set_Mask_Text trims its right end; the
    // character is then appended instead of overwriting one.
    if (static_cast<int>(text.size()) >= p)
      text[p - 1] = key;
    else
      text += key;
    changed = true;
  } else if (type == ptdigit) {
    Message_Service().Message_Beep();  // a digit place refuses the character
  }
  if (!changed) return;
  SetText(text);
  deselect();
  // Moves on to the next input place: after the second digit of "99/99" that is place 4, so the
  // caret lands behind the slash.
  setCursorPosition(Next_Input_Place(p) - 1);
}

void O_CustomMaskEdit::Num_Key_Press(char key) {
  if (F_OnKeyPress) F_OnKeyPress(this, key);
  if (key == '\0') return;
  if (key != '-' && key != '.' && !is_digit(key)) {
    Message_Service().Message_Beep();  // a number takes digits, a sign and a point only
    return;
  }
  const int w = F_Width;
  const int d = F_Decimals;
  std::string text = Text();
  // At the end of a number with decimals there is no digit left to overwrite, and a further one
  // would be an extra decimal.
  if (is_digit(key) && d > 0 && !hasSelectedText() && cursorPosition() >= static_cast<int>(text.size())) return;
  int c = cursorPosition();
  if (hasSelectedText()) {
    // From here on c is the position in the local text, not the caret on screen, which moves after
    // SetText.
    c = selectionStart();
    Num_Delete(text, c + 1, static_cast<int>(selectedText().size()));
  }
  const std::size_t found = text.find('.');
  // Counted from 1, with 0 for no point; as a caret position the same number lies just behind the
  // point. The integer length l includes a sign.
  const int point = found == std::string::npos ? 0 : static_cast<int>(found) + 1;
  const int l = point > 0 ? point - 1 : static_cast<int>(text.size());
  const int t = static_cast<int>(text.size());
  const bool grouped = F_Thousand_Separators;
  if (key == '-') {
    if (!F_Signed) return Refuse_Negative();
    if (text.empty()) return;
    if (text[0] == '-') {
      // A second minus does not take the sign away; it just puts the caret behind it.
      c = 1;
    } else {
      // Separators take up width although they are hidden during typing. With width 8 and 2
      // decimals there are 5 integer places: "123" leaves room for the sign, but a grouped "1234"
      // counts 4 + 1 = 5 and does not.
      const int counted = grouped && l >= 4 ? l + (l + 2) / 3 - 1 : l;
      if (counted < (d == 0 ? w : w - d - 1)) {
        text = "-" + text;
        c = 1;
      }
    }
  } else if (key == '.') {
    // The point is already part of the text, so the key merely moves the caret behind it.
    if (d >= 1) c = point;
  } else if (point > 0) {
    // Right before the point a digit is inserted and the integer part grows; elsewhere it
    // overwrites. In "12.34" a "5" typed before the point gives "125.34", and typed behind it
    // "12.54".
    if (c == point - 1) {
      const int h = grouped && l >= 4 ? t + (l + 2) / 3 - 1 : l;
      if (h < w) {
        text.insert(static_cast<std::size_t>(c), 1, key);
        ++c;
      }
    } else if (c < t) {
      text[c] = key;
      ++c;
    }
    // A full integer part: the caret moves past the point.
    const std::size_t new_point = text.find('.');
    if (new_point != std::string::npos && c == static_cast<int>(new_point)) {
      const int n = static_cast<int>(new_point);
      const int counted = grouped && n >= 4 ? static_cast<int>(text.size()) + (n + 2) / 3 - 1 : n;
      if (counted == w) ++c;
    }
  } else if (c >= t) {
    // With width 5 and grouping, "123" takes another digit and will show as "1,234", 5 characters.
    // "1234" already counts as 5, so a further digit is dropped.
    const int counted = grouped && t >= 4 ? t + (t + 2) / 3 - 1 : t;
    if (counted < w) {
      text += key;
      c = static_cast<int>(text.size());
    }
  } else {
    text[c] = key;
    ++c;
  }
  // Set_Num_Text brings the text into standard form, and the caret is placed afterwards.
  SetText(text);
  deselect();
  setCursorPosition(c);
}

void O_CustomMaskEdit::Refuse_Negative() { Message_Service().Message_Beep(); }

// Returns 0 when the number can be shown exactly as given, else an error code. An empty text also
// returns 0, since Set_Num_Text ignores it and the shown number stays.
int O_CustomMaskEdit::Pasted_Number_Fits(const std::string& text) const {
  if (text.empty()) return 0;
  if (Is_Num_Text(text) != kLogicTrue) return kErr_Invalid_Data;
  std::string digits = text;
  const bool negative = digits[0] == '-';
  if (digits[0] == '-' || digits[0] == '+') digits.erase(0, 1);
  if (digits.find_first_not_of("0123456789.") != std::string::npos) return kErr_Invalid_Data;
  const std::size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
  // Leading zeros, like trailing zeros of the fraction below, take no room: "007.10" is measured
  // as "7" and "1". A whole part of zeros becomes empty.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const bool zero = whole.empty() && fraction.empty();
  // A negative zero such as "-0.00" passes for an unsigned edit, because its value is not
  // negative.
  if (negative && !zero && !F_Signed) return kErr_Negative_Value;
  const int places = F_Decimals == 0 ? F_Width : F_Width - F_Decimals - 1;
  // The sign uses an integer place. Width 8 with 2 decimals leaves 5 places, so "12345.50" fits
  // while "-12345.5" needs 6 and is out of range.
  if (static_cast<int>(fraction.size()) > F_Decimals || static_cast<int>(whole.size()) + (negative ? 1 : 0) > places)
    return kErr_Value_Out_Of_Range;
  return 0;
}

// ---- Focus -------------------------------------------------------------------

void O_CustomMaskEdit::focusInEvent(QFocusEvent* event) {
  f_focused = true;
  // Separators go silently, as the value is the same. This comes before Qt's own handling, which
  // may select the text on focus by Tab; setting the text afterwards would lose that selection.
  if (F_Type == tNumeric && F_Thousand_Separators) Set_Text_Silent(Remove_Thousand_Separators(Text()));
  QLineEdit::focusInEvent(event);
}

void O_CustomMaskEdit::focusOutEvent(QFocusEvent* event) {
  f_focused = false;
  // Old separators are removed first, because Add_Thousand_Separators would count them as digits.
  if (F_Type == tNumeric && F_Thousand_Separators)
    Set_Text_Silent(Add_Thousand_Separators(Remove_Thousand_Separators(Text())));
  QLineEdit::focusOutEvent(event);
}

}  // namespace vdo
