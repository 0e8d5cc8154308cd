// The code edit, the ID edit with its name box, and the bilingual text edit.
#include "controls/edits/code_edit.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/base/speed_button.h"
#include "core/text.h"
#include "data/dict.h"
#include "session/scramble.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Code and text edits that pass a value between the control's buffer and the typed text. On the
// code edit, `Screen2Buffer` puts the entry into the code format and `Buffer2Screen` shows it
// again, with coding and decoding in between in coded password mode; `DoValidate` upper-cases the
// buffer before the base checks it. The ID edit adds a label that shows one of two cached names,
// refilled by `Load_Names` when a record is read and emptied by `Clear_Names`. The level dialog
// below is one function object shared by the code edits, empty until `Register_Level_Dialog` sets
// it.
T_Level_Dialog& Level_Dialog() {
  static T_Level_Dialog dialog;
  return dialog;
}

// The side button's glyph: the program's "SEARCH" bitmap, else three dots.
void Search_Glyph(O_CustomSpeedBtn* button) {
  if (button == nullptr) return;
  // A resource that can't be loaded gives a null pixmap, not an error, so the null test picks the
  // text instead.
  const QPixmap glyph(":/bitmaps/SEARCH.png");
  if (!glyph.isNull())
    button->setIcon(QIcon(glyph));
  else
    button->setText("...");
}

}  // namespace

// The old handler is moved out before the new one is stored, so a caller can keep the result and
// register it again to restore the earlier state.
T_Level_Dialog Register_Level_Dialog(T_Level_Dialog dialog) {
  T_Level_Dialog before = std::move(Level_Dialog());
  Level_Dialog() = std::move(dialog);
  return before;
}

// ---- O_EDIT ---------------------------------------------------------------------------

O_EDIT::O_EDIT(QWidget* parent) : O_PreEDIT(parent) {
  SetData_Type(IS_TEXT);
  SetDecimals(0);
  SetSizeInChar(100);
}

// Built once, on the first call, and linked to the base's table by pointer; both are function
// statics, so that pointer stays valid.
const O_Published& O_EDIT::Class_Published() {
  static const O_Published table = [] {
    using C = O_EDIT;
    O_Published t(&O_PreEDIT::Class_Published());
    t.Logic("Case_Sensitive", &C::SetCase_Sensitive);
    t.Text("Edit_Format", &C::SetEdit_Format);
    t.Event("Search_Filter_Event", &C::SetSearch_Filter_Event);
    t.Event("Search_Query_Filter_Event", &C::SetSearch_Query_Filter_Event);
    t.Event("Search_Logic_Event", &C::SetSearch_Logic_Event);
    t.Event("Search_SQL_Event", &C::SetSearch_SQL_Event);
    return t;
  }();
  return table;
}

void O_EDIT::SetButton_Visible(bool visible) {
  O_PreEDIT::SetButton_Visible(visible);
  if (visible) Search_Glyph(Button());
  update();
}

void O_EDIT::SetCtrl_Mode(T_Control_Mode mode) {
  // Returns before the base call, so the mode of this edit itself is not set here.
  if (O_CustomControl* client = Client_Control()) {
    client->SetCtrl_Mode(mode);
    return;
  }
  O_PreEDIT::SetCtrl_Mode(mode);
}

void O_EDIT::Load_From_Dict() {
  O_PreEDIT::Load_From_Dict();
  // Runs after the base has bound the dictionary. Without a dictionary or its table the case goes
  // back to `ecNormal`, which overwrites a letter case set earlier by other code.
  const TEditCharCase wanted =
      GetDictionary() != nullptr && GetDictionary()->Table_Info() != nullptr ? ecUpperCase : ecNormal;
  if (wanted != CharCase()) SetCharCase(wanted);
}

void O_EDIT::Buffer2Screen(T_Language L) {
  (void)L;
  // One value serves both languages, so the language argument plays no part.
  const std::string text = GetLValue()->AsText();
  if (Coded_Password())
    Show_Text(Upper_Text(Trim_Right(Decode_Text(text))));
  else if (GetFormat().Max_levels() < 2)
    Show_Text(text);
  else
    Show_Text(GetFormat().Adjust_Format_Text(text));
}

void O_EDIT::Screen2Buffer() {
  Events_Detached detached(*this);
  // The format is applied here for one-level codes too, while `Buffer2Screen` applies it from two
  // levels up. It comes before the coding, so the coded text itself is not reformatted.
  const std::string text = GetFormat().Adjust_Format_Text(EDIT()->Text());
  GetLValue()->SetAsText(Coded_Password() ? Code_Text(Upper_Text(Trim_Right(text))) : text);
}

