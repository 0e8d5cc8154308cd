// The extra-query screen: offered dictionaries, objects, value entries and
// condition lines.
#include "forms/utilities/extra_query.h"

#include <iterator>

#include "controls/edits/combo_box.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "forms/toolbars/tool_bars.h"
#include "forms/utilities/dialog_buttons.h"
#include "forms/utilities/table_fills.h"

namespace vdo {
namespace {

// Operators: the value (both languages) and the first-language text.
struct Operator {
  const char* value;
  const char* atext;
};
// The value doubles as the second-language text. `Build_Condition` recognises "Like" by its
// upper-cased value to add the wildcards, so a changed spelling must be changed there too.
constexpr Operator kOperators[] = {
    {"=", "يساوي"},          {">", "أكبر من"},          {"<", "أصغر من"},  {">=", "أكبر من أو يساوي"},
    {"<=", "أصغر من أو يساوي"}, {"<>", "لا يساوي"}, {"Like", "يحتوي"},
};
// Connectors: AND, OR, "(" and ")" by index.
struct Connector {
  const char* value;
  const char* atext;
  const char* ltext;
};
// The order is fixed: `Add_And_Or` takes indexes 0 and 1 as connectors between conditions, 2 as
// the opening and 3 as the closing parenthesis. The blanks in the values end up in the stored SQL,
// which is why `Remove_BtnClick` trims a line before comparing it.
constexpr Connector kConnectors[] = {{"AND", "و", "AND"}, {" OR", "أو", " OR"}, {" (", "(", "("}, {" )", ")", ")"}};

// Reads one part of an offered entry: of "D1;T.;TRANS", index 0 gives "D1", 1 gives "T." and 2
// gives "TRANS". An index past the last part gives an empty text instead of reading outside the
// list.
std::string entry_part(const std::string& entry, std::size_t index) {
  const TStringList parts = Split_By_Semicolon(entry);
  return index < parts.size() ? parts[index] : std::string();
}

// A caption of blanks counts as missing, and the object name in the same language takes its place.
std::string dict_caption(const O_Dict& dict, bool first) {
  const std::string caption = first ? dict.Caption().AText() : dict.Caption().LText();
  if (!Trim_Text(caption).empty()) return caption;
  return first ? dict.Obj_Name().AText() : dict.Obj_Name().LText();
}

}  // namespace

TQ_Extra_Query_Data::TQ_Extra_Query_Data() {
  // A system screen without control attributes, mail or control security.
  F_System_Form = kLogicTrue;
  Setno_ctrl_attr(true);
  Setno_bareed(true);
  Setno_form_security(true);
}

TQ_Extra_Query_Data::~TQ_Extra_Query_Data() = default;

// The table is built once, at the first call, and shared by all instances of the screen.
// `OBJ_IDChangeValue` is virtual, so its member pointer reaches the override of a derived screen.
// The dialog buttons are not in the table: `After_Create_Form` ties them to their methods.
const O_Form_Handlers& TQ_Extra_Query_Data::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TQ_Extra_Query_Data::O_IFFrmProp1StartForm);
    t.Add("DICTValidate", &TQ_Extra_Query_Data::DICTValidate);
    t.Add("OBJ_IDChangeValue", &TQ_Extra_Query_Data::OBJ_IDChangeValue);
    t.Add("Obj_Validate", &TQ_Extra_Query_Data::Obj_Validate);
    return t;
  }();
  return table;
}

void TQ_Extra_Query_Data::After_Create_Form() {
  O_Form::After_Create_Form();
  SetPanel(new O_Basic_ToolBar(this));
  Add_Dialog_Button(this, "Add_Btn", Utf8_To_Cp1256("إضافة شرط"), "Add", 232, 120, [this] { Add_BtnClick(); });
  Add_Dialog_Button(this, "And_Or_Btn", Utf8_To_Cp1256("إضافة ربط"), "Connector", 352, 120,
                    [this] { And_Or_BtnClick(); });
  Add_Dialog_Button(this, "Remove_Btn", Utf8_To_Cp1256("حذف السطر"), "Remove", 378, 392,
                    [this] { Remove_BtnClick(); });
  Add_Dialog_Button(this, "Clear_Btn", Utf8_To_Cp1256("مسح الكل"), "Clear", 498, 392, [this] { Clear_BtnClick(); });
  // Operators and connectors are constant, so both combos are filled once here, while the
  // dictionaries wait for `Adjust_Filter_Dict` at the start of the form. A layout without one of
  // these combos just goes without it.
  if (O_ComboBox* op = Operator_ctrl()) {
    op->clear_Lists();
    for (const Operator& item : kOperators) op->Add_raw_Item(item.value, item.value, Utf8_To_Cp1256(item.atext), item.value);
    op->Refresh_Lists();
  }
  if (O_ComboBox* connector = AND_OR()) {
    connector->clear_Lists();
    for (const Connector& item : kConnectors)
      connector->Add_raw_Item(item.value, item.value, Utf8_To_Cp1256(item.atext), item.ltext);
    connector->Refresh_Lists();
  }
}

