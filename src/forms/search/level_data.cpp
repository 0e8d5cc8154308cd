// The level dialog; see level_data.h.
#include "forms/search/level_data.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "controls/edits/code_edit.h"
#include "controls/edits/number_edit.h"
#include "core/codec.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/dialog_buttons.h"

namespace vdo {

namespace embedded {
extern const std::string_view forms_level_data_json;
}  // namespace embedded

namespace {
// Taken when LEVEL names no level of the format, for example 0 when the control is missing.
constexpr int kFree_Width = 20;
}  // namespace

TLevel_Data::TLevel_Data() {
  F_System_Form = kLogicTrue;
  Setno_ctrl_attr(true);
  Setno_bareed(true);
  Setno_form_security(true);
}

TLevel_Data::~TLevel_Data() = default;

// The table is built on the first call and shared by all dialogs of this class. It holds member
// pointers and no instance, so nothing of one dialog stays in it.
const O_Form_Handlers& TLevel_Data::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TLevel_Data::O_IFFrmProp1StartForm);
    t.Add("Valid_Ctrl_ID", &TLevel_Data::Valid_Ctrl_ID);
    t.Add("LEVELValidate", &TLevel_Data::LEVELValidate);
    t.Add("Father_IdSearch_Query_Filter_Event", &TLevel_Data::Father_IdSearch_Query_Filter_Event);
    return t;
  }();
  return table;
}

void TLevel_Data::After_Create_Form() {
  O_Form::After_Create_Form();
  Add_Dialog_Button(this, "OK_Btn", Utf8_To_Cp1256("م&وافق"), "&OK", 160, 160, [this] { OK_BtnClick(); });
  // The father is cleared first, so that closing passes its check.
  Add_Dialog_Button(this, "Cancel_Btn", Utf8_To_Cp1256("&غير موافق"), "C&ancel", 280, 160,
                    [this] { Cancel_BtnClick(); });
}

O_EDIT* TLevel_Data::Father_Id() { return dynamic_cast<O_EDIT*>(Get_Control("FATHER_ID")); }
O_EDIT* TLevel_Data::ID_In_Level() { return dynamic_cast<O_EDIT*>(Get_Control("ID_IN_LEVEL")); }
O_Num_EDIT* TLevel_Data::LEVEL() { return dynamic_cast<O_Num_EDIT*>(Get_Control("LEVEL")); }

// A missing LEVEL control reads as 0, which is no level: Resize_Id_In_Level then takes the free
// width and the father's search leaves out its level condition.
int TLevel_Data::Level_Value() {
  O_Num_EDIT* level = LEVEL();
  return level != nullptr ? static_cast<int>(level->GetAsNum()) : 0;
}

// Levels count from 1 and their widths come from the parent edit's format. With widths 2, 3 and 4,
// level 2 makes the number 3 characters wide. LEVEL must hold its new value before this is called.
void TLevel_Data::Resize_Id_In_Level() {
  O_EDIT* id = ID_In_Level();
  O_EDIT* father = Father_Id();
  if (id == nullptr || F_Parent_Ctrl == nullptr) return;
  const O_Format& format = F_Parent_Ctrl->GetFormat();
  const int level = Level_Value();
  const int width = level >= 1 && level <= format.Max_levels() ? format.Levels().Get(level) : kFree_Width;
  if (father != nullptr) id->GetFormat().SetPad_Zero(father->GetFormat().Pad_Zero());
  id->SetSizeInChar(width);
}

// Splits the parent's code into father, level and number. It needs F_Parent_Ctrl and all three
// edits, and changes nothing when one is missing.
void TLevel_Data::Fill_From_Parent() {
  O_EDIT* father = Father_Id();
  O_EDIT* id = ID_In_Level();
  O_Num_EDIT* level = LEVEL();
  if (F_Parent_Ctrl == nullptr || father == nullptr || id == nullptr || level == nullptr) return;
  O_Format& format = F_Parent_Ctrl->GetFormat();
  const std::string code = F_Parent_Ctrl->GetAsText();
  // The dictionary is loaded before a text is set, because New_Code and the checks later work with
  // the father's own format.
  father->SetDict_ID(F_Parent_Ctrl->GetDict_ID());
  father->force_Load_From_Dict();
  // A first-level code has no father, so the dialog starts at level 2 at the lowest; l - 1 is then
  // at least 1.
  const int l = std::max(2, format.Get_Level(code));
  level->SetAsNum(l);
  father->SetAsText(format.Level_Text(code, l - 1));
  // Must follow the setting of LEVEL, which it reads, and precede the number's text, which belongs
  // in the new width.
  Resize_Id_In_Level();
  const int end = format.Level_Length(l);
  const int w = format.Levels().Get(l);
  // If level 2 ends at length 5 and is 3 wide, start is 2 and characters 2 to 4 of the code become
  // the number.
  const int start = end - w;
  // A code that ends before this level gives an empty number; substr would throw for a start
  // beyond the end of the text.
  id->SetAsText(start >= 0 && static_cast<std::size_t>(start) < code.size() ? code.substr(start, w) : std::string());
}

// Suppose the father's net text is "01", the separator "-", the number "002" and the format's
// empty text "00-000-0000". The joined "01-002" has 6 characters, so the empty text from position
// 6 on, "-0000", is added and the result is "01-002-0000". A code already as long as the empty
// text is left as it is.
std::string TLevel_Data::New_Code() {
  O_EDIT* father = Father_Id();
  O_EDIT* id = ID_In_Level();
  if (F_Parent_Ctrl == nullptr || father == nullptr || id == nullptr) return "";
  O_Format& format = F_Parent_Ctrl->GetFormat();
  std::string code = father->GetFormat().Get_Net_Text(father->GetAsText()) + format.Separator() + id->GetAsText();
  const std::string empty = father->GetFormat().Adjust_Format_Text("");
  if (code.size() < empty.size()) code += empty.substr(code.size());
  return code;
}

