// The base edit: inner masked edit, side and user buttons, the mode table,
// the format, the keys, the focus colour and the properties pop-up.
#include "controls/edits/edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QProxyStyle>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "controls/base/popup_menu_view.h"
#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/base/speed_button.h"
#include "controls/base/form_base.h"
#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "controls/paint/screen_metrics.h"
#include "controls/services/key_table.h"
#include "controls/services/process.h"
#include "controls/services/screen.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/dict.h"
#include "modules/popup_menu.h"
#include "session/defaults.h"
#include "session/message_boxes.h"
#include "session/sys_params.h"
#include "session/users.h"

namespace vdo {
namespace {

// Shows "*" for each character of a password, whatever the platform's
// style would show.
class Password_Style : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// One style serves all password edits, since QWidget::setStyle takes no ownership. The application
// object owns it, and the QPointer turns null if it is destroyed, so a later call would build a
// new one.
QStyle* Password_Style_Instance() {
  static QPointer<QStyle> style;
  if (style == nullptr) {
    style = new Password_Style;
    style->setParent(qApp);
  }
  return style;
}

// "9" characters only (and at least one).
bool Is_All_Nines(const std::string& mask) {
  // The empty test is needed because all_of is true for an empty range. "9999" passes, "99/99"
  // does not.
  return !mask.empty() && std::all_of(mask.begin(), mask.end(), [](char c) { return c == '9'; });
}

// CONTROL_IS_PASSWORD is not counted here; callers that want it treated as edited must test for it
// as well, as Apply_Defaults does.
bool Mode_Edited(T_Control_Mode mode) { return mode == CONTROL_IS_EDITED || mode == CONTROL_IS_ALWAYS_EDITED; }

bool Mode_Displayed(T_Control_Mode mode) {
  return mode == CONTROL_IS_DISPLAYED || mode == CONTROL_IS_ALWAYS_DISPLAYED || mode == CONTROL_IS_DISPLAYED_NON_STOP;
}

}  // namespace

T_Color Focus_Color() { return static_cast<T_Color>(Main_Sys_Params().assign_asint("S_FOCUS_COLOR", 0)); }

// ---- O_CustomEDIT ---------------------------------------------------------------

O_CustomEDIT::O_CustomEDIT(O_PreEDIT* owner) : O_CustomMaskEdit(owner), f_owner(owner) {
  setAutoFillBackground(true);
  // The edit's own keys come after the key-down handler of the screen and
  // the masked edit's own handling.
  SetOnKeyDown([this](O_CustomMaskEdit*, int& key, T_Shift_State shift) {
    // The key travels by reference: a handler that sets it to 0 has consumed it, and the edit's
    // own shortcuts are then skipped. A shortcut taken by Edit_Keys is reported to the masked edit
    // in the same way.
    if (f_user_key_down) f_user_key_down(this, key, shift);
    if (key != 0 && Edit_Keys(key, shift)) key = 0;
  });
}



void O_CustomEDIT::SetColor(T_Color color) {
  // kNoColor means "leave the colour alone", so the last real colour stays in f_color and in the
  // palette.
  if (color == kNoColor) return;
  f_color = color;
  QPalette p = palette();
  p.setColor(QPalette::Base, To_QColor(color));
  setPalette(p);
}

// Returns true when the combination is one of the edit's shortcuts, even if its button is absent
// and nothing happens, so the key goes no further. Modifiers are compared exactly: Ctrl+Shift+F5
// matches none of the branches.
bool O_CustomEDIT::Edit_Keys(int key, T_Shift_State shift) {
  O_PreEDIT* owner = f_owner;
  if (key == key::kF5 && shift == kShiftNone) {
    if (owner->Button() != nullptr && owner->Button_Visible()) owner->Button()->Click_Button();
    return true;
  }
  if (key == key::kF8 && shift == kShiftNone) {
    owner->DblClick();
    return true;
  }
  if (key == key::kSpace && shift == kShiftCtrl) {
    owner->Ctrl_Space_Action();
    return true;
  }
  if (key == key::kF5 && shift == kShiftCtrl) {
    if (owner->User_Button() != nullptr && owner->User_Button_Visible()) owner->User_Button()->Click_Button();
    return true;
  }
  if (key == key::kSpace && shift == kShiftShift) {
    owner->Shift_Space_Action();
    return true;
  }
  if (key == key::kF5 && shift == kShiftAlt) {
    if (owner->Button_Visible()) owner->Show_Fire_Tree_Search();
    return true;
  }
  return false;
}

void O_CustomEDIT::keyPressEvent(QKeyEvent* event) {
  const T_Virtual_Key vk = Virtual_Key_Of(*event);
  // A read-only edit leaves the key-down step out; its keys still work.
  if (isReadOnly()) {
    // A local copy, so that the handler can zero it. Accepting the event afterwards keeps Qt from
    // offering the key to the parent widget; a key nobody took goes to the masked edit as the
    // original event.
    int key = vk.key;
    if (f_user_key_down) f_user_key_down(this, key, vk.shift);
    if (key == 0 || Edit_Keys(key, vk.shift)) return event->accept();
    O_CustomMaskEdit::keyPressEvent(event);
    return;
  }
  // Letters typed in the edit's character case.
  const TEditCharCase char_case = f_owner->CharCase();
  const QString typed = event->text();
  if (char_case != ecNormal && typed.size() == 1 && typed.at(0).isLetter()) {
    const QString cased = char_case == ecUpperCase ? typed.toUpper() : typed.toLower();
    if (cased != typed) {
      // The text of a key event cannot be changed in place, so a copy with the cased letter is
      // sent on: with ecUpperCase a typed "a" arrives as "A", under the same key code and
      // modifiers. The copy's accepted state is handed back because Qt looks at the original event
      // to decide on propagation.
      QKeyEvent again(event->type(), event->key(), event->modifiers(), cased, event->isAutoRepeat(),
                      static_cast<ushort>(event->count()));
      O_CustomMaskEdit::keyPressEvent(&again);
      event->setAccepted(again.isAccepted());
      return;
    }
  }
  O_CustomMaskEdit::keyPressEvent(event);
}

void O_CustomEDIT::Refuse_Negative() { Show_Error_No(f_owner->GetLanguage(), kErr_Negative_Value); }

void O_CustomEDIT::Paint_Focus_Color() {
  // A forced colour comes before both the shown-only colour and the focus colour, whatever the
  // mode.
  const T_Color forced = f_owner->f_edit_color_forced;
  if (forced != kNoColor) return SetColor(forced);
  // A shown-only edit keeps the shown colour: in the focus colour it would
  // look open to typing once Tab had passed through it.
  if (isReadOnly() && f_owner->UseDefaults() && Mode_Displayed(f_owner->GetCtrl_Mode()))
    return SetColor(Get_Global_Defaults().Disable_Edit_Color());
  SetColor(Focus_Color());
}

void O_CustomEDIT::focusInEvent(QFocusEvent* event) {
  O_CustomMaskEdit::focusInEvent(event);
  Paint_Focus_Color();
}

void O_CustomEDIT::focusOutEvent(QFocusEvent* event) {
  O_CustomMaskEdit::focusOutEvent(event);
  Paint_Focus_Color();
}

// Goes to the owner, as F8 does, in place of QLineEdit's own word selection.
void O_CustomEDIT::mouseDoubleClickEvent(QMouseEvent* event) {
  f_owner->DblClick();
  event->accept();
}

// Replaces the standard cut, copy and paste menu of QLineEdit with the owner's pop-up.
void O_CustomEDIT::contextMenuEvent(QContextMenuEvent* event) {
  f_owner->Show_Popup();
  event->accept();
}

// ---- O_PreEDIT: creation ---------------------------------------------------------

O_PreEDIT::O_PreEDIT(QWidget* parent)
    : O_Basic_caption_Control(parent), f_edit(new O_CustomEDIT(this)), FPopupMenu(std::make_unique<O_PopupMenu>()) {
  Init_Ctrl_Type();
  F_Single_Value = kLogicTrue;
  SetData_Type(IS_TEXT);
  Set_Name_Width(0);
  resize(180, 20);
  SetEdit_Width(120);
  f_edit->SetLanguage(GetLanguage());
  SetEdit_Ctrl(f_edit);
  // Focus given to the control lands in the inner edit, where the typing happens.
  setFocusProxy(f_edit);
  t_font font = Font();
  font.setBold(true);
  font.Setcolor(8388608);
  SetFont(font);
  QFont inner = f_edit->font();
  inner.setBold(true);
  f_edit->setFont(inner);
  f_edit->SetOnChange([this](O_CustomMaskEdit*) {
    // Show_Text raises f_showing while it fills the edit. Without this test, text coming from the
    // buffer would be written straight back to it and reported as a change by the user.
    if (f_showing) return;
    DoScreen2Buffer();
    Do_Change();
  });
  f_edit->installEventFilter(this);
  const T_Normal_Event open_properties = [this](void*) { Process_Services().Show_Ctrl_Prop_Form(this); };
  FPopupMenu->Add_Menu("E_PROP", Utf8_To_Cp1256("مواصفات "), "Properties", open_properties);
}

O_PreEDIT::~O_PreEDIT() {
  // The buttons are children of this widget; deleting them here also takes them off Qt's child
  // list, so they are not deleted a second time.
  delete F_Button;
  delete F_User_Button;
  F_Button = nullptr;
  F_User_Button = nullptr;
}

const O_Published& O_PreEDIT::Class_Published() {
  // Built once, on the first call, and linked to the base class's table, so only the properties
  // added at this level are listed.
  static const O_Published table = [] {
    using C = O_PreEDIT;
    O_Published t(&O_Basic_caption_Control::Class_Published());
    t.Boolean("Button_Visible", &C::SetButton_Visible);
    t.Boolean("User_Button_Visible", &C::SetUser_Button_Visible);
    t.Event("User_Button_Click", &C::SetUser_Button_Click);
    return t;
  }();
  return table;
}

// ---- Buttons -----------------------------------------------------------------------

O_CustomSpeedBtn* O_PreEDIT::Make_Button(bool user) {
  auto* button = new O_CustomSpeedBtn(this);
  // A click on a button must not pull the focus out of the edit; Button_Mouse_Down gives the edit
  // the focus where that is wanted.
  button->setFocusPolicy(Qt::NoFocus);
  // Lets eventFilter see mouse presses before the button does.
  button->installEventFilter(this);
  if (user)
    button->SetOnClick([this](void*) { User_Button_Clicked(); });
  else
    button->SetOnClick([this](void*) { Button_Click(); });
  // Qt keeps a child hidden when it is added to a parent already on screen, so it has to be shown
  // explicitly.
  button->setVisible(true);
  return button;
}

// The button exists only while it is visible. Arrange must follow the change, because the edit
// gives up or regains the button's width, and Apply_Mode then sets the enabled state of a newly
// made button.
void O_PreEDIT::SetButton_Visible(bool visible) {
  if (visible == F_Button_Visible) return;
  F_Button_Visible = visible;
  if (visible) {
    if (F_Button == nullptr) F_Button = Make_Button(false);
  } else {
    delete F_Button;
    F_Button = nullptr;
  }
  Arrange();
  Apply_Mode();
}

void O_PreEDIT::SetUser_Button_Visible(bool visible) {
  if (visible == F_User_Button_Visible) return;
  F_User_Button_Visible = visible;
  if (visible) {
    if (F_User_Button == nullptr) {
      F_User_Button = Make_Button(true);
      const QPixmap glyph(":/bitmaps/USER_BTN.png");
      // If the picture cannot be loaded, the button stays without an icon.
      if (!glyph.isNull()) F_User_Button->setIcon(QIcon(glyph));
    }
  } else {
    delete F_User_Button;
    F_User_Button = nullptr;
  }
  Arrange();
  Apply_Mode();
}

void O_PreEDIT::Button_Click() {
  if (F_Button != nullptr) Fire_Click_Button();
}

void O_PreEDIT::Fire_Click_Button() {
  if (F_Button == nullptr || !F_Button_Visible) return;
  // A segmented format may open its search even when the field is only displayed, which matches
  // Apply_Mode leaving the button enabled in that case. A password field without such a format
  // stops here.
  if (!Mode_Edited(GetCtrl_Mode()) && Format_Type() != ftSegmented) return;
  if (DoPreValidate() == kLogicFalse) return;
  Start_Trace_Lines("start search proc=Fire_Click_Button in o_predit");
  Fire_Search_Form(spControl);
}

void O_PreEDIT::User_Button_Clicked() {
  if (F_User_Button == nullptr || !F_User_Button_Visible || !Mode_Edited(GetCtrl_Mode())) return;
  // The pre-validation runs even when no click handler is set, since it is tested first.
  if (DoPreValidate() == kLogicFalse || !F_User_Button_Click) return;
  F_User_Button_Click(this);
}

// A right press opens the pop-up in whatever mode the control is. With test_mode on, a left press
// moves the focus only if the mode is edited; eventFilter turns it on for the side button and off
// for the user button.
void O_PreEDIT::Button_Mouse_Down(Qt::MouseButton button, bool test_mode) {
  if (button == Qt::RightButton) {
    Show_Popup();
    return;
  }
  if (button != Qt::LeftButton) return;
  if (test_mode && Is_Ctrl_Mode_Edited(GetCtrl_Mode()) != kLogicTrue) return;
  if (f_edit->focusPolicy() != Qt::NoFocus && f_edit->isEnabled() && !Focused()) SetFocus();
}

bool O_PreEDIT::eventFilter(QObject* watched, QEvent* event) {
  // The inner edit is also watched, but its presses are left alone so that it can place its
  // cursor.
  if (event->type() == QEvent::MouseButtonPress && watched != f_edit) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    Button_Mouse_Down(mouse->button(), watched == F_Button);
    // A right press is swallowed once the pop-up has been shown; a left press continues, so the
    // button still gets its click.
    if (mouse->button() == Qt::RightButton) return true;
  }
  return O_Basic_caption_Control::eventFilter(watched, event);
}