// ---------------------------------------------------------------------------
// Parts

O_ComboBox* TQ_Extra_Query_Data::DICT() { return dynamic_cast<O_ComboBox*>(Get_Control("DICT")); }
// The parts are looked up by name at every call and come back null when the control is absent or
// of another class, so callers test the result before using it.
O_ComboBox* TQ_Extra_Query_Data::OBJ_ID() { return dynamic_cast<O_ComboBox*>(Get_Control("OBJ_ID")); }
O_EDIT* TQ_Extra_Query_Data::From_Obj() { return dynamic_cast<O_EDIT*>(Get_Control("From_Obj")); }
O_Control* TQ_Extra_Query_Data::From_Num_Obj() { return dynamic_cast<O_Control*>(Get_Control("From_Num_Obj")); }
O_Control* TQ_Extra_Query_Data::From_Date_Obj() { return dynamic_cast<O_Control*>(Get_Control("From_Date_Obj")); }
O_ComboBox* TQ_Extra_Query_Data::From_Combo_Obj() {
  return dynamic_cast<O_ComboBox*>(Get_Control("From_Combo_Obj"));
}
O_ComboBox* TQ_Extra_Query_Data::Operator_ctrl() { return dynamic_cast<O_ComboBox*>(Get_Control("Operator_ctrl")); }
O_ComboBox* TQ_Extra_Query_Data::AND_OR() { return dynamic_cast<O_ComboBox*>(Get_Control("AND_OR")); }
O_ListBox* TQ_Extra_Query_Data::Condition_List() { return dynamic_cast<O_ListBox*>(Get_Control("Condition_List")); }

// ---------------------------------------------------------------------------
// Offered dictionaries and their objects

void TQ_Extra_Query_Data::Add_Selected_Dict_Id(const std::string& Dict_Id, const std::string& Table_Alias,
                                               const std::string& Trans_table_Name) {
  // Only a dictionary that is found can be refused as hidden. An unknown id is kept in the list,
  // and `Adjust_Filter_Dict` later leaves it out of the combo.
  if (const O_Dict* dict = get_dict(Dict_Id))
    if (dict->Ctrl_Mode() == CONTROL_IS_HIDDEN || dict->Ctrl_Mode() == CONTROL_IS_ALWAYS_HIDDEN) return;
  const std::string entry = Dict_Id + ";" + Table_Alias + ";" + Trans_table_Name;
  if (Index_Of_No_Case(entry, F_Dict_ID_List) < 0) F_Dict_ID_List.push_back(entry);
}

void TQ_Extra_Query_Data::Clear_Selected_Dict() { F_Dict_ID_List.clear(); }

void TQ_Extra_Query_Data::Adjust_Filter_Dict() {
  if (O_ComboBox* dict_combo = DICT()) {
    dict_combo->clear_Lists();
    for (const std::string& entry : F_Dict_ID_List)
      if (const O_Dict* dict = get_dict(entry_part(entry, 0)))
        dict_combo->Add_raw_Item(dict->Id(), dict->Id(), dict->Obj_Name().AText(), dict->Obj_Name().LText());
    dict_combo->Refresh_Lists();
    if (dict_combo->Items_Count() > 0) dict_combo->SetSelected_Item(0);
  }
  if (O_EDIT* from = From_Obj()) {
    // The number, date and list entries are laid over `From_Obj`, so whichever one
    // `Select_Value_Control` makes visible appears in the same place.
    for (QWidget* entry : {static_cast<QWidget*>(From_Num_Obj()), static_cast<QWidget*>(From_Date_Obj()),
                           static_cast<QWidget*>(From_Combo_Obj())})
      if (entry != nullptr) entry->move(from->pos());
    // Until this is set, `Select_Value_Control` and `Build_Condition` return without doing
    // anything, so this method has to run before a value can be entered.
    F_Current_From = from;
  }
  F_Last_AND_OR.clear();
}

