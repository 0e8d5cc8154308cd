// The control-attributes editor (see ctrls_attributes_form.h).
#include "forms/editors/ctrls_attributes_form.h"

#include <memory>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/control_lists.h"
#include "controls/base/qt_text.h"
#include "controls/edits/code_edit.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/field_map.h"
#include "data/query_tables.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/engine/form_ctrl_security.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/table_grid.h"
#include "modules/popup_menu.h"
#include "session/sys_params.h"
#include "session/users.h"

namespace vdo::embedded {
extern const std::string_view forms_ctrls_attributes_json;
}  // namespace vdo::embedded

namespace vdo {

namespace {

constexpr const char* kTable = "S_CTRL_ATTR_TBL";
constexpr const char* kNo_Dict = "S_EMPTY_DATA";

const std::vector<Editor_Column>& attribute_columns() {
  static const std::vector<Editor_Column> columns = {
      {"CTRL_NAME", IS_EDIT, "CTRL_NAME", nullptr, "الإسم ", "Ctrl Name", true, CONTROL_IS_HIDDEN, 120},
      {"CTRL_CAPTION", IS_TEXT_EDIT, "", "", "العنوان", "Ctrl Caption", false, CONTROL_IS_DISPLAYED_NON_STOP, 190},
      {"CTRL_DATA_TYPE", IS_EDIT, "", nullptr, "نوع", "Type", false, CONTROL_IS_HIDDEN, 30},
      {"CHANGED", IS_CHECK, "CHANGED", nullptr, "تغيير", "Change", true, CONTROL_IS_EDITED, 50},
      {"CTRL_MODE", IS_COMBO, "CTRL_MODE", nullptr, "الحالة", "Status", true, CONTROL_IS_EDITED, 80},
      {"DEFAULT_VALUE", IS_EDIT, "DEFAULT_VALUE", nullptr, "القيمة الإفتراضية", "Default Value", true,
       CONTROL_IS_EDITED, 100},
      {"FORCE_DEFAULT", IS_CHECK, "FORCE_DEFAULT", nullptr, "الإلتزام", "Forced", true, CONTROL_IS_EDITED, 50},
      {"CTRL_CAP", IS_TEXT_EDIT, "CTRL_ACAPTION", "CTRL_LCAPTION", "عنوان المستخدم", "User Ctrl Caption", true,
       CONTROL_IS_EDITED, 140},
      {"PRN_ORDER", IS_NUM_EDIT, "PRN_ORDER", nullptr, "ترتيب الطباعة", "Prn. Order", true,
       CONTROL_IS_DISPLAYED_NON_STOP, 60},
      {"SAVED2DISK", IS_CHECK, "", nullptr, "", "", false, CONTROL_IS_HIDDEN, 30},
      {"COL11", IS_COUNTER_COLUMN, "", nullptr, "", "", false, CONTROL_IS_DISPLAYED_NON_STOP, 40},
      {"CTRL_WIDTH", IS_NUM_EDIT, "CTRL_WIDTH", nullptr, "العرض", "Width", true, CONTROL_IS_EDITED, 50},
      {"SAVE2DICT_TRANS", IS_CHECK, "SAVE2DICT_TRANS", nullptr, "تحفظ مع حركة العناصر", "Save To Dict Trans", true,
       CONTROL_IS_EDITED, 70},
      {"SEARCH_ORDER", IS_NUM_EDIT, "", nullptr, "ترتيب الطباعة", "Prn. Order", false, CONTROL_IS_ALWAYS_HIDDEN, 40},
      {"CAN_NOT_EDIT_MODE", IS_EDIT, "", nullptr, "", "", false, CONTROL_IS_HIDDEN, 20},
      {"S_SAVE_TRANS_LOG", IS_CHECK, "", nullptr, "حفظ التغييرات", "Save Changes", false, CONTROL_IS_EDITED, 60},
      {"CTRL_TYPE", IS_EDIT, "", nullptr, "الإسم ", "Ctrl Name", false, CONTROL_IS_HIDDEN, 60},
  };
  return columns;
}

// Left out of the list: a control hidden for good, or (without Show_Hidden)
// one hidden now.
bool skipped(const O_CustomControl* control, T_Logic show_hidden) {
  if (control->GetCtrl_Mode() == CONTROL_IS_ALWAYS_HIDDEN && control->Initial_Mode() == CONTROL_IS_ALWAYS_HIDDEN)
    return true;
  return show_hidden == kLogicFalse && control->GetCtrl_Mode() == CONTROL_IS_HIDDEN;
}

std::string or_name(const std::string& text, const std::string& name) { return text.empty() ? name : text; }

}  // namespace

const O_Form_Handlers& TCtrls_Attributes_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TCtrls_Attributes_Form;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("USER_IDValidate", &F::USER_IDValidate);
    t.Add("COMPANY_IDInitData", &F::COMPANY_IDInitData);
    t.Add("FORM_NAMEInitData", &F::FORM_NAMEInitData);
    return t;
  }();
  return table;
}