// ---- Character case --------------------------------------------------------------

void O_PreEDIT::SetCharCase(TEditCharCase char_case) {
  // Later typing is cased in O_CustomEDIT::keyPressEvent; this call handles the text already
  // there. Going back to ecNormal cannot restore the letters as they were first typed, so that
  // text stays.
  f_char_case = char_case;
  if (char_case == ecNormal) return;
  // Letters already shown follow the case.
  const QString shown = f_edit->QLineEdit::text();
  const QString cased = char_case == ecUpperCase ? shown.toUpper() : shown.toLower();
  if (cased != shown) f_edit->SetText(From_QString(cased));
}

// ---- The control chain --------------------------------------------------------------

void O_PreEDIT::SetLanguage(T_Language language) {
  const T_Language before = GetLanguage();
  O_Basic_caption_Control::SetLanguage(language);
  // The comparison uses the language the base class actually ended up with, not the argument. If
  // it did not change, the edit, the menu and the shown text are left alone.
  if (before == GetLanguage()) return;
  f_edit->SetLanguage(GetLanguage());
  FPopupMenu->SetLanguage(GetLanguage());
  DoBuffer2Screen(GetLanguage());
}

void O_PreEDIT::Refresh_Hint() {
  O_Basic_caption_Control::Refresh_Hint();
  f_edit->setToolTip(To_QString(Hint().Get(GetLanguage())));
}

