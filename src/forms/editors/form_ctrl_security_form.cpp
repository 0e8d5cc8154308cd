// The control-security editor (see form_ctrl_security_form.h).
#include "forms/editors/form_ctrl_security_form.h"

#include <memory>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/qt_text.h"
#include "controls/edits/combo_box.h"
#include "controls/paint/pictures.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "controls/services/screen.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/field_map.h"
#include "data/query_tables.h"
#include "data/statements.h"
#include "data/table_names.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/engine/form_ctrl_security.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/image_column.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/grid_security.h"
#include "grids/tools/grid_values.h"
#include "modules/popup_menu.h"
#include "session/sys_params.h"

namespace vdo::embedded {
extern const std::string_view forms_form_ctrl_security_json;
}  // namespace vdo::embedded

namespace vdo {

namespace {

// The existence check, the grid, the select and both deletes share this name, so they work on one
// table.
constexpr const char* kTable = "S_FORM_CTRL_SECURITY_TBL";

// Columns with saved false (caption, counter, picture, type) exist only for display. The saved
// ones give a row its control name, action, choice and menu id; the company, form name, user and
// object type are not columns and come from Ctrls_GridKey_Flds_Event. ACTION_CHOICE is the one
// column in edited mode.
const std::vector<Editor_Column>& security_columns() {
  static const std::vector<Editor_Column> columns = {
      {"CTRL_NAME", IS_EDIT, "CTRL_NAME", nullptr, "الإسم ", "Ctrl Name", true, CONTROL_IS_ALWAYS_HIDDEN, 120},
      {"CTRL_CAPTION", IS_TEXT_EDIT, "", "", "العنوان", "Ctrl Caption", false, CONTROL_IS_DISPLAYED_NON_STOP, 260},
      {"COL11", IS_COUNTER_COLUMN, "", nullptr, "", "", false, CONTROL_IS_DISPLAYED_NON_STOP, 40},
      {"CTRL_GLYPH", IS_PICTURE, "", nullptr, "الصورة", "Image", false, CONTROL_IS_DISPLAYED_NON_STOP, 50},
      {"ACTION_ID", IS_EDIT, "ACTION_ID", nullptr, "الإجراء", "Action", true, CONTROL_IS_HIDDEN, 60},
      {"ACTION_CHOICE", IS_COMBO, "ACTION_CHOICE", nullptr, "السماحية", "Permission", true, CONTROL_IS_EDITED, 100},
      {"MENU_ID", IS_EDIT, "MENU_ID", nullptr, "menu", "menu", true, CONTROL_IS_HIDDEN, 60},
      {"CTRL_CLASS_TYPE", IS_COMBO, "", nullptr, "النوع", "Type", false, CONTROL_IS_DISPLAYED_NON_STOP, 90},
  };
  return columns;
}

// The caption without "&"; else the hint.
std::string shown_caption(const std::string& caption, const std::string& hint) {
  // The hint is used only when nothing but blanks is left: "&Save" gives "Save", while "&" alone
  // gives the hint.
  const std::string text = Remove_Char(caption, '&');
  return Trim_Text(text).empty() ? hint : text;
}

}  // namespace

// The table is built on the first call and shared by every instance, which works because it holds
// member pointers and no object state. The grid's events and the USER_NO filters are not in it;
// Create attaches those as lambdas bound to this object.
const O_Form_Handlers& TForm_Ctrl_Security::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TForm_Ctrl_Security;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("USER_NOValidate", &F::USER_NOValidate);
    t.Add("COMPANY_IDInitData", &F::COMPANY_IDInitData);
    t.Add("FORM_NAMEInitData", &F::FORM_NAMEInitData);
    t.Add("Ctrl_TypeInitData", &F::Ctrl_TypeInitData);
    t.Add("OBJ_TYPEInitData", &F::OBJ_TYPEInitData);
    t.Add("OBJ_TYPEChangeValue", &F::OBJ_TYPEChangeValue);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Creation and start

void TForm_Ctrl_Security::Create(QWidget* owner) {
  O_PForm::Create(owner);
  O_Grid* grid = Make_Editor_Grid(*this, kTable, security_columns());
  // The first argument is the value Save_Security and Load_Ctrls work with: "0" marks a row that
  // is not to be stored.
  if (auto* choice = dynamic_cast<O_Combo_Column*>(grid->get_column_by_id("ACTION_CHOICE"))) {
    choice->Add_Item("0", "0", Utf8_To_Cp1256("بدون"), "None");
    choice->Add_Item("1", "1", Utf8_To_Cp1256("لا"), "Off");
    choice->Add_Item("2", "2", Utf8_To_Cp1256("نعم"), "On");
    choice->SetInit_Event([this](O_Value& value) { ACTION_CHOICEInit_Event(value); });
  }
  // These values must match the class_type numbers Load_Ctrls passes to Add_Row: 1 for buttons, 2
  // for menu items, 3 for pages.
  if (auto* kind = dynamic_cast<O_Combo_Column*>(grid->get_column_by_id("CTRL_CLASS_TYPE"))) {
    kind->Add_Item("1", "1", Utf8_To_Cp1256("زر"), "Button");
    kind->Add_Item("2", "2", Utf8_To_Cp1256("قائمة"), "Menu");
    kind->Add_Item("3", "3", Utf8_To_Cp1256("صفحة"), "Page");
  }
  grid->get_column_by_id("ACTION_ID")->SetInit_Event([this](O_Value& value) { ACTION_IDInit_Event(value); });
  grid->get_column_by_id("MENU_ID")->SetInit_Event([this](O_Value& value) { ACTION_IDInit_Event(value); });
  // The grid has no columns for the key fields, so without this event its saved rows would lack
  // the company, form name, user and object type.
  grid->SetKey_Flds_Event([this](O_Flds* flds) { Ctrls_GridKey_Flds_Event(flds); });
  Place_Editor_Grid(*this, grid, 8, 148, 584, 290);
  // Load_Ctrls and Save_Security test this pointer and return early while it is null.
  f_grid = grid;
  if (auto* user = dynamic_cast<O_Control*>(Get_Control("USER_NO"))) {
    user->SetSearch_Query_Filter_Event(
        [this](O_PreControl* sender, O_Flds& flds) { USER_NOSearch_Query_Filter_Event(sender, flds); });
    user->Setvalid_Filter_Event([this](O_PreControl* sender) { USER_NOValid_Filter_Event(sender); });
  }
}

// Settles what is being secured and on which session before the base start runs. The handlers for
// the start, the company and the form name read the session, Grid and Frm, so these must be in
// place first. Grid has to be set by the opener before this call; when it is null, the parent form
// is the target.
void TForm_Ctrl_Security::Start_Form(QObject* O) {
  // Reached only through an administrator's pop-up item, never a menu.
  set_full_permission();
  if (Grid != nullptr) {
    SetForm_Parent(dynamic_cast<o_preForm*>(Get_Parent_Form(Grid)));
    Setsession_id(Grid->session_id());
  } else {
    Frm = Form_Parent();
    if (Frm != nullptr) Setsession_id(Frm->Getsession_id());
  }
  User = Get_Session_User_Id(Getsession_id());
  O_PForm::Start_Form(O);
}

// Grid wins when set, and its full name is used as it comes; only a screen's name is upper-cased
// here. With neither target the result is empty. FORM_NAMEInitData puts the result in the control
// that Key_Flds later reads.
std::string TForm_Ctrl_Security::Secured_Name() {
  if (Grid != nullptr) return Get_Grid_Full_Name(Grid);
  return Frm != nullptr ? Upper_Text(Frm->Form_Name()) : std::string();
}

std::string TForm_Ctrl_Security::Obj_Type() {
  const std::string type = Control_Text(dynamic_cast<O_Control*>(Get_Control("OBJ_TYPE")));
  return type.empty() ? "U" : type;
}

// Reads the controls at the moment of the call. The stored read, the deletes and the grid's saved
// rows all take their key from here; if one of them used a different key, a save could leave old
// rows beside the new ones.
void TForm_Ctrl_Security::Key_Flds(O_Flds& keys) {
  keys.Add_Text_Fld("COMP_NO", Control_Text(dynamic_cast<O_Control*>(Get_Control("COMPANY_ID"))));
  keys.Add_Text_Fld("FORM_NAME", Control_Text(dynamic_cast<O_Control*>(Get_Control("FORM_NAME"))));
  keys.Add_Text_Fld("USER_NO", Control_Text(dynamic_cast<O_Control*>(Get_Control("USER_NO"))));
  keys.Add_Text_Fld("OBJ_TYPE", Obj_Type());
}

// ---------------------------------------------------------------------------
// Listing

int TForm_Ctrl_Security::Add_Row(const std::string& name, const std::string& acaption, const std::string& lcaption,
                                 int class_type, const std::string& menu_id) {
  // An emptied grid may keep one empty row: it takes the first control.
  const int row = f_grid->Row_Count() > 0 ? f_grid->Get_New_Row() : f_grid->Add_Empty_Row();
  f_grid->Set_astext("CTRL_NAME", row, name);
  f_grid->Set_atext("CTRL_CAPTION", row, acaption);
  f_grid->Set_ltext("CTRL_CAPTION", row, lcaption);
  // Every listed row carries the same action; what differs between rows is the choice.
  f_grid->Set_astext("ACTION_ID", row, "ON_OFF");
  f_grid->Set_astext("CTRL_CLASS_TYPE", row, std::to_string(class_type));
  f_grid->Set_astext("MENU_ID", row, menu_id);
  return row;
}

// Works in two stages: it lists the controls found on the live screen or grid, then lays the
// stored choices over the rows by control name. USER_NOValidate calls it after each accepted
// change of user, so the choices shown belong to the current key.
void TForm_Ctrl_Security::Load_Ctrls() {
  if (f_grid == nullptr) return;
  // Emptied before the CTRL_TYPE test, so any selection but the first item leaves an empty list.
  f_grid->Delete_grid_data();
  auto* kind = dynamic_cast<O_PreComboBox*>(Get_Control("CTRL_TYPE"));
  if (kind == nullptr || kind->GetSelected_Item() != 0) return;
  const T_Language shown = GetLanguage();
  // The shown language's caption falls back to the name.
  const auto captions = [shown](std::string a, std::string l, const std::string& name) {
    // Only the shown language is filled in: when the first language is shown, a blank first
    // caption becomes the control's name and a blank second caption stays blank.
    if (shown == Get_First_Language() && Trim_Text(a).empty()) a = name;
    if (shown != Get_First_Language() && Trim_Text(l).empty()) l = name;
    return std::make_pair(a, l);
  };
  // Pages are listed only for a screen, and come before its buttons and menu items.
  if (Grid == nullptr && Frm != nullptr)
    for (O_PageControl* pages : Frm->findChildren<O_PageControl*>())
      for (int i = 0; i < pages->count(); ++i) {
        const std::string tab = From_QString(pages->tabText(i));
        const std::string a = pages->Get_Captions(i, Get_First_Language());
        const std::string l = pages->Get_Captions(i, Get_Second_Language());
        // The tab's visible text stands in for whichever caption is empty. The page is identified
        // by its widget's object name, upper-cased, not by its position, so reordering tabs does
        // not move a stored choice to another page.
        Add_Row(Upper_Text(From_QString(pages->widget(i)->objectName())), a.empty() ? tab : a, l.empty() ? tab : l,
                3, "TAB");
      }

  std::vector<o_button*> buttons;
  if (Grid != nullptr) Get_Grid_Secured_Buttons(Grid, buttons);
  else Get_Form_Secured_Buttons(Frm, buttons);
  auto* glyphs = dynamic_cast<O_Image_Column*>(f_grid->get_column_by_id("CTRL_GLYPH"));
  for (o_button* button : buttons) {
    // Two fallbacks apply in turn: a button without a caption shows its hint, and if that is blank
    // too, the shown language gets the button id.
    const auto [a, l] = captions(shown_caption(button->Caption().AText(), button->Hint().AText()),
                                 shown_caption(button->Caption().LText(), button->Hint().LText()), button->Btn_Id());
    const int row = Add_Row(button->Btn_Id(), a, l, 1, "BTN");
    if (glyphs != nullptr) {
      T_Picture picture;
      picture.Assign(button->Glyph());
      glyphs->set_picture(row, picture);
    }
  }

  std::vector<o_popup_menu_item*> items;
  if (Grid != nullptr) Get_Grid_Secured_Menu_Items(Grid, items);
  else Get_Form_Secured_Menu_Items(Frm, items);
  for (o_popup_menu_item* item : items) {
    const auto [a, l] = captions(item->acaption(), item->lcaption(), item->Name());
    Add_Row(item->Name(), a, l, 2, "MENU");
  }

  // Tested only after the listing, so the controls still appear when the table does not exist.
  if (F_Security_table_Exist != kLogicTrue) {
    Execute_Error(kErr_No_Table);
    return;
  }
  O_Flds keys;
  Key_Flds(keys);
  if (Execute_Error(Check_Key_Flds(keys)) != kLogicTrue) return;
  // A name not listed as having security rows needs no query; its rows keep the choices they were
  // listed with. Save_Security adds the name to that list.
  if (Is_Ctrl_Security_Form(keys.AsText("FORM_NAME")) != kLogicTrue) return;
  // Each ## name is filled from the field of the same name in keys, so the names here must match
  // those Key_Flds adds.
  const TStringList lines = {"Select A.CTRL_NAME, A.ACTION_CHOICE", std::string("From &") + kTable + " A",
                             "Where A.COMP_NO = ##COMP_NO", "And A.FORM_NAME = ##FORM_NAME",
                             "And A.USER_NO = ##USER_NO", "And A.OBJ_TYPE = ##OBJ_TYPE"};
  O_Data_Table rows;
  if (Execute_Error(Load_Sql2Data_Table_Flds(Getsession_id(), lines, &keys, rows)) != kLogicTrue) return;
  // Names are compared upper-cased on both sides, and a stored choice goes to the first matching
  // row only. A stored row whose control is no longer listed is passed over.
  for (int stored = 0; stored < rows.Rows_Count(); ++stored) {
    const std::string name = Upper_Text(rows.Get_Cell_AsText("CTRL_NAME", stored));
    for (int row = 1; row <= f_grid->Row_Count(); ++row)
      if (Upper_Text(f_grid->Get_astext("CTRL_NAME", row)) == name) {
        f_grid->Set_astext("ACTION_CHOICE", row, Trim_Text(rows.Get_Cell_AsText("ACTION_CHOICE", stored)));
        break;
      }
  }
  f_grid->update();
}

// ---------------------------------------------------------------------------
// Saving

int TForm_Ctrl_Security::Save_Security() {
  // Replaces the key's rows as a whole instead of updating them one by one. Each step returns its
  // status at once, so the later steps run only after the earlier ones succeeded.
  if (F_Security_table_Exist != kLogicTrue || f_grid == nullptr) return kErr_No_Table;
  const std::string session = Getsession_id();
  O_Flds keys;
  Key_Flds(keys);
  // Must come before the first delete, so that a refused id changes nothing.
  if (const int rc = Check_Key_Flds(keys); rc != 0) return rc;
  // The delete covers the whole key, not just the listed controls, so stored rows of controls that
  // have since left the screen go as well.
  if (const int rc = Delete_Table_Recs(session, kTable, &keys, ""); rc != 0) return rc;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    // The stored rows were just deleted, so each row is marked as not existing; otherwise the grid
    // could take one for a record still to be updated.
    if (O_Row_Info* info = f_grid->Get_Row_Info(row)) info->SetExist(kLogicFalse);
    // A "0" row is marked unchanged to keep it out of the save. With choices "0", "1" and "2" on
    // three rows, the last two are left for writing.
    if (Trim_Text(f_grid->Get_astext("ACTION_CHOICE", row)) == "0") f_grid->Set_Row_Changed(row, kLogicFalse);
  }
  if (const int rc = f_grid->Save_Grid(); rc != 0) return rc;
  // The key plus ACTION_CHOICE "0" limits this second delete to rows without a choice; the "1" and
  // "2" rows just written stay.
  O_Flds none;
  none.Add_Flds(keys);
  none.Add_Text_Fld("ACTION_CHOICE", "0");
  if (const int rc = Delete_Table_Recs(session, kTable, &none, ""); rc != 0) return rc;
  // Reached only when every step succeeded. Load_Ctrls asks this list before it reads, so without
  // the entry the new rows would not be shown when the name is opened again.
  Add_Ctrl_Security_Form(keys.AsText("FORM_NAME"));
  return 0;
}

