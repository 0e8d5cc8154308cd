// The pop-up calculator of the number edits and numeric grid cells: a
// small modal window with a display, a keypad of four columns, Done and
// Cancel, driven by mouse or keyboard, that gives its result back to the
// control it serves.
//
// `Calculator_Entry` is the key entry without a window: every typed
// character and every button goes through `Key`, one character at a time:
//   digit        starts a new number after an operator key, then appended;
//   "."          ignored while the number holds a point, else as a digit;
//   operator     "+", "-", "*", "/", "%": a pending operation is worked
//                out first (the result shown as the new number), else the
//                result takes the number; the key becomes pending and the
//                next digit starts a new number;
//   "="          works out the pending operation;
//   Enter (13)   works it out and finishes with the result (Done);
//   Escape (27)  finishes without a result (Cancel);
//   Backspace (8) removes the number's last character;
//   "C"          clears everything; "_" toggles the sign;
//   anything else changes nothing.
// Working out: "+", "-", "*", "/" as written, "%" is (result / x) * 100,
// a division by zero gives 0; the number then shows the result
// (`Num2Text`). A number is normalised after each change: leading zeros
// dropped, "0" before a leading point, an emptied number "0" (never "-0").
//
// `TCalculator_Form` lays its keys out by `Ratio` (1.5 at creation): every
// layout scales the display's and the buttons' fonts from their current
// sizes, so setting the language and then the control, as
// `Show_Calculator_Form` does, scales them twice. It opens below its
// control (20 pixels lower), kept on the screen.
#pragma once

#include <QDialog>
#include <string>

#include "core/enums.h"
#include "core/types.h"

class QLabel;
class QToolButton;

namespace vdo {

class Calculator_Entry {
 public:
  enum T_Outcome { coGoOn, coDone, coCancel };

  // Feeds one character; `coDone` / `coCancel` when the calculator is to
  // close.
  T_Outcome Key(char key);

  // The number as shown in the display (no blanks around it).
  const std::string& Number() const { return f_num_str; }
  // The display's text: the number with one blank before and after it.
  std::string Display() const { return " " + f_num_str + " "; }
  // The pending operator ("" for none).
  std::string Operator_Text() const { return f_operator == 0 ? std::string() : std::string(1, f_operator); }
  long double Result() const { return result_val; }
  // "1" after Enter (Done).
  T_Logic Ok_Result() const { return ok_result; }

 private:
  void Start_New_Number();
  void Normalize();
  void Evaluate();

  char f_operator = 0;
  bool f_oprantor_active = false;
  std::string f_num_str = "0";
  long double result_val = 0;
  T_Logic ok_result = kLogicFalse;
};

class TCalculator_Form : public QDialog {
 public:
  // The keys captioned, the entry at "0", Ratio 1.5, the second language.
  explicit TCalculator_Form(QWidget* parent = nullptr);
  ~TCalculator_Form() override;

  // Caption, Done and Cancel in the language, then the layout.
  T_Language Language() const { return FLang; }
  void SetLanguage(T_Language language);
  // Placed below the control (see the header), then the layout.
  QWidget* Control() const { return FControl; }
  void SetControl(QWidget* control);
  double Ratio() const { return FRatio; }
  // A changed ratio lays the keys out again.
  void SetRatio(double ratio);

  // Feeds a character as a typed key or a button does; closes on Done
  // (accepted) and Cancel (rejected).
  void Key_Entry(char key);
  const Calculator_Entry& Entry() const { return f_entry; }
  T_Logic ok_result() const { return f_entry.Ok_Result(); }
  long double result_val() const { return f_entry.Result(); }

  // The keys, in the order of the keypad's rows.
  QToolButton* BtnC = nullptr;
  QToolButton* BtnBack = nullptr;
  QToolButton* BtnPercent = nullptr;
  QToolButton* BtnSign = nullptr;
  QToolButton* Btn_7 = nullptr;
  QToolButton* Btn_8 = nullptr;
  QToolButton* Btn_9 = nullptr;
  QToolButton* btnDiv = nullptr;
  QToolButton* Btn_4 = nullptr;
  QToolButton* Btn_5 = nullptr;
  QToolButton* Btn_6 = nullptr;
  QToolButton* btnMult = nullptr;
  QToolButton* Btn_1 = nullptr;
  QToolButton* Btn_2 = nullptr;
  QToolButton* Btn_3 = nullptr;
  QToolButton* btnMinus = nullptr;
  QToolButton* Btn_0 = nullptr;
  QToolButton* BtnPeriod = nullptr;
  QToolButton* BtnEql = nullptr;
  QToolButton* BtnPlus = nullptr;
  QToolButton* BtnDone = nullptr;
  QToolButton* BtnCancel = nullptr;
  QLabel* LCD = nullptr;
  QLabel* Operator_lcd = nullptr;

 protected:
  // Every key is offered to the entry (key preview).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QToolButton* Make_Key(const char* caption, char key);
  void Show_Entry();
  // Places the keys; with `scale_fonts` (every layout but the first, made
  // at creation) the fonts grow by the ratio as the header says.
  void Layout(bool scale_fonts = true);
  void Position();

  Calculator_Entry f_entry;
  T_Language FLang;
  QWidget* FControl = nullptr;
  double FRatio = 1.5;
};

// Runs the calculator for the control in the language; on Done the result
// goes into `result` and "1" is returned, else "0" and `result` is left.
T_Logic Show_Calculator_Form(T_Language language, QWidget* control, long double& result);

}  // namespace vdo