// Each visible button is a square as high as the edit and is taken out of Edit_Width: with a width
// of 120 and a height of 20, one button leaves 100 and both leave 80.
int O_PreEDIT::Edit_Ctrl_Width() {
  const int side = F_Button != nullptr && F_Button_Visible ? f_edit->height() : 0;
  const int user = F_User_Button != nullptr && F_User_Button_Visible ? f_edit->height() : 0;
  return GetEdit_Width() - side - user;
}

void O_PreEDIT::Arrange() {
  // Arranging needs a parent, a placed edit and a caption label; until all three exist nothing is
  // moved.
  if (parentWidget() == nullptr || f_edit->parentWidget() == nullptr || Label() == nullptr) return;
  O_Basic_caption_Control::Arrange();
  const int side = F_Button != nullptr && F_Button_Visible ? f_edit->height() : 0;
  const int user = F_User_Button != nullptr && F_User_Button_Visible ? f_edit->height() : 0;
  const int width = Edit_Ctrl_Width();
  const QRect client = contentsRect();
  int left = f_edit->x();
  // Left to right the order is caption, edit, side button, user button. With a caption of 60, an
  // Edit_Width of 120, a height of 20 and both buttons, the edit starts at 60 and is 80 wide, the
  // side button stands at 140 and the user button at 160.
  if (Direction() != 0) {
    if (caption_align() == caside) left = Caption_Width();
    f_edit->setGeometry(left, f_edit->y(), width, f_edit->height());
    if (F_Button != nullptr) F_Button->setGeometry(left + width, f_edit->y(), side, f_edit->height());
    if (F_User_Button != nullptr) F_User_Button->setGeometry(left + width + side, f_edit->y(), user, f_edit->height());
  } else {
    // Right to left the order is mirrored, with the caption last. With Name_Width 0, both buttons
    // 20 wide and Edit_Width 120, the user button stands at 0, the side button at 20, the edit at
    // 40 and the caption from 120 to the client's right edge.
    if (caption_align() == caside) {
      left = side + Name_Width() + user;
      Label()->setGeometry(left + width, 0, std::max(0, client.width() - left - width), client.height());
    } else {
      // With the caption elsewhere, the edit's right edge stays in place and the buttons take
      // their room on its left; the position is held at 0 or above.
      left = std::max(0, f_edit->x() + f_edit->width() - width);
    }
    f_edit->setGeometry(left, f_edit->y(), width, f_edit->height());
    if (F_Button != nullptr) F_Button->setGeometry(left - side, f_edit->y(), side, f_edit->height());
    if (F_User_Button != nullptr) F_User_Button->setGeometry(left - side - user, f_edit->y(), user, f_edit->height());
  }
  Apply_Defaults();
}

