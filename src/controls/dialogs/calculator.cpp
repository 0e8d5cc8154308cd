// The calculator: its key entry, its keypad and its placement.
#include "controls/dialogs/calculator.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

#include "controls/services/modal_runner.h"
#include "core/number.h"
#include "core/predicates.h"
#include "session/sys_params.h"

namespace vdo {

// ---- Calculator_Entry ---------------------------------------------------------------

Calculator_Entry::T_Outcome Calculator_Entry::Key(char key) {
  // Each character is handled on its own; between calls the state is the number text, the pending
  // operator and the flag that says whether the next digit replaces that text. Operations run
  // strictly left to right: 2 + 3 * 4 = gives 20, because the `*` first turns 2 + 3 into 5.
  switch (key) {
    case 8:
      // With the flag cleared, a digit typed after Backspace extends the shortened number instead
      // of replacing it.
      f_oprantor_active = false;
      if (!f_num_str.empty()) f_num_str.pop_back();
      // Removing the 5 from "-5" leaves a bare "-", which `Normalize` turns into "0".
      Normalize();
      return coGoOn;
    case 13:
      // `ok_result` is set only here, so a caller can tell a finished calculation from Escape,
      // which leaves it at "0".
      ok_result = kLogicTrue;
      f_oprantor_active = false;
      Evaluate();
      return coDone;
    case 27:
      return coCancel;
    case '%':
    case '*':
    case '+':
    case '-':
    case '/':
      f_oprantor_active = true;
      // With no operation pending the number becomes the left operand. Otherwise `Evaluate` leaves
      // the intermediate result there, and it also clears `f_operator`, so the new operator has to
      // be stored after it.
      if (f_operator != 0)
        Evaluate();
      else
        result_val = Text2Num(f_num_str);
      f_operator = key;
      return coGoOn;
    case '.':
      if (f_num_str.find('.') != std::string::npos) return coGoOn;
      Start_New_Number();
      f_num_str += '.';
      Normalize();
      return coGoOn;
    case '=':
      f_oprantor_active = false;
      Evaluate();
      return coGoOn;
    case 'C':
      // `result_val` keeps its old value, which does no harm: with no operator pending, the next
      // operator, "=" or Enter overwrites it from the number.
      f_operator = 0;
      f_num_str = "0";
      f_oprantor_active = false;
      Normalize();
      return coGoOn;
    case '_':
      // A signed number loses its "-", an unsigned one gains it. On "0" the sign does not hold,
      // since `Normalize` turns "-0" back into "0".
      if (f_num_str.find('-') != std::string::npos)
        f_num_str.erase(0, f_num_str.find_first_not_of('-'));
      else
        f_num_str.insert(0, "-");
      Normalize();
      return coGoOn;
    default:
      if (key >= '0' && key <= '9') {
        Start_New_Number();
        // The digit is simply appended; the standing "0" goes in `Normalize`, so "0" and 5 give
        // "05" and then "5".
        f_num_str += key;
        Normalize();
      }
      return coGoOn;
  }
}

void Calculator_Entry::Start_New_Number() {
  // Acts only on the first digit or point after an operator. Until then the old number stays in
  // the display and can still serve as the operand.
  if (!f_oprantor_active) return;
  f_num_str.clear();
  f_oprantor_active = false;
}

void Calculator_Entry::Normalize() {
  // The empty text is dealt with first because the sign test below reads the first character.
  if (f_num_str.empty()) {
    f_num_str = "0";
    return;
  }
  const bool negative = f_num_str[0] == '-';
  std::string text = negative ? f_num_str.substr(1) : f_num_str;
  // All leading zeros go, even the one before a point, which is put back below: "007" becomes "7",
  // "-0.5" passes through ".5" and ends as "-0.5", and "000" becomes empty and ends as "0".
  text.erase(0, text.find_first_not_of('0') == std::string::npos ? text.size() : text.find_first_not_of('0'));
  if (text.empty()) {
    f_num_str = "0";
    return;
  }
  if (text[0] == '.') text.insert(0, "0");
  f_num_str = negative ? "-" + text : text;
}

void Calculator_Entry::Evaluate() {
  // The right operand is read before the number text is overwritten with the result; the left
  // operand is the `result_val` of the step before.
  const long double x = Text2Num(f_num_str);
  switch (f_operator) {
    case '+':
      result_val = result_val + x;
      break;
    case '-':
      result_val = result_val - x;
      break;
    case '*':
      result_val = result_val * x;
      break;
    case '/':
      result_val = Safe_Div(result_val, x);
      break;
    case '%':
      // The left operand as a percentage of the right one: 50 % 200 gives 25.
      result_val = Safe_Div(result_val, x) * 100;
      break;
    default:
      // With nothing pending the number itself is the result, so typing 12 and pressing Enter
      // returns 12.
      result_val = x;
      break;
  }
  f_operator = 0;
  f_num_str = Num2Text(result_val);
  Normalize();
}

// ---- TCalculator_Form ---------------------------------------------------------------

namespace {

// Red bold for the operators and the first row, black for digits, blue
// for Done and Cancel.
enum class Key_Kind { op, digit, finish };

void Paint_Key(QToolButton* button, Key_Kind kind) {
  QPalette palette = button->palette();
  const QColor color = kind == Key_Kind::op ? QColor(Qt::red) : kind == Key_Kind::digit ? QColor(Qt::black)
                                                                                        : QColor(Qt::blue);
  palette.setColor(QPalette::ButtonText, color);
  button->setPalette(palette);
  QFont font = button->font();
  font.setBold(kind != Key_Kind::digit);
  button->setFont(font);
}

// The font's point size times the factor, truncated (at least 1).
void Scale_Font(QWidget* widget, double factor) {
  QFont font = widget->font();
  // Qt reports -1 as the point size of a font set in pixels; 9 then serves as the base.
  const int size = font.pointSize() > 0 ? font.pointSize() : 9;
  // Truncation happens at every call, so repeated scaling adds up from rounded sizes: 9 points at
  // 1.5 become 13, then 19.
  font.setPointSize(std::max(1, static_cast<int>(size * factor)));
  widget->setFont(font);
}

}  // namespace

// All keys and both labels must exist before `Show_Entry` and `Layout`, which use them without a
// null test. The first layout leaves the fonts alone, so the sizes set here are the base that
// later layouts enlarge.
TCalculator_Form::TCalculator_Form(QWidget* parent) : QDialog(parent), FLang(LATIN) {
  setModal(true);
  BtnC = Make_Key("C", 'C');
  BtnBack = Make_Key("<-", 8);
  BtnPercent = Make_Key("%", '%');
  // The sign key sends "_" because "-" is already the minus operator; likewise the key captioned
  // "X" sends "*".
  BtnSign = Make_Key("+/-", '_');
  Btn_7 = Make_Key("7", '7');
  Btn_8 = Make_Key("8", '8');
  Btn_9 = Make_Key("9", '9');
  btnDiv = Make_Key("/", '/');
  Btn_4 = Make_Key("4", '4');
  Btn_5 = Make_Key("5", '5');
  Btn_6 = Make_Key("6", '6');
  btnMult = Make_Key("X", '*');
  Btn_1 = Make_Key("1", '1');
  Btn_2 = Make_Key("2", '2');
  Btn_3 = Make_Key("3", '3');
  btnMinus = Make_Key("-", '-');
  Btn_0 = Make_Key("0", '0');
  BtnPeriod = Make_Key(".", '.');
  BtnEql = Make_Key("=", '=');
  BtnPlus = Make_Key("+", '+');
  BtnDone = Make_Key("&Done", 13);
  BtnCancel = Make_Key("C&ancel", 27);
  for (QToolButton* key : {BtnC, BtnBack, BtnPercent, BtnSign, btnDiv, btnMult, btnMinus, BtnPlus, BtnEql})
    Paint_Key(key, Key_Kind::op);
  for (QToolButton* key : {Btn_0, Btn_1, Btn_2, Btn_3, Btn_4, Btn_5, Btn_6, Btn_7, Btn_8, Btn_9, BtnPeriod})
    Paint_Key(key, Key_Kind::digit);
  for (QToolButton* key : {BtnDone, BtnCancel}) Paint_Key(key, Key_Kind::finish);

  for (QLabel** label : {&LCD, &Operator_lcd}) {
    *label = new QLabel(this);
    (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*label)->setAutoFillBackground(true);
    (*label)->setLayoutDirection(Qt::LeftToRight);
    // The background role shows only because the label fills its own background, which a QLabel
    // does not do by default.
    QPalette palette = (*label)->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    (*label)->setPalette(palette);
  }
  QFont lcd_font = LCD->font();
  // At ratio 1.5 the display grows by 1.2 per layout: 14 points become 16, then 19.
  lcd_font.setPointSize(14);
  lcd_font.setBold(true);
  LCD->setFont(lcd_font);
  setFocusPolicy(Qt::StrongFocus);
  Show_Entry();
  Layout(false);
}

TCalculator_Form::~TCalculator_Form() = default;

QToolButton* TCalculator_Form::Make_Key(const char* caption, char key) {
  auto* button = new QToolButton(this);
  button->setText(caption);
  // The buttons never take the focus, so after a mouse click typed keys still reach the dialog's
  // `keyPressEvent`.
  button->setFocusPolicy(Qt::NoFocus);
  connect(button, &QToolButton::clicked, this, [this, key] { Key_Entry(key); });
  return button;
}

void TCalculator_Form::Key_Entry(char key) {
  // Mouse and keyboard meet here. The labels are refreshed before the dialog closes, and after
  // coGoOn it stays open.
  const Calculator_Entry::T_Outcome outcome = f_entry.Key(key);
  Show_Entry();
  if (outcome == Calculator_Entry::coDone) accept();
  if (outcome == Calculator_Entry::coCancel) reject();
}

void TCalculator_Form::Show_Entry() {
  LCD->setText(QString::fromStdString(f_entry.Display()));
  Operator_lcd->setText(QString::fromStdString(f_entry.Operator_Text()));
}

void TCalculator_Form::keyPressEvent(QKeyEvent* event) {
  char key = 0;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      key = 13;
      break;
    case Qt::Key_Escape:
      key = 27;
      break;
    case Qt::Key_Backspace:
      key = 8;
      break;
    default: {
      const QString text = event->text();
      // Only single ASCII characters are passed on, so the narrowing to char loses nothing. A
      // typed "_" toggles the sign as the button does.
      if (text.size() == 1 && text[0].unicode() < 128) key = static_cast<char>(text[0].unicode());
      break;
    }
  }
  // Keys without a usable character, such as the arrows, go to the base class; an ASCII character
  // unknown to the entry is still consumed.
  if (key == 0) {
    QDialog::keyPressEvent(event);
    return;
  }
  event->accept();
  Key_Entry(key);
}