std::string TCtrls_Attributes_Form::Control_Type_Name(T_Control_Type type) { return enum_name(type); }

// ---------------------------------------------------------------------------
// Creation and start

void TCtrls_Attributes_Form::Create(QWidget* owner) {
  O_PForm::Create(owner);
  O_Grid* grid = Make_Editor_Grid(*this, kTable, attribute_columns());
  if (auto* modes = dynamic_cast<O_Combo_Column*>(grid->get_column_by_id("CTRL_MODE"))) {
    modes->Add_Item("", "", Utf8_To_Cp1256("بدون"), "Default");
    modes->Add_Item("D", "D", Utf8_To_Cp1256("لا يكتب"), "Disable");
    modes->Add_Item("H", "H", Utf8_To_Cp1256("إخفاء"), "Hide");
  }
  const auto pre = [this](void (TCtrls_Attributes_Form::*handler)(O_Column*, int, T_Logic&)) {
    return [this, handler](O_Column* col, int row, T_Logic& ok) { (this->*handler)(col, row, ok); };
  };
  using F = TCtrls_Attributes_Form;
  // Every cell but CHANGED needs its row changed; the kinds add their own.
  for (O_Column* column : grid->Cols())
    if (column->ID() != "CHANGED")
      column->SetOn_PreValid([this](O_Column*, int row, T_Logic& ok) { ok = Bool2Logic(Row_Changed(row)); });
  grid->get_column_by_id("CTRL_CAP")->SetOn_PreValid(pre(&F::Ctrl_Cap_PreValid));
  grid->get_column_by_id("CTRL_MODE")->SetOn_PreValid(pre(&F::CTRL_Mode_PreValid));
  grid->get_column_by_id("DEFAULT_VALUE")->SetOn_PreValid(pre(&F::DEFAULT_VALUE_PreValid));
  grid->get_column_by_id("DEFAULT_VALUE")->SetOn_Valid(pre(&F::DEFAULT_VALUE_Valid));
  grid->get_column_by_id("DEFAULT_VALUE")
      ->SetSearch_Query_Filter_Event(
          [this](O_PreControl* sender, O_Flds& flds) { DEFAULT_VALUESearch_Query_Filter_Event(sender, flds); });
  grid->get_column_by_id("FORCE_DEFAULT")->SetOn_PreValid(pre(&F::FORCE_DEFAULT_PreValid));
  grid->get_column_by_id("PRN_ORDER")->SetOn_PreValid(pre(&F::PRN_ORDER_PreValid));
  grid->get_column_by_id("CTRL_WIDTH")->SetOn_PreValid(pre(&F::Ctrl_Width_PreValid));
  grid->get_column_by_id("SAVE2DICT_TRANS")->SetOn_PreValid(pre(&F::Save2Dict_Trans_PreValid));
  grid->get_column_by_id("S_SAVE_TRANS_LOG")->SetOn_PreValid(pre(&F::Save2Dict_Trans_PreValid));
  grid->get_column_by_id("SEARCH_ORDER")->SetOn_PreValid(pre(&F::SEARCH_ORDER_PreValid));
  grid->SetKey_Flds_Event([this](O_Flds* flds) { Ctrls_GridKey_Flds_Event(flds); });
  grid->SetSaved_Row_Flds_Event([this](O_Flds* flds, int row) { CTRLS_GRIDSaved_Row_Flds_Event(flds, row); });
  Place_Editor_Grid(*this, grid, 8, 84, 760, 330);
  f_grid = grid;
}

