// The report selection form (see sql_where_form.h).
#include "forms/utilities/sql_where_form.h"

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "forms/base/abs_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/toolbars/tool_bars.h"
#include "forms/utilities/dialog_buttons.h"
#include "forms/utilities/table_fills.h"

namespace vdo {
namespace {

// Lets the user build SQL range conditions on the entities a caller offers.
// Get_Selection_SQL_Where parses the offers, starts the form with the caller's earlier conditions
// and shows it modally. Choosing an entity rebinds the two id fields to its dictionary entry, and
// adding turns the two ids into one list item that carries readable texts and the SQL. Confirming
// collects the SQL, and only then does the caller's own list receive the conditions. The combo box
// and F_Selections must keep the same order, since an entity is found by its position.
std::string part(const TStringList& parts, std::size_t index) {
  return index < parts.size() ? Trim_Text(parts[index]) : std::string();
}

// The list box's items appended to another list box, texts and values.
void copy_items(const O_PreListBox& from, O_PreListBox& to) {
  // Items are appended behind what the target already holds; a caller that wants a replacement
  // clears the target first.
  for (int i = 0; i < from.Items_Count(); ++i)
    to.insert_Item(to.Items_Count(), from.Get_AItem(i), from.Get_LItem(i), from.Get_Buffer_Item(i),
                   from.Get_Buffer_Latin_Item(i));
}

}  // namespace

TSQLWhere_Form::TSQLWhere_Form() {
  // A system dialog: no control attributes, mail or control security.
  F_System_Form = kLogicTrue;
  Setno_ctrl_attr(true);
  Setno_bareed(true);
  Setno_form_security(true);
}

TSQLWhere_Form::~TSQLWhere_Form() = default;

const O_Form_Handlers& TSQLWhere_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &TSQLWhere_Form::O_PFrmProp1StartForm);
    t.Add("Set_Controls", &TSQLWhere_Form::Set_Controls);
    t.Add("Valid_First_Key", &TSQLWhere_Form::Valid_First_Key);
    t.Add("Valid_Last_Key", &TSQLWhere_Form::Valid_Last_Key);
    return t;
  }();
  return table;
}

void TSQLWhere_Form::After_Create_Form() {
  O_PForm::After_Create_Form();
  Add_Dialog_Button(this, "Add_Btn", Utf8_To_Cp1256("&إضافة"), "&Add", 378, 148, [this] { Add_To_Condition_List(); });
  Add_Dialog_Button(this, "Remove_Btn", Utf8_To_Cp1256("&حذف"), "&Remove", 498, 148, [this] { Remove_Item(); });
}

void TSQLWhere_Form::Create(QWidget* owner) {
  O_PForm::Create(owner);
  // Confirming closes the dialog: no transaction, log row or clearing.
  SetOnDoIt([this](QObject* sender) { O_PFrmProp1DoIt(sender); });
}

// ---------------------------------------------------------------------------
// Parts

O_ComboBox* TSQLWhere_Form::Condition_Compo() { return dynamic_cast<O_ComboBox*>(Get_Control("Condition_Compo")); }
O_EDIT* TSQLWhere_Form::From_Id_Edit() { return dynamic_cast<O_EDIT*>(Get_Control("From_Id_Edit")); }
O_EDIT* TSQLWhere_Form::To_Id_Edit() { return dynamic_cast<O_EDIT*>(Get_Control("To_Id_Edit")); }
O_Control* TSQLWhere_Form::ID_NAME() { return dynamic_cast<O_Control*>(Get_Control("ID_NAME")); }
O_Control* TSQLWhere_Form::To_Id_Display() { return dynamic_cast<O_Control*>(Get_Control("To_Id_Display")); }
O_Control* TSQLWhere_Form::Next_Id() { return dynamic_cast<O_Control*>(Get_Control("Next_Id")); }
O_ListBox* TSQLWhere_Form::Condition_List() { return dynamic_cast<O_ListBox*>(Get_Control("Condition_List")); }

// Uses the combo position as the index into F_Selections, which works because the start handler
// adds one combo item per selection in the same order. Null without a combo, without a selection
// or with an index out of range.
O_Selection_Data* TSQLWhere_Form::Chosen() {
  O_ComboBox* combo = Condition_Compo();
  const int index = combo != nullptr ? combo->GetSelected_Item() : -1;
  return index >= 0 && index < F_Selections.count() ? F_Selections.Get_Item(index) : nullptr;
}

// ---------------------------------------------------------------------------
// The offered entities and the ranges