void O_PreEDIT::resizeEvent(QResizeEvent* event) {
  O_Basic_caption_Control::resizeEvent(event);
  Arrange();
}

void O_PreEDIT::Show_Echo() {
  if (GetCtrl_Mode() == CONTROL_IS_PASSWORD) {
    // The style is set only when it differs, as setting a style makes Qt polish the widget again.
    // It stays installed after the mode changes, since normal echo draws no password characters.
    if (f_edit->style() != Password_Style_Instance()) f_edit->setStyle(Password_Style_Instance());
    f_edit->setEchoMode(QLineEdit::Password);
  } else {
    f_edit->setEchoMode(QLineEdit::Normal);
  }
}

void O_PreEDIT::Apply_Defaults() {
  O_Basic_caption_Control::Apply_Defaults();
  // A password field read from a screen's definition is masked from the
  // start, before any change of its mode.
  Show_Echo();
  const O_Defaults& defaults = Get_Global_Defaults();
  // Starts from the control's own font at each call, never from the edit's already scaled one, so
  // repeated calls do not enlarge the text further. At a ratio of 1.25, 10 points give 12.5,
  // rounded to 13.
  t_font font = Font();
  if (UseDefaults()) Text_To_Font(font, defaults.Edit_Font_astext());
  const double ratio = Screen_Scale_Ratio();
  if (ratio != 1.0 && font.pointSize() > 0) font.setPointSize(static_cast<int>(std::lround(font.pointSize() * ratio)));
  f_edit->setFont(font);
  // Inside a grid the edit is flat; elsewhere it keeps its frame (Qt has
  // no single-line border between flat and sunken).
  f_edit->setFrame(!In_Grid());
  // Without UseDefaults the edit's colour is left as set; the echo, font and frame above apply
  // either way.
  if (!UseDefaults()) return;
  const T_Control_Mode mode = GetCtrl_Mode();
  if (Mode_Edited(mode) || mode == CONTROL_IS_PASSWORD)
    f_edit->SetColor(defaults.Edit_Color());
  else if (Mode_Displayed(mode))
    f_edit->SetColor(defaults.Disable_Edit_Color());
}