void TCalculator_Form::SetLanguage(T_Language language) {
  FLang = language;
  if (language == Get_First_Language()) {
    setWindowTitle(QString::fromUtf8("آلة حاسبة"));
    BtnDone->setText(QString::fromUtf8("&تم"));
    BtnCancel->setText(QString::fromUtf8("&خروج"));
  } else {
    setWindowTitle("Calculator");
    BtnDone->setText("&Done");
    BtnCancel->setText("C&ancel");
  }
  Layout();
}

void TCalculator_Form::SetControl(QWidget* control) {
  FControl = control;
  Layout();
}

void TCalculator_Form::SetRatio(double ratio) {
  // An unchanged ratio must not reach `Layout`, which would enlarge the fonts once more although
  // no key moves.
  if (ratio == FRatio) return;
  FRatio = ratio;
  Layout();
}

void TCalculator_Form::Layout(bool scale_fonts) {
  const double R = FRatio;
  // Key sizes are worked out afresh from the ratio and do not build up as the fonts do: at 1.5 a
  // key is 52 by 48 pixels and the display 45 high.
  const int key_width = static_cast<int>(R * 35);
  const int key_height = static_cast<int>(R * 32);
  constexpr int kGap_X = 10;
  constexpr int kGap_Y = 1;
  constexpr int kLeft = 4;
  const int lcd_height = static_cast<int>(R * 30);

  if (scale_fonts) {
    Scale_Font(LCD, R * 4 / 5);
    QFont op_font = Operator_lcd->font();
    // Derived from the display's font just scaled, so that step has to come first: 16 points there
    // give 24 here.
    op_font.setPointSize(std::max(1, static_cast<int>(LCD->font().pointSize() * R)));
    Operator_lcd->setFont(op_font);
  }
  const int op_width = Operator_lcd->font().pointSize() + 5;
  // Right end of the fourth key column, 4 + 4 * 52 + 3 * 10 = 242 at ratio 1.5; the operator and
  // the display share the width up to it.
  const int right_edge = kLeft + 4 * key_width + 3 * kGap_X;
  Operator_lcd->setGeometry(kLeft, kLeft, op_width, lcd_height);
  LCD->setGeometry(kLeft + op_width, kLeft, right_edge - kLeft - op_width, lcd_height);

  QToolButton* const rows[5][4] = {{BtnC, BtnBack, BtnPercent, BtnSign},
                                   {Btn_7, Btn_8, Btn_9, btnDiv},
                                   {Btn_4, Btn_5, Btn_6, btnMult},
                                   {Btn_1, Btn_2, Btn_3, btnMinus},
                                   {Btn_0, BtnPeriod, BtnEql, BtnPlus}};
  int top = kLeft + lcd_height + kGap_Y;
  for (const auto& row : rows) {
    for (int c = 0; c < 4; ++c) {
      row[c]->setGeometry(kLeft + c * (key_width + kGap_X), top, key_width, key_height);
      if (scale_fonts) Scale_Font(row[c], R);
    }
    top += key_height + kGap_Y;
  }
  // Done spans the first two columns and Cancel the last two. Both read the geometry of the bottom
  // row, so they are placed after the loop; the + 1 is there because QRect's right() is the last
  // pixel inside.
  BtnDone->setGeometry(kLeft, top, BtnPeriod->geometry().right() + 1 - kLeft, key_height);
  BtnCancel->setGeometry(BtnEql->x(), top, BtnPlus->geometry().right() + 1 - BtnEql->x(), key_height);
  if (scale_fonts) {
    Scale_Font(BtnDone, R);
    Scale_Font(BtnCancel, R);
  }
  setFixedSize(BtnSign->geometry().right() + 1 + 4, BtnDone->geometry().bottom() + 1 + 1);
  // Comes last, since the placement uses the window's new width and height.
  Position();
}

void TCalculator_Form::Position() {
  // Without a control the window stays where it is.
  if (FControl == nullptr) return;
  const QPoint at = FControl->mapToGlobal(QPoint(0, 0));
  int left = at.x();
  int top = at.y() + FControl->height() + 20;
  const QScreen* screen = FControl->screen() != nullptr ? FControl->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->geometry();
    if (left + width() > area.width()) left = area.width() - width();
    if (top + height() > area.height()) top -= height() + FControl->height();
  }
  move(left, top);
}

T_Logic Show_Calculator_Form(T_Language language, QWidget* control, long double& result) {
  TCalculator_Form form;
  form.SetLanguage(language);
  form.SetControl(control);
  Run_Modal(form);
  // The value passed in is not read, so the calculator opens at "0" whatever the control holds.
  if (form.ok_result() == kLogicTrue) result = form.result_val();
  return form.ok_result();
}

}  // namespace vdo