void TCtrls_Attributes_Form::Start_Form(QObject* O) {
  // Reached only through an administrator's pop-up item, never a menu.
  set_full_permission();
  Frm = dynamic_cast<O_Form*>(Form_Parent());
  if (Frm != nullptr) {
    Frm_Name = Upper_Text(Frm->Form_Name());
    Setsession_id(Frm->Getsession_id());
  }
  O_PForm::Start_Form(O);
}

// ---------------------------------------------------------------------------
// Listing

int TCtrls_Attributes_Form::Add_Row(const std::string& name, const std::string& acaption,
                                    const std::string& lcaption, const std::string& type,
                                    const std::string& dict_id) {
  // An emptied grid may keep one empty row: it takes the first control.
  const int row = f_grid->Row_Count() > 0 ? f_grid->Get_New_Row() : f_grid->Add_Empty_Row();
  f_grid->Set_astext("CTRL_NAME", row, name);
  f_grid->Set_atext("CTRL_CAPTION", row, acaption);
  f_grid->Set_ltext("CTRL_CAPTION", row, lcaption);
  f_grid->Set_astext("CTRL_TYPE", row, type);
  f_grid->Set_aslogic("CHANGED", row, kLogicFalse);
  if (O_Column* value = f_grid->get_column_by_id("DEFAULT_VALUE")) value->Set_Cell_Dict_Id(row, dict_id);
  return row;
}

void TCtrls_Attributes_Form::Load_Ctrls_From_Form() {
  if (f_grid == nullptr) return;
  f_grid->Delete_grid_data();
  f_stored_params.clear();
  if (Frm == nullptr) return;
  const std::string page_a = Utf8_To_Cp1256("[صفحة]");
  for (O_PageControl* pages : Frm->findChildren<O_PageControl*>())
    for (int i = 0; i < pages->count(); ++i) {
      const std::string tab = From_QString(pages->tabText(i));
      Add_Row(Upper_Text(From_QString(pages->widget(i)->objectName())),
              page_a + or_name(pages->Get_Captions(i, Get_First_Language()), tab),
              "[Page]" + or_name(pages->Get_Captions(i, Get_Second_Language()), tab), "IS_PAGE", kNo_Dict);
    }

  if (O_Column* value = f_grid->get_column_by_id("DEFAULT_VALUE")) value->SetMulti_Dict(kLogicTrue);
  O_Controls sorted;
  for (O_CustomControl* control : Frm->Get_Controls())
    if (auto* data = dynamic_cast<O_Control*>(control)) sorted.add(data);
  sorted.Sort_By_Position();
  const int current = f_grid->Current_Row();
  std::vector<O_Custom_Grid*> grids;
  for (int i = 0; i < sorted.count(); ++i) {
    O_Control* control = sorted.Get_Index(i);
    if (skipped(control, Show_Hidden)) continue;
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) {
      grids.push_back(grid);
      continue;
    }
    const std::string name = control->Ctrl_Name();
    const std::string dict = control->GetDict_ID();
    const int row = Add_Row(name, or_name(control->Caption().AText(), name), or_name(control->Caption().LText(), name),
                            Control_Type_Name(control->Ctrl_Type()), dict.empty() ? kNo_Dict : dict);
    f_grid->Set_asint("CTRL_WIDTH", row, control->width());
    f_grid->Set_aslogic("SAVE2DICT_TRANS", row, control->F_Save2Dict_Trans);
    f_grid->Set_astext("CTRL_DATA_TYPE", row, Data_Type2Letter(control->Data_Type()));
    f_grid->Set_aslogic("SAVED2DISK", row, Bool2Logic(control->Saved2Disk()));
  }

  const std::string grid_a = Utf8_To_Cp1256("[جدول]");
  const std::string col_a = Utf8_To_Cp1256("[عمود]");
  for (O_Custom_Grid* grid : grids) {
    Add_Row(grid->Ctrl_Name(), grid_a + grid->Caption().AText(), "[Grid]" + grid->Caption().LText(),
            Control_Type_Name(grid->Ctrl_Type()), kNo_Dict);
    for (int i = 0; i < grid->columncount(); ++i) {
      O_Column* column = grid->get_column(i);
      if (column == nullptr || skipped(column, Show_Hidden)) continue;
      std::string dict = column->GetDict_ID();
      if (dict.empty()) {
        if (column->Data_Type() == IS_TEXT || column->Data_Type() == IS_MEMO) dict = kNo_Dict;
        if (column->Data_Type() == IS_NUMBER) dict = "S_LOCAL_AMOUNT";
      }
      const int row = Add_Row(column->Ctrl_Name(), col_a + column->Caption().AText(),
                              "[COL]" + column->Caption().LText(), Control_Type_Name(column->Ctrl_Type()), dict);
      f_grid->Set_astext("CAN_NOT_EDIT_MODE", row, grid->Max_Lines() > 1 ? "1" : "0");
      f_grid->Set_astext("CTRL_DATA_TYPE", row, Data_Type2Letter(column->Data_Type()));
      f_grid->Set_asint("CTRL_WIDTH", row, column->Col_Width());
      f_grid->Set_aslogic("SAVED2DISK", row, column->Saved());
      f_grid->Set_aslogic("SAVE2DICT_TRANS", row, column->F_Save2Dict_Trans);
    }
  }

  std::vector<o_button*> buttons;
  Get_Form_Secured_Buttons(Frm, buttons);
  for (o_button* button : buttons) {
    const std::string id = button->Btn_Id();
    const std::string a = or_name(or_name(button->Caption().AText(), button->Hint().AText()), id);
    const std::string l = or_name(or_name(button->Caption().LText(), button->Hint().LText()), id);
    const T_Control_Type type = button->ctrl_type() == IS_NONE ? IS_BUTTON : button->ctrl_type();
    Add_Row(id, Utf8_To_Cp1256("[زر]") + a, "[Btn]" + l, Control_Type_Name(type), kNo_Dict);
  }

  std::vector<o_popup_menu_item*> items;
  Get_Form_Secured_Menu_Items(Frm, items);
  for (o_popup_menu_item* item : items)
    Add_Row(Upper_Text(item->Name()), Utf8_To_Cp1256("[قائمة]") + item->acaption(), "[Menu]" + item->lcaption(),
            "IS_MENU", kNo_Dict);
  if (f_grid->Valid_row_Location(current) == kLogicTrue) f_grid->Set_Current_Row(current);
}