void O_PreEDIT::Apply_Mode() {
  const T_Control_Mode mode = GetCtrl_Mode();
  if (mode != CONTROL_IS_HIDDEN && f_edit->isHidden()) f_edit->setVisible(true);
  // Both buttons are enabled first and the branches below only disable, so nothing is left over
  // from the previous mode.
  if (F_Button != nullptr) F_Button->setEnabled(true);
  if (F_User_Button != nullptr) F_User_Button->setEnabled(true);
  const O_Defaults& defaults = Get_Global_Defaults();
  switch (mode) {
    case CONTROL_IS_EDITED:
    case CONTROL_IS_ALWAYS_EDITED:
    case CONTROL_IS_PASSWORD:
      f_edit->setReadOnly(false);
      Show_Echo();
      if (UseDefaults()) f_edit->SetColor(defaults.Edit_Color());
      break;
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_ALWAYS_DISPLAYED:
      f_edit->setReadOnly(true);
      // The side button of a segmented format stays usable while the field is displayed, because
      // Fire_Click_Button accepts it there.
      if (F_Button != nullptr && Format_Type() != ftSegmented) F_Button->setEnabled(false);
      if (F_User_Button != nullptr) F_User_Button->setEnabled(false);
      if (UseDefaults()) f_edit->SetColor(defaults.Disable_Edit_Color());
      break;
    case CONTROL_IS_DISPLAYED_NON_STOP:
      f_edit->setReadOnly(true);
      // Disables the whole control, inner edit included, so it can take neither focus nor keys;
      // the read-only display modes above still can.
      setEnabled(false);
      if (F_Button != nullptr) F_Button->setEnabled(false);
      if (F_User_Button != nullptr) F_User_Button->setEnabled(false);
      if (UseDefaults()) f_edit->SetColor(defaults.Disable_Edit_Color());
      break;
    case CONTROL_IS_HIDDEN:
      f_edit->setVisible(false);
      break;
    default:
      break;
  }
}