void O_EDIT::Shift_Space_Action() {
  if (GetFormat().Max_levels() <= 1 || F_Key_Order <= 0) return;
  // Calling an empty `std::function` throws, hence the test before the call.
  if (Level_Dialog()) Level_Dialog()(*this);
}

T_Logic O_EDIT::DoValidate() {
  // The upper-casing is done on the buffer before the base validates, so the base checks the form
  // that will be stored: "ab1" is checked as "AB1".
  if (F_Case_Sensitive == kLogicFalse && GetDictionary() != nullptr) {
    Events_Detached detached(*this);
    const std::string text = GetLValue()->AsText();
    const std::string upper = Upper_Text(text);
    if (upper != text) {
      GetLValue()->SetAsText(upper);
      DoBuffer2Screen(GetLanguage());
    }
  }
  const T_Logic result = O_PreEDIT::DoValidate();
  // The edit shows the stored form of what was typed.
  if (result == kLogicTrue) DoBuffer2Screen(GetLanguage());
  return result;
}

// ---- o_id_edit ---------------------------------------------------------------------------

o_id_edit::o_id_edit(QWidget* parent) : O_EDIT(parent), f_name_label(new QLabel(this)) {
  // Sets the width directly; `Setname_width` would also run `Arrange` before the label is set up.
  Set_Name_Width(100);
  f_name_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  f_name_label->setAutoFillBackground(false);
  resize(250, height());
}

// The label is a child of this widget, so Qt deletes it together with the edit.
o_id_edit::~o_id_edit() = default;

const O_Published& o_id_edit::Class_Published() {
  static const O_Published table = [] {
    using C = o_id_edit;
    O_Published t(&O_EDIT::Class_Published());
    t.Text("name_afld_name", &C::Setname_afld_name);
    t.Text("name_lfld_name", &C::Setname_lfld_name);
    t.Integer("name_width", &C::Setname_width);
    return t;
  }();
  return table;
}

void o_id_edit::Setname_afld_name(const std::string& name) { f_name_afld_name = Upper_Text(name); }
void o_id_edit::Setname_lfld_name(const std::string& name) { f_name_lfld_name = Upper_Text(name); }

void o_id_edit::Setname_width(int width) {
  if (width == Name_Width()) return;
  Set_Name_Width(width);
  Arrange();
}

void o_id_edit::Setname_atext(const std::string& text) {
  // Slot 0 holds the first language's name, slot 1 the second's; `name_astext` and `Load_Names`
  // count on this order.
  f_name_values[0] = text;
  Refresh_Name();
}

void o_id_edit::Setname_ltext(const std::string& text) {
  f_name_values[1] = text;
  Refresh_Name();
}

std::string o_id_edit::name_astext() const {
  return GetLanguage() == Get_First_Language() ? f_name_values[0] : f_name_values[1];
}

void o_id_edit::Refresh_Name() {
  if (f_name_label->parentWidget() == nullptr) return;
  f_name_label->setText(To_QString(name_astext()));
  f_name_label->update();
}

void o_id_edit::Load_Names(const O_Flds* flds) {
  if (flds == nullptr) flds = &f_ctrl_flds;
  std::string a = f_name_afld_name;
  std::string l = f_name_lfld_name;
  O_Dict* dict = GetDictionary();
  // Two settings act together: `F_name_External_Ctrl_Type` can only switch this step off, while
  // `F_External_Ctrl_Type` picks the column. A column picked here replaces the field names given
  // by the caller.
  if (F_name_External_Ctrl_Type != ectFld && dict != nullptr) {
    switch (F_External_Ctrl_Type) {
      case ectName:
        a = dict->Name_AFld_Name;
        l = dict->Name_LFld_Name;
        break;
      case ectLevel:
        a = l = dict->Level_Fld_name;
        break;
      case ectDate:
        a = l = dict->Date_Fld_Name;
        break;
      case ectDetailed:
        a = l = dict->Detailed_Fld_Name;
        break;
      default:
        break;
    }
  }
  if (dict != nullptr) {
    // Also catches a column that came out empty in the switch above.
    if (a.empty()) a = dict->Name_AFld_Name;
    if (l.empty()) l = dict->Name_LFld_Name;
  }
  // A name whose field is still unknown keeps its former text.
  if (!a.empty()) f_name_values[0] = flds->AsText(a);
  if (!l.empty()) f_name_values[1] = flds->AsText(l);
  Refresh_Name();
}