void TQ_Extra_Query_Data::Load_Obj_Data() {
  // Emptied even when no dictionary is chosen, so that the object list and the `OBJ_ID` combo stay
  // in step; the other methods use the combo's selected number as an index into this list.
  F_Obj_List.clear();
  O_ComboBox* dict_combo = DICT();
  O_ComboBox* objects = OBJ_ID();
  if (dict_combo == nullptr || objects == nullptr) return;
  dict_combo->DoScreen2Buffer();
  const std::string dict_id = dict_combo->GetAsText();
  if (!Trim_Text(dict_id).empty()) Fill_Extra_Obj_Combo(dict_id, objects, "", &F_Obj_List);
  else objects->clear_Lists();
  O_EDIT* from = From_Obj();
  if (from == nullptr) return;
  objects->DoScreen2Buffer();
  // The text of `OBJ_ID` is the offered id, which is the related dictionary, so the entry follows
  // the chosen object. Without objects it falls back to the chosen dictionary itself.
  from->SetDict_ID(objects->Items_Count() > 0 ? objects->GetAsText() : dict_id);
  from->Load_From_Dict();
  from->Init_Data();
  Select_Value_Control();
}

void TQ_Extra_Query_Data::Select_Value_Control() {
  if (F_Current_From == nullptr) return;
  // The old entry is hidden before the choice is made, as all entries share one position. If no
  // object is chosen or the wanted entry is missing, the same control is shown again at the end
  // with its initial data.
  F_Current_From->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  O_ComboBox* objects = OBJ_ID();
  const int chosen = objects != nullptr ? objects->GetSelected_Item() : -1;
  if (chosen >= 0 && chosen < static_cast<int>(F_Obj_List.size())) {
    const O_Extra_Obj& obj = *F_Obj_List[static_cast<std::size_t>(chosen)];
    O_Dict* dict = get_dict(obj.Related_Dict());
    O_Control* next = From_Obj();
    // The show type is tested before the data type: an object shown as "TEXT" gets the list of
    // names even when its dictionary is numeric. Other objects go by data type, and `From_Obj`
    // serves whatever is neither number nor date.
    if (obj.Show_Type() == "TEXT") {
      O_ComboBox* texts = From_Combo_Obj();
      next = texts;
      if (texts != nullptr && dict != nullptr)
        Fill_Combo_From_Table_Info(*texts, dict->Master_Table_Info(), dict->AFld_Name(), dict->Name_AFld_Name,
                                   dict->Name_LFld_Name, "");
    } else if (dict != nullptr && dict->Data_Type() == IS_NUMBER) {
      next = From_Num_Obj();
    } else if (dict != nullptr && dict->Data_Type() == IS_DATE) {
      next = From_Date_Obj();
    }
    if (O_EDIT* from = From_Obj())
      from->SetButton_Visible(dict != nullptr &&
                              (dict->Data_Type() != IS_TEXT || dict->Master_Table_Info() != nullptr));
    if (next != nullptr) {
      F_Current_From = next;
      F_Current_From->SetDict_ID(obj.Related_Dict());
      F_Current_From->SetCtrl_Mode(CONTROL_IS_EDITED);
      F_Current_From->Caption().Assign("", "");
      F_Current_From->Load_From_Dict();
    }
  }
  F_Current_From->SetCtrl_Mode(CONTROL_IS_EDITED);
  F_Current_From->Init_Data();
}

// ---------------------------------------------------------------------------
// Lines

std::string TQ_Extra_Query_Data::Obj_Column(const O_Extra_Obj& obj, bool own, const std::string& table_name) {
  // For an extra object the added-field name is used at once, whatever its flags. For the own
  // object the order matters: the distributed column comes first, then the added field of a
  // user-defined dictionary, and only then the name mapped for the given table.
  const O_Dict* dict = obj.Dict();
  if (dict == nullptr) return "";
  if (!own) return dict->ADD_Fld_name();
  if (obj.Is_Distr() == kLogicTrue) return dict->Distr_Fld_name();
  if (dict->Is_Dict_User_Defined() == kLogicTrue) return dict->ADD_Fld_name();
  return Get_Dict_Fld_Name(Getsession_id(), dict->Id(), table_name, "");
}