void O_PreEDIT::Loaded() {
  O_Basic_caption_Control::Loaded();
  // Repeats the mode's effects once loading is finished, when the format, the buttons and
  // UseDefaults have their loaded values.
  Apply_Mode();
}

void O_PreEDIT::SetCtrl_Mode(T_Control_Mode mode) {
  // With a dictionary attached, even an unchanged mode goes through the base class again; without
  // one it would be wasted work.
  if (mode == GetCtrl_Mode() && GetDictionary() == nullptr) return;
  O_Basic_caption_Control::SetCtrl_Mode(mode);
  Apply_Mode();
}

void O_PreEDIT::Force_Mode(T_Control_Mode mode) {
  O_Basic_caption_Control::Force_Mode(mode);
  Apply_Mode();
}

void O_PreEDIT::SetDecimals(int decimals) {
  O_Basic_caption_Control::SetDecimals(decimals);
  // Passes on the value the base class kept, which need not be the argument, so the edit and the
  // format agree.
  f_edit->SetDecimals(GetDecimals());
}

void O_PreEDIT::SetSizeInChar(int size) {
  O_Basic_caption_Control::SetSizeInChar(size);
  f_edit->SetDigitWidth(size);
}

void O_PreEDIT::Init_Data() {
  O_Basic_caption_Control::Init_Data();
  f_edit->ResetPos();
  f_edit->SetColor(f_edit_color_forced != kNoColor ? f_edit_color_forced : Focus_Color());
}

void O_PreEDIT::Set_User_Attributes(const O_Flds& flds) {
  O_Basic_caption_Control::Set_User_Attributes(flds);
  const std::string status = Trim_Text(flds.get_text_param("S_PARAM", "SEARCH_STATUS"));
  // An empty status leaves the search type and the button as they are; any other text decides
  // both.
  if (status.empty()) return;
  f_search_type = Text2Ctrl_Search_Type(status);
  SetButton_Visible(f_search_type != cstNone);
}

void O_PreEDIT::Set_Format() {
  O_Format& format = GetFormat();
  f_edit->SetDigitWidth(format.Net_Length());
  if (GetCtrl_Mode() == CONTROL_IS_PASSWORD) {
    // A password takes any characters, so the mask, the entry type and the digits-only rule of an
    // earlier format are all cleared.
    f_edit->SetEditMask("");
    f_edit->SetEntryRequired(tNormal);
    f_edit->SetOnlyDigits(false);
  } else {
    const std::string mask = format.Get_Edit_Format();
    f_edit->SetEditMask(mask);
    const bool pad = format.Pad_Zero() == kLogicTrue;
    // Either a mask the edit kept or zero padding calls for mask entry, but a number overrides
    // both with numeric entry.
    T_Type type = !f_edit->EditMask().empty() || pad ? tMask : tNormal;
    if (Data_Type() == IS_NUMBER) type = tNumeric;
    f_edit->SetEntryRequired(type);
    // Digits alone are accepted only for a padded code made purely of digits: a padded "9999" with
    // no prefix or postfix qualifies, while "99/99" does not, as its separator is part of the
    // text.
    f_edit->SetOnlyDigits(pad && format.Prefix().empty() && format.Postfix().empty() && Is_All_Nines(mask));
  }
  Clear_Data();
}

T_Logic O_PreEDIT::DoPreValidate() {
  const T_Logic result = O_Basic_caption_Control::DoPreValidate();
  // The cursor goes back to its starting position only after a successful check; after a refusal
  // it stays where the user left it.
  if (result == kLogicTrue) f_edit->ResetPos();
  return result;
}

void O_PreEDIT::SetEdit_Color(T_Color color) {
  f_edit->SetColor(color);
  update();
}

T_Color O_PreEDIT::GetEdit_Color() { return f_edit->Color(); }

void O_PreEDIT::Show_Text(const std::string& text) {
  // The former flag is put back rather than cleared, so a nested call does not end the outer one's
  // suppression early.
  const bool was = f_showing;
  f_showing = true;
  f_edit->SetText(text);
  f_showing = was;
}