void o_id_edit::Assign_Edit_Width(int width) {
  // The name box gets what the caption and the edit leave: 250 wide with a caption of 80 and an
  // edit of 70 leaves 100. At zero or less `Arrange` hides the box.
  SetEdit_Width(width);
  Set_Name_Width(this->width() - Caption_Width() - width);
}

void o_id_edit::SetLanguage(T_Language language) {
  O_EDIT::SetLanguage(language);
  Refresh_Name();
}

void o_id_edit::Arrange() {
  O_EDIT::Arrange();
  if (f_name_label == nullptr || parentWidget() == nullptr) return;
  int left = 0;
  // Right to left the box starts at 0. Left to right it follows the edit, and a caption at the
  // side pushes it further: edit 100 and caption 50 give 150.
  if (Direction() != 0) left = caption_align() == caside ? GetEdit_Width() + Caption_Width() : GetEdit_Width();
  f_name_label->setGeometry(left, EDIT()->y(), Name_Width(), EDIT()->height());
  f_name_label->setVisible(Name_Width() > 0);
  Refresh_Name();
}

void o_id_edit::Init_Data() {
  Clear_Names();
  O_EDIT::Init_Data();
}

int o_id_edit::Fill_From_Flds(const O_Flds* flds, int which) {
  const int result = O_EDIT::Fill_From_Flds(flds, which);
  if (result == 0 && flds != nullptr) {
    // Asked after the base has filled the code, so it tells of the new value, not the former one.
    if (Empty_Data() == kLogicTrue) Clear_Names();
    else Load_Names(flds);
  }
  return result;
}

void o_id_edit::Assign_Hint_from_Flds(const O_Flds* flds) {
  O_EDIT::Assign_Hint_from_Flds(flds);
  if (flds == nullptr || flds->count() == 0) Clear_Names();
  else Load_Names(flds);
}

void o_id_edit::Clear_Names() {
  f_name_values[0].clear();
  f_name_values[1].clear();
  Refresh_Name();
}

int o_id_edit::get_ctrl_flds(O_Flds& flds) {
  const int result = O_EDIT::get_ctrl_flds(flds);
  if (result == 0) {
    // The record is kept for later calls of `Load_Names`, such as the one in `DoValidate`. A
    // caller may pass `f_ctrl_flds` itself, and then there is nothing to copy.
    if (&flds != &f_ctrl_flds) f_ctrl_flds.Assign(flds);
    Load_Names(&f_ctrl_flds);
  }
  return result;
}

T_Logic o_id_edit::DoValidate() {
  const T_Logic result = O_EDIT::DoValidate();
  if (result != kLogicFalse && F_Validate_Foreign == kLogicTrue) Load_Names(&f_ctrl_flds);
  return result;
}

void o_id_edit::paintEvent(QPaintEvent* event) {
  O_EDIT::paintEvent(event);
  if (f_name_label->parentWidget() == nullptr || Name_Width() <= 0) return;
  QPainter painter(this);
  painter.setPen(Qt::black);
  // Drawn on the edit, beneath the label, and visible because the label doesn't fill its
  // background. Qt's one-pixel outline reaches one pixel beyond the rectangle's width and height,
  // so both are cut by one.
  painter.drawRect(f_name_label->geometry().adjusted(0, 0, -1, -1));
}

// ---- O_Text_EDIT ---------------------------------------------------------------------------

O_Text_EDIT::O_Text_EDIT(QWidget* parent) : O_PreEDIT(parent) {
  Init_Ctrl_Type();
  F_Single_Value = kLogicFalse;
  SetData_Type(IS_TEXT);
  SetSizeInChar(100);
}

void O_Text_EDIT::SetButton_Visible(bool visible) {
  O_PreEDIT::SetButton_Visible(visible);
  if (visible) Search_Glyph(Button());
  update();
}

void O_Text_EDIT::SetCharCase(TEditCharCase char_case) {
  // The wanted case is stored even while it can't apply, so `SetLanguage` can bring it back: upper
  // case set in Arabic takes effect on the switch to Latin.
  F_CharCase = char_case;
  O_PreEDIT::SetCharCase(Direction() == 0 ? ecNormal : char_case);
}

void O_Text_EDIT::SetLanguage(T_Language language) {
  // The base takes the new language first, because `Direction()` is read right after it.
  O_PreEDIT::SetLanguage(language);
  O_PreEDIT::SetCharCase(Direction() == 0 ? ecNormal : F_CharCase);
}

}  // namespace vdo