// ---------------------------------------------------------------------------
// Handlers

void TForm_Ctrl_Security::O_PFrmProp1StartForm(QObject*) {
  // Table_Info_Exist answers 0 when the table is there, hence the comparison. The flag is set once
  // at start; listing and saving rely on it without asking again.
  F_Security_table_Exist = Bool2Logic(Table_Info_Exist(Getsession_id(), kTable) == 0);
  if (f_grid != nullptr) {
    f_grid->SetTable_Info_Name(kTable);
    if (auto* glyphs = dynamic_cast<O_Image_Column*>(f_grid->get_column_by_id("CTRL_GLYPH")))
      glyphs->SetStretch(false);
  }
}

// The status of the save becomes the operation's error, which is how a failed step is reported to
// the process.
void TForm_Ctrl_Security::O_PFrmProp1DoIt(QObject*) { SetOp_error(Save_Security()); }

void TForm_Ctrl_Security::O_PFrmProp1After_Commit(QObject*) { Do_Clear_Form(this); }

// Checks the chosen code, shows its user type, then rebuilds the list for the new key. A refused
// code returns before the rebuild, leaving the list as it was.
void TForm_Ctrl_Security::USER_NOValidate(O_PreControl* sender, T_Logic& ok) {
  auto* control = dynamic_cast<O_Control*>(sender);
  // An unchanged value returns without touching ok, so the list and any choices being edited are
  // not rebuilt.
  if (control == nullptr || control->Is_Value_Changed() != kLogicTrue) return;
  O_UserBtn* process = Panel() != nullptr ? Panel()->Button("SYS_BTN_PROCESS") : nullptr;
  // Switched on again before the check, so a refusal of the previous user does not carry over to
  // this one.
  if (process != nullptr) process->SetEnabled(true);
  O_Flds row;
  ok = Validate_Obj_Code(*this, control, dynamic_cast<O_Control*>(Get_Control("USER_NAME_CTRL")), row);
  if (auto* type = dynamic_cast<O_Control*>(Get_Control("USER_TYPE"))) {
    type->SetAsText(Trim_Text(row.AsText("USER_TYPE")));
    type->DoBuffer2Screen(type->GetLanguage());
  }
  if (ok != kLogicTrue) return;
  // ok stays true here: the code is accepted and its rows are still listed, but they cannot be
  // processed. An empty code skips this test.
  if (!Control_Text(control).empty() && Trim_Text(row.AsText("USER_TYPE")) != "N") {
    if (process != nullptr) process->SetEnabled(false);
    Execute_Error(kErr_Not_Normal_User);
  }
  Load_Ctrls();
}