void TQ_Extra_Query_Data::Build_Condition() {
  O_ComboBox* objects = OBJ_ID();
  const int chosen = objects != nullptr ? objects->GetSelected_Item() : -1;
  // Nothing is added without a chosen object, or while the previous condition still waits for AND
  // or OR.
  if (chosen < 0 || chosen >= static_cast<int>(F_Obj_List.size()) || F_Must_And_Or == kLogicTrue) return;
  if (F_Current_From == nullptr) return;
  F_Current_From->DoScreen2Buffer();
  std::string value = F_Current_From->GetAsText();
  const O_Extra_Obj& obj = *F_Obj_List[static_cast<std::size_t>(chosen)];
  const O_Dict* dict = obj.Dict();
  if (dict == nullptr) return;

  std::string entry;
  if (O_ComboBox* dict_combo = DICT()) {
    dict_combo->DoScreen2Buffer();
    // The first offered entry with the chosen id supplies the alias and the table name. If none
    // matches, both stay empty and the column is written without an alias.
    for (const std::string& offered : F_Dict_ID_List)
      if (Upper_Text(entry_part(offered, 0)) == Upper_Text(dict_combo->GetAsText())) {
        entry = offered;
        break;
      }
  }
  const std::string alias = entry_part(entry, 1);
  const std::string table_name = entry_part(entry, 2);
  // Index 0 is the entity's own object, because `Load_Extra_Objs` puts it first.
  const std::string column = Obj_Column(obj, chosen == 0, table_name);
  // Only plain names become SQL text: a damaged entry adds no line.
  const std::string bare_alias = !alias.empty() && alias.back() == '.' ? alias.substr(0, alias.size() - 1) : alias;
  if (!Is_Fill_Field_Name(column) || (!bare_alias.empty() && !Is_Fill_Field_Name(bare_alias))) return;

  O_ComboBox* op = Operator_ctrl();
  if (op != nullptr) op->DoScreen2Buffer();
  const int op_index = op != nullptr ? op->GetSelected_Item() : -1;
  const std::string op_value = op != nullptr ? op->Lang_Key(LATIN, op_index) : "=";
  const std::string op_atext = op != nullptr ? op->items_atext(op_index) : "=";
  F_Must_And_Or = kLogicTrue;

  const std::string atext = "(  " + dict_caption(*dict, true) + "  " + op_atext + "  " + value + " ) ";
  const std::string ltext = "(  " + dict_caption(*dict, false) + "  " + op_value + "  " + value + " ) ";
  // The wildcards are added after both display texts are made, so the user sees the value as
  // typed. With alias "T.", column "CODE", Like and the value ab, the line shows ab, while the SQL
  // compares T.CODE with the literal of %ab%.
  if (Upper_Text(Trim_Text(op_value)) == "LIKE") value = "%" + value + "%";
  const std::string sql = "( " + alias + column + " " + op_value + " " + Sql_Literal(value) + ") ";
  Add_Condition(atext, ltext, sql, sql, "");
}

void TQ_Extra_Query_Data::Add_And_Or() {
  O_ComboBox* connector = AND_OR();
  if (connector == nullptr) return;
  const int index = connector->GetSelected_Item();
  if (index < 0 || index >= static_cast<int>(std::size(kConnectors))) return;
  // AND and OR need a condition before them; parentheses are accepted in either state and leave
  // that state alone.
  if (F_Must_And_Or == kLogicFalse && index <= 1) return;
  if (index <= 1) F_Must_And_Or = kLogicFalse;
  else if (index == 2) ++F_Qaws_Count;
  else --F_Qaws_Count;
  const Connector& item = kConnectors[index];
  Add_Condition(Utf8_To_Cp1256(item.atext), item.ltext, item.value, item.value, "");
}