// ---- Handlers ------------------------------------------------------------------------------

void TLevel_Data::O_IFFrmProp1StartForm(QObject*) { Fill_From_Parent(); }

// Runs its checks only for a changed father, so leaving the field untouched keeps the level and
// number as they are. An Ok that is already refused also ends it before LEVEL is touched.
void TLevel_Data::Valid_Ctrl_ID(O_PreControl* Sender, T_Logic& Ok) {
  O_EDIT* father = Father_Id();
  if (father == nullptr || F_Parent_Ctrl == nullptr) return;
  if (father->Is_Value_Changed() != kLogicTrue) return;
  father->SetSummary_Accept_Trans(kLogicTrue);
  if (O_Dict* dict = father->GetDictionary(); dict != nullptr && dict->Master_Table_Info() != nullptr)
    Ok = Execute_Error(Valid_Foreign_Id(father, kLogicFalse, nullptr));
  if (Ok != kLogicTrue) return;
  (void)Sender;
  // The new code lies one level below its father, so the father must be above the deepest level:
  // with three levels, a father at level 3 is refused.
  const int p = father->GetFormat().Get_Level(father->GetAsText());
  if (p >= F_Parent_Ctrl->GetFormat().Max_levels()) {
    Ok = Execute_Error(kErr_Invalid_Data);
    return;
  }
  if (O_Num_EDIT* level = LEVEL()) level->SetAsNum(p + 1);
  if (Level_Value() + 1 > father->GetFormat().Max_levels()) {
    Ok = Execute_Error(kErr_Invalid_Data);
    return;
  }
  Resize_Id_In_Level();
  // The number was typed for the earlier father and perhaps for another width, so it is emptied.
  if (O_EDIT* id = ID_In_Level()) id->Init_Data();
}

void TLevel_Data::LEVELValidate(O_PreControl*, T_Logic& Ok) {
  O_Num_EDIT* level = LEVEL();
  O_EDIT* father = Father_Id();
  if (level == nullptr || father == nullptr || level->Is_Value_Changed() != kLogicTrue) return;
  // The deepest level itself is accepted; a refusal leaves the number's width unchanged.
  if (Level_Value() > father->GetFormat().Max_levels()) {
    Ok = Execute_Error(kErr_Invalid_Data);
    return;
  }
  Resize_Id_In_Level();
}

void TLevel_Data::Father_IdSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* father = dynamic_cast<O_CustomControl*>(Sender);
  if (father == nullptr) return;
  // Non-detailed codes only; of the level above the wanted one, the level
  // a bound value.
  father->F_SQL_Where = "DETAILED = \"0\"";
  // The condition asks for the level just above: LEVEL 3 binds "2". Level 1 has nothing above it,
  // so only the non-detailed condition stays. The column name becomes part of the SQL text and
  // cannot be bound, hence the check of the name first.
  const int level = Level_Value();
  const std::string column = F_Parent_Ctrl != nullptr ? F_Parent_Ctrl->Level_Fld_Name() : std::string();
  if (level > 1 && Is_Dict_Column_Name(column)) {
    Flds.Add_Text_Fld("S_FATHER_LEVEL", std::to_string(level - 1));
    father->F_SQL_Where += " And " + column + " = ##S_FATHER_LEVEL";
  }
}

void TLevel_Data::OK_BtnClick() {
  O_EDIT* father = Father_Id();
  if (father == nullptr || F_Parent_Ctrl == nullptr) return;
  // A refused father keeps the dialog open and the parent's code untouched.
  if (father->DoValidate() != kLogicTrue) return;
  F_Parent_Ctrl->SetAsText(New_Code());
  Set_Modal_Result(1);
  close();
}

// The parent edit is not written to here, so it keeps the code it had.
void TLevel_Data::Cancel_BtnClick() {
  if (O_EDIT* father = Father_Id()) father->Init_Data();
  Set_Modal_Result(0);
  close();
}

// ---- Opening ----------------------------------------------------------------------------------

void Show_Level_Data(O_EDIT& edit) {
  // `made` owns the dialog until this function returns; `dialog` is only a typed view of it.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TLEVEL_DATA", nullptr, edit.session_id());
  auto* dialog = dynamic_cast<TLevel_Data*>(made.get());
  if (dialog == nullptr) return;
  // The parent must be known before the form starts, because Fill_From_Parent does nothing without
  // it.
  dialog->SetParent_Ctrl(&edit);
  dialog->SetDict_ID(edit.GetDict_ID());
  dialog->Set_Lang(edit.GetLanguage());
  dialog->Start_Form(dialog);
  // Sets the father, level and number from the parent's code after the start, whatever the start
  // left in them. Repeating the fill does no harm, as it only reads the parent.
  dialog->Fill_From_Parent();
  dialog->Show_Form_Mode(kLogicTrue, kLogicFalse);
}

void Register_Level_Data_Screen() {
  // The definition and the class share the name that Show_Level_Data asks for; under another name
  // it would get no dialog and return without opening one.
  Register_Screen_Definition("TLEVEL_DATA", "level_data.json", embedded::forms_level_data_json);
  Register_Screen_Class<TLevel_Data>("TLEVEL_DATA");
  Register_Level_Dialog([](O_EDIT& edit) { Show_Level_Data(edit); });
}

}  // namespace vdo