void TForm_Ctrl_Security::USER_NOSearch_Query_Filter_Event(O_PreControl* sender, O_Flds&) {
  // Narrows the search list only; a code typed by hand is still tested in USER_NOValidate.
  if (auto* control = dynamic_cast<O_CustomControl*>(sender)) control->SetSQL_Where("A.USER_TYPE = \"N\"");
}

void TForm_Ctrl_Security::USER_NOValid_Filter_Event(O_PreControl*) {}

void TForm_Ctrl_Security::Ctrls_GridKey_Flds_Event(O_Flds* Flds) {
  if (Flds != nullptr) Key_Flds(*Flds);
}

void TForm_Ctrl_Security::COMPANY_IDInitData(O_PreControl* sender) {
  // The company comes from the session, so rows are read and written for the company the user is
  // working in.
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsText(Get_Session_Comp_Id(Getsession_id()));
}

void TForm_Ctrl_Security::FORM_NAMEInitData(O_PreControl* sender) {
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsText(Secured_Name());
}

void TForm_Ctrl_Security::Ctrl_TypeInitData(O_PreControl* sender) {
  // Item 0 is the selection for which Load_Ctrls lists anything.
  if (auto* kind = dynamic_cast<O_PreComboBox*>(sender)) kind->SetSelected_Item(0);
}