void TSQLWhere_Form::Assign_Selection_List(const TStringList& Selection_List) {
  F_Selections.clear_data();
  for (const std::string& text : Selection_List) {
    // Parts go by position: dictionary id, query field, Arabic name, Latin name, table alias.
    // Missing or blank parts fall back to the dictionary, so "CUST;C_NO" ranges over C_NO with
    // both names from entry CUST and no alias.
    const TStringList parts = Split_By_Semicolon(text);
    const std::string dict_id = part(parts, 0);
    if (dict_id.empty()) continue;
    O_Dict* dict = get_dict(dict_id);
    // Entities that are unknown or hidden in the dictionary are left out, so they cannot be chosen
    // for a range.
    if (dict == nullptr || dict->Ctrl_Mode() == CONTROL_IS_HIDDEN || dict->Ctrl_Mode() == CONTROL_IS_ALWAYS_HIDDEN)
      continue;
    auto data = std::make_unique<O_Selection_Data>();
    data->Dict = dict;
    data->Master_Fld_Name = dict->AFld_Name();
    data->Query_Fld_Name = part(parts, 1).empty() ? data->Master_Fld_Name : part(parts, 1);
    data->Table_Info = dict->Master_Table_Info();
    data->AObj_Name = part(parts, 2).empty() ? dict->Obj_Name().AText() : part(parts, 2);
    data->LObj_Name = part(parts, 3).empty() ? dict->Obj_Name().LText() : part(parts, 3);
    // The alias is stored with its dot, T as "T.", so it can be put straight before the field
    // name; without an alias the prefix is empty.
    data->Table_Alias = part(parts, 4).empty() ? std::string() : part(parts, 4) + ".";
    F_Selections.add(std::move(data));
  }
}

void TSQLWhere_Form::Assign_Selections(O_PreListBox* List) {
  O_ListBox* conditions = Condition_List();
  if (List == nullptr || conditions == nullptr) return;
  List->Clear_list();
  copy_items(*conditions, *List);
  List->Refresh_Lists();
}

void TSQLWhere_Form::Add_To_Condition_List() {
  O_Selection_Data* chosen = Chosen();
  O_EDIT* from_edit = From_Id_Edit();
  O_EDIT* to_edit = To_Id_Edit();
  O_ListBox* list = Condition_List();
  if (chosen == nullptr || from_edit == nullptr || to_edit == nullptr || list == nullptr) return;
  // Only plain names become SQL text.
  const std::string bare_alias =
      chosen->Table_Alias.empty() ? "" : chosen->Table_Alias.substr(0, chosen->Table_Alias.size() - 1);
  // The alias is tested without the dot that Assign_Selection_List appended. Field and alias enter
  // the SQL as they are, while the two ids go through Sql_Literal.
  if (!Is_Identifier_Text(chosen->Query_Fld_Name) || (!bare_alias.empty() && !Is_Identifier_Text(bare_alias)))
    return;
  // Brings both buffers up to date with the screen, so the condition uses the ids now shown.
  from_edit->DoScreen2Buffer();
  to_edit->DoScreen2Buffer();
  const std::string from = from_edit->GetAsText();
  const std::string to = to_edit->GetAsText();
  const std::string atext = Utf8_To_Cp1256("من رقم ") + chosen->AObj_Name + " >= " + from +
                            Utf8_To_Cp1256("  إلى رقم ") + chosen->AObj_Name + " <= " + to;
  const std::string ltext =
      "From " + chosen->LObj_Name + " ID >= " + from + "   To " + chosen->LObj_Name + " ID <= " + to;
  const std::string field = chosen->Table_Alias + chosen->Query_Fld_Name;
  // With alias T, field C_NO and the ids 1 and 9, the text is (T.C_NO >= 1) AND (T.C_NO <= 9),
  // each id written in the form Sql_Literal gives it.
  std::string sql = "(" + field + " >= " + Sql_Literal(from) + ") AND ";
  // When the id format has two or more levels, the upper bound is read from Next_Id, which
  // Valid_Last_Key fills; without that control the second id is used.
  if (from_edit->GetFormat().Max_levels() >= 2) {
    O_Control* next = Next_Id();
    sql += "(" + field + "  <=  " + Sql_Literal(next != nullptr ? next->GetAsText() : to) + ")";
  } else {
    sql += "(" + field + " <= " + Sql_Literal(to) + ")";
  }
  // Duplicates are found by the exact SQL and not by the displayed texts, so the same range on
  // another field is still accepted.
  for (int i = 0; i < list->Items_Count(); ++i)
    if (list->Get_Buffer_Latin_Item(i) == sql) {
      show_message("Condition is already exist", "Condition is already exist");
      return;
    }
  // Both stored values get the SQL; the Latin one is what the duplicate test and O_PFrmProp1DoIt
  // read back.
  list->insert_Item(list->Items_Count(), atext, ltext, sql, sql);
}

void TSQLWhere_Form::Remove_Item() {
  O_ListBox* list = Condition_List();
  if (list == nullptr) return;
  const int at = list->GetSelected_Item();
  // Without a selection the index is negative and nothing is removed.
  if (at < 0 || at >= list->Items_Count()) return;
  list->Delete_Item(at);
  list->Refresh_Lists();
}

// ---------------------------------------------------------------------------
// Handlers