void TQ_Extra_Query_Data::Add_Condition(const std::string& A, const std::string& L, const std::string& SQL_A,
                                        const std::string& SQL_L, const std::string& Next) {
  O_ListBox* list = Condition_List();
  if (list == nullptr) return;
  const std::string sql = Upper_Text(SQL_A);
  for (int i = 0; i < list->Items_Count(); ++i)
    if (Upper_Text(list->Get_Buffer_Item(i)) == sql) {
      show_message(Utf8_To_Cp1256("الشرط موجود مسبقا"), "Condition is already exist");
      return;
    }
  const int at = list->Items_Count();
  list->Insert_Empty_Item(at);
  // The new line is already counted, so 1 means it is the first one, and a connector left waiting
  // from earlier lines must not be put in front of it.
  if (list->Items_Count() <= 1) F_Last_AND_OR.clear();
  list->Set_AItem(at, A);
  list->Set_LItem(at, L);
  // A waiting "AND" and the SQL "( X )" would be stored as "AND ( X )". The calls in this class
  // pass an empty `Next` and store connectors as lines of their own, so their texts start with
  // just the blank.
  list->Set_Buffer_Item(at, F_Last_AND_OR + " " + SQL_A);
  list->Set_Buffer_Latin_Item(at, F_Last_AND_OR + " " + SQL_L);
  list->Refresh_Lists();
  F_Last_AND_OR = Next;
}

// ---------------------------------------------------------------------------
// Handlers

void TQ_Extra_Query_Data::O_IFFrmProp1StartForm(QObject*) { Adjust_Filter_Dict(); }

// Validation serves as the signal to reload the objects and the value entry; the choice itself is
// always accepted.
void TQ_Extra_Query_Data::DICTValidate(O_PreControl*, T_Logic& Ok) {
  Load_Obj_Data();
  Ok = kLogicTrue;
}

void TQ_Extra_Query_Data::OBJ_IDChangeValue(O_PreControl*) { Select_Value_Control(); }

void TQ_Extra_Query_Data::Obj_Validate(O_PreControl* Sender, T_Logic& Ok) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  O_Dict* dict = control != nullptr ? control->GetDictionary() : nullptr;
  if (dict == nullptr || dict->Master_Table_Info() == nullptr) return;
  // The status of the foreign-key check becomes the answer through `Execute_Error`. For a control
  // without a dictionary or a master table the method returns earlier and leaves `Ok` as the
  // caller set it.
  Ok = Execute_Error(Valid_Foreign_Id(control, kLogicFalse, nullptr));
}

void TQ_Extra_Query_Data::Add_BtnClick() { Build_Condition(); }

void TQ_Extra_Query_Data::And_Or_BtnClick() { Add_And_Or(); }

void TQ_Extra_Query_Data::Remove_BtnClick() {
  O_ListBox* list = Condition_List();
  if (list == nullptr) return;
  const int at = list->GetSelected_Item();
  if (at < 0 || at >= list->Items_Count()) return;
  const std::string line = Upper_Text(Trim_Text(list->Get_Lang_Buffer_Item(GetLanguage(), at)));
  // Deleting a parenthesis takes back what adding it did to the count, so removing "(" lowers it
  // and removing ")" raises it.
  if (line == "(") --F_Qaws_Count;
  else if (line == ")") ++F_Qaws_Count;
  else F_Must_And_Or = F_Must_And_Or == kLogicTrue ? kLogicFalse : kLogicTrue;
  list->Delete_Item(at);
  list->Refresh_Lists();
}

void TQ_Extra_Query_Data::Clear_BtnClick() {
  // The states describe the lines, so they are reset together with the list; a leftover "1" in
  // `F_Must_And_Or` would refuse the first condition of the new list. The offered dictionaries and
  // the current value entry are kept.
  F_Qaws_Count = 0;
  F_Must_And_Or = kLogicFalse;
  F_Last_AND_OR.clear();
  if (O_ListBox* list = Condition_List()) {
    list->Clear_list();
    list->Refresh_Lists();
  }
}

void TQ_Extra_Query_Data::Form_Close_Query(QObject* sender, bool& CanClose) {
  O_Form::Form_Close_Query(sender, CanClose);
  if (!CanClose) return;
  O_ListBox* list = Condition_List();
  // An empty list means no extra condition and closes at once; otherwise the untouched
  // `F_Must_And_Or` of "0" would keep the screen open.
  if (list == nullptr || list->Items_Count() == 0) return;
  // A ")" without its "(" leaves the count below 0: as unbalanced as an
  // open one.
  if (F_Qaws_Count != 0) {
    CanClose = false;
    Execute_Error(kErr_Brackets_Not_Balanced);
  } else if (F_Must_And_Or == kLogicFalse) {
    CanClose = false;
    Execute_Error(kErr_And_Or);
  }
}

}  // namespace vdo