void TForm_Ctrl_Security::OBJ_TYPEInitData(O_PreControl* sender) {
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsText("U");
}

// USER_NO holds a user or a group depending on OBJ_TYPE, so its dictionary has to follow: "G"
// looks codes up in S_GROUP, anything else in S_USER. The name shown came from the former
// dictionary and is cleared before the reload.
void TForm_Ctrl_Security::OBJ_TYPEChangeValue(O_PreControl*) {
  auto* user = dynamic_cast<O_Control*>(Get_Control("USER_NO"));
  if (user == nullptr) return;
  user->SetDict_ID(Obj_Type() == "G" ? "S_GROUP" : "S_USER");
  if (auto* name = dynamic_cast<O_Control*>(Get_Control("USER_NAME_CTRL"))) name->Init_Data();
  user->force_Load_From_Dict();
}

void TForm_Ctrl_Security::ACTION_IDInit_Event(O_Value& Value) { Value.SetAsText("ON_OFF"); }

// Starting at "0" means a row nobody touches is left out by Save_Security.
void TForm_Ctrl_Security::ACTION_CHOICEInit_Event(O_Value& Value) { Value.SetAsText("0"); }

// ---------------------------------------------------------------------------
// Opening

void Show_Grid_Ctrl_Security(O_Custom_Grid* grid) {
  if (grid == nullptr) return;
  // The unique_ptr owns the form and destroys it on return, which fits because the editor is shown
  // modally. A failed creation or a form of another class ends quietly.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TFORM_CTRL_SECURITY", nullptr, grid->session_id());
  auto* editor = dynamic_cast<TForm_Ctrl_Security*>(made.get());
  if (editor == nullptr) return;
  // Set before Show_Form, because Start_Form decides between grid and screen by this pointer.
  editor->Grid = grid;
  editor->Set_Lang(grid->GetLanguage());
  editor->Show_Form(kLogicTrue, kLogicTrue);
}

// ---------------------------------------------------------------------------
// Registration

void Register_Form_Ctrl_Security_Screen() {
  // The control classes are registered ahead of the definition and the screen class. The name
  // given to both of those must equal the one Show_Grid_Ctrl_Security asks for.
  Register_Forms_Control_Classes();
  Register_Screen_Definition("TFORM_CTRL_SECURITY", "form_ctrl_security_form.json",
                             embedded::forms_form_ctrl_security_json);
  Register_Screen_Class<TForm_Ctrl_Security>("TFORM_CTRL_SECURITY");
}

}  // namespace vdo