int TCtrls_Attributes_Form::Load_Ctrls_From_Disk() {
  if (f_grid == nullptr) return 0;
  const std::string session = Getsession_id();
  O_Flds keys;
  Key_Flds(keys);
  if (const int rc = Check_Key_Flds(keys); rc != 0) return rc;
  if (Check_Table_Exist(session, kTable) != 0) return 0;
  const TStringList lines = {"Select A.*", std::string("From &") + kTable + " A", "Where A.COMP_ID = ##COMP_ID",
                             "And A.FORM_NAME = ##FORM_NAME", "And A.USER_ID = ##USER_ID"};
  O_Data_Table rows;
  if (const int rc = Load_Sql2Data_Table_Flds(session, lines, &keys, rows); rc != 0) return rc;
  for (int stored = 0; stored < rows.Rows_Count(); ++stored) {
    const std::string name = rows.Get_Cell_AsText("CTRL_NAME", stored);
    int row = 0;
    for (int r = 1; r <= f_grid->Row_Count() && row == 0; ++r)
      if (f_grid->Get_astext("CTRL_NAME", r) == name) row = r;
    if (row == 0) continue;
    if (O_Column* value = f_grid->get_column_by_id("DEFAULT_VALUE")) value->Set_Cell_Dict_Id(row, kNo_Dict);
    f_grid->Set_aslogic("CHANGED", row, rows.Get_Cell_AsLogic("CHANGED", stored));
    f_grid->Set_atext("CTRL_CAP", row, rows.Get_Cell_AsText("CTRL_ACAPTION", stored));
    f_grid->Set_ltext("CTRL_CAP", row, rows.Get_Cell_AsText("CTRL_LCAPTION", stored));
    f_grid->Set_astext("CTRL_MODE", row, Trim_Text(rows.Get_Cell_AsText("CTRL_MODE", stored)));
    f_grid->Set_astext("DEFAULT_VALUE", row, rows.Get_Cell_AsText("DEFAULT_VALUE", stored));
    f_grid->Set_aslogic("FORCE_DEFAULT", row, rows.Get_Cell_AsLogic("FORCE_DEFAULT", stored));
    f_grid->Set_asint("PRN_ORDER", row, rows.Get_Cell_AsInt("PRN_ORDER", stored));
    f_grid->Set_asint("CTRL_WIDTH", row, rows.Get_Cell_AsInt("CTRL_WIDTH", stored));
    f_grid->Set_aslogic("SAVE2DICT_TRANS", row, rows.Get_Cell_AsLogic("SAVE2DICT_TRANS", stored));
    const std::string params = rows.Get_Cell_AsText("S_PARAM", stored);
    f_stored_params[name] = params;
    if (!params.empty()) {
      O_Flds param;
      param.Add_Text_Fld("S_PARAM", params);
      f_grid->Set_aslogic("S_SAVE_TRANS_LOG", row, param.get_logic_param("S_PARAM", "S_SAVE_TRANS_LOG"));
    }
  }
  f_grid->update();
  return 0;
}