void TSQLWhere_Form::O_PFrmProp1StartForm(QObject*) {
  if (O_ComboBox* combo = Condition_Compo()) {
    combo->clear_Lists();
    // One item per selection, none skipped, keeps the combo positions equal to the F_Selections
    // indexes that Chosen uses.
    for (int i = 0; i < F_Selections.count(); ++i) {
      const O_Selection_Data& data = *F_Selections.Get_Item(i);
      combo->Add_raw_Item(data.Dict->Id(), data.Dict->Id(), data.AObj_Name, data.LObj_Name);
    }
    combo->Refresh_Lists();
    if (combo->Items_Count() > 0) {
      combo->SetSelected_Item(0);
      // Called directly so that the id fields belong to the first entity before the user touches
      // the combo.
      Set_Controls(combo);
    }
  }
  // Conditions from the caller's list are shown again, so the user extends or trims the earlier
  // choice instead of starting over.
  if (O_ListBox* list = Condition_List(); list != nullptr && F_Selection_List != nullptr) {
    list->Clear_list();
    copy_items(*F_Selection_List, *list);
    list->Refresh_Lists();
  }
}

void TSQLWhere_Form::Set_Controls(O_PreControl*) {
  O_Selection_Data* chosen = Chosen();
  if (chosen == nullptr) return;
  for (O_EDIT* edit : {From_Id_Edit(), To_Id_Edit()}) {
    if (edit == nullptr) continue;
    // Dictionary id, field and table are set before Load_From_Dict and Init_Data, so both work on
    // the new entity and no id of the previous one is carried over.
    edit->SetDict_ID(chosen->Dict->Id());
    edit->SetFld_Name(chosen->Master_Fld_Name);
    edit->SetMaster_Table_Info(chosen->Table_Info);
    edit->Load_From_Dict();
    edit->Init_Data();
  }
  for (O_Control* name : {ID_NAME(), To_Id_Display()}) {
    if (name == nullptr) continue;
    // The name controls take both language fields of the entry, so the name beside each id comes
    // from the same entity as the id.
    name->SetFld_Name_Arab(chosen->Dict->Name_AFld_Name);
    name->SetFld_Name_Latin(chosen->Dict->Name_LFld_Name);
    name->Init_Data();
  }
}

void TSQLWhere_Form::Valid_First_Key(O_PreControl* Sender, T_Logic& Ok) {
  // The answer of Execute_Error to the check's status decides whether the field is accepted.
  Ok = Execute_Error(Valid_first_Id(dynamic_cast<O_CustomControl*>(Sender), kLogicFalse));
}

void TSQLWhere_Form::Valid_Last_Key(O_PreControl* Sender, T_Logic& Ok) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  Ok = Execute_Error(Valid_last_Id(control, kLogicFalse));
  if (control == nullptr || control->GetDictionary() == nullptr) return;
  if (O_Control* next = Next_Id()) {
    control->DoScreen2Buffer();
    // Keeps Next_Id in step with the last id; Add_To_Condition_List reads it as the upper bound
    // for formats of several levels.
    next->SetAsText(control->GetAsText());
  }
}

void TSQLWhere_Form::O_PFrmProp1DoIt(QObject*) {
  // Rebuilt from the list at each confirmation, in list order, so removed conditions do not
  // linger.
  F_SQL_Where.clear();
  if (O_ListBox* list = Condition_List())
    for (int i = 0; i < list->Items_Count(); ++i) F_SQL_Where.push_back(list->Get_Buffer_Latin_Item(i));
  // This flag alone marks a confirmed dialog; closing it any other way leaves the flag unset and
  // the result empty.
  F_Ok = kLogicTrue;
  Set_Modal_Result(1);
  hide();
}

// ---------------------------------------------------------------------------

std::unique_ptr<TStringList> Get_Selection_SQL_Where(const TStringList& Selection_List, O_PreListBox* List) {
  auto result = std::make_unique<TStringList>();
  U_Abs_form* owner = List != nullptr ? Get_Owner_U_Abs_Form(List) : nullptr;
  // The dialog runs on the session of the form that owns the list; without a list or an owner it
  // takes the default session.
  const std::string session_id = owner != nullptr ? owner->Getsession_id() : Default_Session_Id();
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TQ_ABSSQL", nullptr, session_id);
  auto* form = dynamic_cast<TSQLWhere_Form*>(made.get());
  if (form == nullptr) return result;
  if (owner != nullptr) {
    // The dialog takes over the owner's module ids, so it runs under the module that opened it.
    form->form_data().f_Module_Id = owner->GetModule_Id();
    form->SetOwner_Module_Id(owner->GetOwner_Module_Id());
  }
  form->F_Selection_List = List;
  // Offers and earlier conditions must be in place before Start_Form, whose handler fills the
  // combo and the list from them.
  form->Assign_Selection_List(Selection_List);
  form->Set_Lang(List != nullptr ? List->GetLanguage() : Main_Data().Current_Language);
  form->Start_Form(form);
  form->Show_Form(kLogicFalse, kLogicTrue);
  // Cancelling returns an empty list and leaves the caller's list untouched. Confirming without
  // conditions also returns an empty list, but then clears the caller's list.
  if (form->F_Ok != kLogicTrue) return result;
  *result = form->F_SQL_Where;
  form->Assign_Selections(List);
  return result;
}

}  // namespace vdo