void O_PreEDIT::Buffer2Screen(T_Language L) {
  // A single value is shown whatever language is asked for. With one value per language, only the
  // one in the control's language is on screen, so a change to the other leaves the edit
  // untouched.
  if (Single())
    Show_Text(GetLValue()->AsText());
  else if (L == GetLanguage())
    Show_Text(Get_Buffer(L)->AsText());
}

void O_PreEDIT::Screen2Buffer() {
  // A named object, so that it lasts until the end of the method and covers the write below; a
  // temporary would be gone before it.
  Events_Detached detached(*this);
  // Picks the same buffer Buffer2Screen shows, so typed text returns to the value it came from.
  O_Value* buffer = Single() ? GetLValue() : Get_Buffer(GetLanguage());
  buffer->SetAsText(f_edit->Text());
}

void O_PreEDIT::Drag_Begin(Qt::MouseButton button, T_Shift_State shift, int x, int y) {
  Button_Mouse_Down(button, true);
  if (button == Qt::LeftButton) O_Basic_caption_Control::Drag_Begin(button, shift, x, y);
}

void O_PreEDIT::ChangeScale(int m, int d) {
  if (m == d) return;
  QFont font = f_edit->font();
  // Rounded to whole points: 10 points scaled by 5/4 give 12.5 and become 13. A font sized in
  // pixels reports -1 and is left alone.
  if (font.pointSize() > 0) font.setPointSize(static_cast<int>(std::lround(font.pointSize() * m / static_cast<double>(d))));
  f_edit->setFont(font);
  const int width_before = width();
  O_Basic_caption_Control::ChangeScale(m, d);
  // An unchanged width is taken to mean that the base class did not scale the geometry, so it is
  // done here; testing this avoids scaling it twice.
  if (width() == width_before) {
    auto scaled = [m, d](int v) { return static_cast<int>(std::lround(v * m / static_cast<double>(d))); };
    setGeometry(scaled(x()), scaled(y()), scaled(width()), scaled(height()));
  }
}

void O_PreEDIT::SetTransparent(bool value) {
  // Over a form with a background picture the control is transparent even when false is asked for,
  // so that the picture shows through.
  if (Get_Form_Background_Bitmap(this) != nullptr) value = true;
  O_Basic_caption_Control::SetTransparent(value);
}

bool O_PreEDIT::Focused() const { return hasFocus() || f_edit->hasFocus(); }

void O_PreEDIT::SetFocus() {
  if (!isEnabled() || !isVisible()) return;
  // An edit that already has the focus is left alone, which keeps the cursor where the user put
  // it; otherwise the position is reset after the focus arrives.
  if (f_edit->isEnabled() && f_edit->isVisible() && !f_edit->hasFocus()) {
    f_edit->setFocus(Qt::OtherFocusReason);
    f_edit->ResetPos();
  }
}

// ---- Properties pop-up -----------------------------------------------------------------

void O_PreEDIT::Rebuild_Popup() {
  // Emptied before the tests, so a form that forbids pop-ups or a user who is not an administrator
  // leaves the menu with no entries, and Show_Popup then shows nothing. Rebuilding at each showing
  // follows a change of user.
  FPopupMenu->Clear_Menus();
  auto* form = Get_Owner_Abs_Form(this);
  if (form != nullptr && form->F_no_popup_menu) return;
  if (Current_User().Is_Admin() != kLogicTrue) return;
  const T_Normal_Event open_properties = [this](void*) { Process_Services().Show_Ctrl_Prop_Form(this); };
  FPopupMenu->Add_Menu("S_EDIT_PROP", Utf8_To_Cp1256("مواصفات "), "Properties", open_properties);
}

void O_PreEDIT::Show_Popup() {
  Rebuild_Popup();
  FPopupMenu->SetLanguage(GetLanguage());
  if (FPopupMenu->Count() == 0) return;
  // The view is made on the first showing and reused. As the entries were rebuilt just above, Sync
  // has to run before each pop-up.
  if (f_popup_view == nullptr) f_popup_view = new O_Popup_Menu_View(FPopupMenu.get(), this);
  f_popup_view->Sync();
  // Opens at the middle of the control's bottom edge: for a size of 180 by 20, at the point 90, 20
  // within the control.
  f_popup_view->popup(mapToGlobal(QPoint(width() / 2, height())));
}

}  // namespace vdo