std::string TCtrls_Attributes_Form::Key_User_Id() {
  const std::string id = Control_Text(dynamic_cast<O_Control*>(Get_Control("USER_ID")));
  return id.empty() ? "NO" : id;
}

void TCtrls_Attributes_Form::Key_Flds(O_Flds& keys) {
  keys.Add_Text_Fld("COMP_ID", Control_Text(dynamic_cast<O_Control*>(Get_Control("COMPANY_ID"))));
  keys.Add_Text_Fld("FORM_NAME", Control_Text(dynamic_cast<O_Control*>(Get_Control("FORM_NAME"))));
  keys.Add_Text_Fld("USER_ID", Key_User_Id());
}

// ---------------------------------------------------------------------------
// Saving

int TCtrls_Attributes_Form::Save_Attributes() {
  if (f_grid == nullptr) return 0;
  const std::string session = Getsession_id();
  O_Flds keys;
  Key_Flds(keys);
  if (const int rc = Check_Key_Flds(keys); rc != 0) return rc;
  const std::string comp = keys.AsText("COMP_ID");
  const std::string form = keys.AsText("FORM_NAME");
  if (const int rc = Delete_Table_Recs(session, kTable, &keys, ""); rc != 0) return rc;
  // The stored rows are gone: every listed row is written anew.
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (O_Row_Info* info = f_grid->Get_Row_Info(row)) info->SetExist(kLogicFalse);
    if (f_grid->Get_aslogic("CHANGED", row) != kLogicTrue) f_grid->Set_Row_Changed(row, kLogicFalse);
  }
  if (const int rc = f_grid->Save_Grid(); rc != 0) return rc;
  O_Flds unused;
  unused.Add_Text_Fld("COMP_ID", comp);
  unused.Add_Text_Fld("FORM_NAME", form);
  unused.Add_Text_Fld("CHANGED", "0");
  if (const int rc = Delete_Table_Recs(session, kTable, &unused, ""); rc != 0) return rc;
  Add_Ctrl_Attr_Form(form);
  return 0;
}

// ---------------------------------------------------------------------------
// Handlers

void TCtrls_Attributes_Form::O_PFrmProp1StartForm(QObject*) {
  if (Panel() != nullptr)
    if (O_UserBtn* clear = Panel()->Button("SYS_BTN_CLEAR_FORM")) clear->SetVisible(false);
  Load_Ctrls_From_Form();
  Execute_Error(Load_Ctrls_From_Disk());
  if (Frm != nullptr && Frm->form_data().Form_Type == ftSearch_Form && f_grid != nullptr) {
    for (const char* id : {"DEFAULT_VALUE", "FORCE_DEFAULT", "PRN_ORDER", "SEARCH_ORDER", "SAVE2DICT_TRANS"})
      if (O_Column* column = f_grid->get_column_by_id(id)) {
        column->SetCtrl_Mode(CONTROL_IS_ALWAYS_HIDDEN);
        column->SetStart_Mode(CONTROL_IS_ALWAYS_HIDDEN);
      }
    if (auto* modes = dynamic_cast<O_Combo_Column*>(f_grid->get_column_by_id("CTRL_MODE"))) modes->Delete_Item(1);
    f_grid->resize(f_grid->width() - 300, f_grid->height());
    resize(width() - 300, height());
    const T_Language language = GetLanguage();
    Set_Lang(LATIN);
    Set_Lang(language);
    f_grid->Adjust_Grid();
  }
  auto* user = dynamic_cast<O_Control*>(Get_Control("USER_ID"));
  if (user == nullptr) return;
  user->Enable_Ctrl();
  const std::string module = Frm != nullptr ? Frm->GetOwner_Module_Id() : std::string();
  if (Current_User().Is_Super(module) != kLogicTrue) {
    user->Disable_Ctrl();
    user->SetAsText(Get_Session_User_Id(Getsession_id()));
    user->Force_DoValidate();
  }
}

void TCtrls_Attributes_Form::O_PFrmProp1DoIt(QObject*) { SetOp_error(Save_Attributes()); }

void TCtrls_Attributes_Form::O_PFrmProp1After_Commit(QObject*) {
  // Shown modally: the run ends.
  Set_Modal_Result(0);
  hide();
}

void TCtrls_Attributes_Form::USER_IDValidate(O_PreControl* sender, T_Logic& ok) {
  auto* control = dynamic_cast<O_Control*>(sender);
  if (control == nullptr || control->Is_Value_Changed() != kLogicTrue) return;
  O_Flds row;
  ok = Validate_Obj_Code(*this, control, dynamic_cast<O_Control*>(Get_Control("USER_NAME")), row);
  if (ok != kLogicTrue) return;
  Load_Ctrls_From_Form();
  Execute_Error(Load_Ctrls_From_Disk());
}

void TCtrls_Attributes_Form::COMPANY_IDInitData(O_PreControl* sender) {
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsText(Get_Session_Comp_Id(Getsession_id()));
}

void TCtrls_Attributes_Form::FORM_NAMEInitData(O_PreControl* sender) {
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsText(Frm_Name);
}

void TCtrls_Attributes_Form::Ctrls_GridKey_Flds_Event(O_Flds* Flds) {
  if (Flds != nullptr) Key_Flds(*Flds);
}

void TCtrls_Attributes_Form::CTRLS_GRIDSaved_Row_Flds_Event(O_Flds* Flds, int Row_No) {
  if (Flds == nullptr || f_grid == nullptr) return;
  // Sub-parameters written by others (the search status) stay.
  const auto stored = f_stored_params.find(f_grid->Get_astext("CTRL_NAME", Row_No));
  if (Flds->Fld_By_Name("S_PARAM") == nullptr)
    Flds->Add_Text_Fld("S_PARAM", stored != f_stored_params.end() ? stored->second : std::string());
  Flds->put_logic_param("S_PARAM", "S_SAVE_TRANS_LOG", f_grid->Get_aslogic("S_SAVE_TRANS_LOG", Row_No));
  Flds->put_text_param("S_PARAM", "CTRL_TYPE", f_grid->Get_astext("CTRL_TYPE", Row_No));
}

// ---------------------------------------------------------------------------
// Editing rules

bool TCtrls_Attributes_Form::Row_Changed(int row) {
  return f_grid != nullptr && f_grid->Get_aslogic("CHANGED", row) == kLogicTrue;
}

bool TCtrls_Attributes_Form::Structure_Row(int row) {
  const std::string type = f_grid != nullptr ? Upper_Text(f_grid->Get_astext("CTRL_TYPE", row)) : std::string();
  return type.find("GRID") != std::string::npos || type == "IS_PAGE" || type == "IS_BUTTON" || type == "IS_MENU";
}

void TCtrls_Attributes_Form::Ctrl_Cap_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  OK = Bool2Logic(Row_Changed(Row_No) && !Structure_Row(Row_No));
}

void TCtrls_Attributes_Form::CTRL_Mode_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  OK = Bool2Logic(Row_Changed(Row_No) && f_grid->Get_astext("CAN_NOT_EDIT_MODE", Row_No) != "1");
}

void TCtrls_Attributes_Form::DEFAULT_VALUE_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  Ctrl_Cap_PreValid(Col, Row_No, OK);
  if (OK == kLogicTrue) Bind_Default_Cell(Row_No);
}

void TCtrls_Attributes_Form::FORCE_DEFAULT_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  Ctrl_Cap_PreValid(Col, Row_No, OK);
}

void TCtrls_Attributes_Form::Ctrl_Width_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  Ctrl_Cap_PreValid(Col, Row_No, OK);
}

void TCtrls_Attributes_Form::Save2Dict_Trans_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  Ctrl_Cap_PreValid(Col, Row_No, OK);
}

void TCtrls_Attributes_Form::PRN_ORDER_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  OK = Bool2Logic(Row_Changed(Row_No));
  if (OK != kLogicTrue || f_grid->Get_ltext("CTRL_CAPTION", Row_No).find("[COL]") == std::string::npos) return;
  auto* column = dynamic_cast<O_Column*>(Row_Control(Row_No));
  auto* grid = column != nullptr ? dynamic_cast<O_Grid*>(column->Parent_Grid()) : nullptr;
  if (grid != nullptr && (!grid->SQL_Retrieve().empty() || grid->Has_Key_Flds_Event())) OK = kLogicFalse;
}

void TCtrls_Attributes_Form::SEARCH_ORDER_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  OK = Bool2Logic(Row_Changed(Row_No));
  if (OK != kLogicTrue || f_grid->Get_ltext("CTRL_CAPTION", Row_No).find("[COL]") == std::string::npos) return;
  O_CustomControl* column = Row_Control(Row_No);
  if (column != nullptr && column->GetFld_Name_Arab().empty()) OK = kLogicFalse;
}

O_CustomControl* TCtrls_Attributes_Form::Row_Control(int row) {
  if (Frm == nullptr || f_grid == nullptr) return nullptr;
  const std::string name = f_grid->Get_astext("CTRL_NAME", row);
  if (O_CustomControl* control = Frm->Get_Control(name)) return control;
  for (O_CustomControl* control : Frm->Get_Controls())
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control))
      if (O_Column* column = grid->get_column_by_id(name)) return column;
  return nullptr;
}

void TCtrls_Attributes_Form::Bind_Default_Cell(int row) {
  O_Column* value = f_grid->get_column_by_id("DEFAULT_VALUE");
  if (value == nullptr) return;
  O_CustomControl* control = Row_Control(row);
  O_Dict* dict = control != nullptr ? control->GetDictionary() : nullptr;
  if (dict != nullptr) {
    value->SetSearch_ID(control->GetSearch_Id());
    value->Set_Cell_Dict_Id(row, control->GetDict_ID());
  } else {
    value->SetSearch_ID("");
    value->Set_Cell_Dict_Id(row, kNo_Dict);
  }
  value->Set_Format();
}

void TCtrls_Attributes_Form::DEFAULT_VALUE_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  O_CustomControl* control = Row_Control(Row_No);
  O_Dict* dict = control != nullptr ? control->GetDictionary() : nullptr;
  const std::string code = Col != nullptr ? Trim_Text(Col->Get_AsText(Row_No)) : std::string();
  if (dict == nullptr || code.empty() || dict->Table_Info() == nullptr) return;
  O_Flds found;
  OK = Execute_Error(Get_Dict_Code_Rec_Filtered(dict, code, "", found, control->F_Disable_Prefix));
  if (OK == kLogicTrue && Col != nullptr) Col->SetSearch_ID("");
}

void TCtrls_Attributes_Form::DEFAULT_VALUESearch_Query_Filter_Event(O_PreControl* Sender, O_Flds&) {
  auto* column = dynamic_cast<O_Column*>(Sender);
  if (column == nullptr) return;
  column->SetSQL_Where("");
  auto* edit = dynamic_cast<O_EDIT*>(Row_Control(column->Current_Cell()));
  O_Dict* dict = edit != nullptr ? edit->GetDictionary() : nullptr;
  if (dict == nullptr || dict->Table_Info() == nullptr || dict->Is_Dict_User_Defined() != kLogicTrue) return;
  column->SetSQL_Where(dict->Dict_Filter("", edit->F_Disable_Prefix));
}

// ---------------------------------------------------------------------------
// Registration

void Register_Ctrls_Attributes_Screen() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition("TCTRLS_ATTRIBUTES_FORM", "ctrls_attributes_form.json",
                             embedded::forms_ctrls_attributes_json);
  Register_Screen_Class<TCtrls_Attributes_Form>("TCTRLS_ATTRIBUTES_FORM");
}

}  // namespace vdo
