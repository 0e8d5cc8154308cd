// The extra-data definitions screen (see extra_def_form.h).
#include "shell/dictionaries/extra_def_form.h"

#include <QListWidget>
#include <algorithm>
#include <memory>

#include "controls/edits/list_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/row_state.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/field_map.h"
#include "data/record_reads.h"
#include "forms/editors/editor_kit.h"
#include "forms/engine/dict_list_boxes.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/table_grid.h"
#include "session/dicts.h"

namespace vdo {
namespace {

// Both lists are filled with this one mask, so the choice of main dictionaries and the choice of
// dictionaries to add follow the same statuses.
constexpr T_Dict_Status_Mask kBasic_Or_Voucher = Dict_Status_Bit(dtBasic) | Dict_Status_Bit(dtVoucher);
// The narrowest extra column, as the distribution columns of the same
// "DA_" names: codes of short formats may grow.
constexpr int kMin_Extra_Width = 50;

// The selected item's key; "" without a selection.
std::string selected_key(O_ListBox* list) {
  // A null list, no selection and an index past the last item all give "", so callers can pass the
  // result of List() unchecked and test only for an empty id.
  if (list == nullptr) return "";
  const int index = list->GetSelected_Item();
  return index >= 0 && index < list->Items_Count() ? Trim_Text(list->Get_Buffer_Item(index)) : std::string();
}

}  // namespace

void TExtra_Def_Form::Create(QWidget* owner) {
  // The four settings are in place before the base Create runs, so whatever it builds can already
  // read them.
  SetSystem_Form(kLogicTrue);
  Setno_ctrl_attr(true);
  Setno_bareed(true);
  Setno_form_security(true);
  O_PForm::Create(owner);
  Make_Grid();
  Make_Add_Button();
  // A double click on either list confirms its selection.
  for (const char* name : {"DICT_LIST", "ADD_DICT_LIST"})
    if (O_ListBox* list = List(name); list != nullptr && list->ListBox() != nullptr)
      QObject::connect(list->ListBox(), &QListWidget::itemDoubleClicked, this, [this, list] {
        // One lambda serves both lists and the control's name picks the handler. The form is the
        // context object of the connection, so Qt drops it when the form goes and the captured
        // pointer is not used after that.
        if (list->Ctrl_Name() == "DICT_LIST") DICT_LISTDblClick(list);
        else ADD_DICT_LISTDblClick(list);
      });
}

const O_Form_Handlers& TExtra_Def_Form::Form_Handlers() const {
  // Built on the first call and shared by all instances, since it holds member pointers and no
  // object. The double clicks, the button and the grid's events are not in it: they are connected
  // in code by Create, Make_Grid and Make_Add_Button.
  static const O_Form_Handlers table = [] {
    using F = TExtra_Def_Form;
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &F::O_IFFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("DICT_LISTValidate", &F::DICT_LISTValidate);
    t.Add("DICT_LISTChangeValue", &F::DICT_LISTChangeValue);
    t.Add("ADD_DICT_LISTValidate", &F::ADD_DICT_LISTValidate);
    return t;
  }();
  return table;
}

// A control of another class gives null through the cast, so each caller tests the result before
// using it.
O_ListBox* TExtra_Def_Form::List(const std::string& name) { return dynamic_cast<O_ListBox*>(Get_Control(name)); }

// ---------------------------------------------------------------------------
// The grid and the button

void TExtra_Def_Form::Make_Grid() {
  auto* grid = new O_Grid(this);
  grid->SetName("EXTRA_DEF_GRID");
  grid->SetTable_Info_Name("S_EXTRA_DATA_CONFIG_TBL");
  grid->SetRow_Key_Col_Id("RELATED_DICT");
  // Rows come from the list of added dictionaries only.
  grid->SetAppend(kLogicFalse);
  // RELATED_DICT_NAME has no table field: its text is filled in by Add_Selected_Dict for a new row
  // and by the after-retrieve handler for rows read. COL_SIZE is hidden but still stored in
  // CONT_SIZE, because Add_Extra_Columns takes the column width from it.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "", "", true, CONTROL_IS_DISPLAYED_NON_STOP, 45},
      {"RELATED_DICT", IS_EDIT, "RELATED_DICT", nullptr, "كود العنصر", "Obj. Code", true,
       CONTROL_IS_DISPLAYED_NON_STOP, 120},
      {"RELATED_DICT_NAME", IS_TEXT_EDIT, "", nullptr, "الإسم", "Name", false, CONTROL_IS_DISPLAYED_NON_STOP, 160},
      {"SHOW_DATA", IS_COMBO, "SHOW_TYPE", nullptr, "نوع العرض", "Show Type", true, CONTROL_IS_EDITED, 110},
      {"COL_SIZE", IS_NUM_EDIT, "CONT_SIZE", nullptr, "العرض", "Width", true, CONTROL_IS_HIDDEN, 60},
  });
  if (auto* show = dynamic_cast<O_Combo_Column*>(grid->get_column_by_id("SHOW_DATA"))) {
    show->Add_Item("CODE", "CODE", Utf8_To_Cp1256("الرقم"), "Code");
    show->Add_Item("TEXT", "TEXT", Utf8_To_Cp1256("الوصف"), "Description");
  }
  grid->get_column_by_id("SHOW_DATA")->SetOn_PreValid([this](O_Column*, int row, T_Logic& ok) {
    Show_Data_PreValid(row, ok);
  });
  // Without a main dictionary the read is refused, as its key would carry an empty DICT_ID. This
  // is what keeps the grid empty when Choose_Main_Dict finds no selection.
  grid->SetBefore_Retrieve([this](O_Custom_Grid*, T_Logic& ok) {
    if (F_Dict_Id.empty()) ok = kLogicFalse;
  });
  grid->SetAfter_Retrieve([this](O_Custom_Grid*, T_Logic& ok) { EXTRA_DEF_GRIDAfter_Retrieve(ok); });
  grid->SetBefore_Save([this](O_Custom_Grid*, T_Logic& ok) { EXTRA_DEF_GRIDBefore_Save(ok); });
  grid->SetKey_Flds_Event([this](O_Flds* flds) { EXTRA_DEF_GRIDKey_Flds_Event(flds); });
  grid->SetSaved_Flds_Event([this](O_Flds* flds) { EXTRA_DEF_GRIDSaved_Flds_Event(flds); });
  Place_Editor_Grid(*this, grid, 12, 48, 440, 464);
  // The after-retrieve and before-save handlers use f_grid without a null test, so no read or save
  // of the grid may run before this assignment.
  f_grid = grid;
}

void TExtra_Def_Form::Make_Add_Button() {
  auto* button = new O_UserBtn(this);
  button->SetName("add_obj_btn");
  button->SetBtn_Id("add_obj_btn");
  // The arrow points from the list to the grid in either direction.
  button->Caption().Assign(">", "<");
  button->setGeometry(460, 280, 36, 26);
  button->SetOnClick([this](QObject* sender) { add_obj_btnClick(sender); });
  button->SetLanguage(GetLanguage());
  f_add_button = button;
}

// ---------------------------------------------------------------------------
// Lists

void TExtra_Def_Form::Fill_Dict_List() {
  // Without an owner module the company's and the common ones remain.
  const std::string module = GetOwner_Module_Id().empty() ? "00" : GetOwner_Module_Id();
  // The last argument keeps the list to dictionaries with a table: a main dictionary needs one,
  // since Add_Extra_Columns adds the "DA_" columns to it.
  if (O_ListBox* list = List("DICT_LIST")) Fill_Module_Dicts_ListBox(module, *list, kBasic_Or_Voucher, "", kLogicTrue);
}

// Depends on F_Dict_Id, which is left out of the list so that a dictionary is not offered as its
// own extra field. It therefore has to run again whenever the main dictionary changes.
void TExtra_Def_Form::Fill_Add_Dict_List() {
  O_ListBox* list = List("ADD_DICT_LIST");
  if (list == nullptr) return;
  const std::string session = Getsession_id();
  // The common entries (of no module or of module "00"), then the
  // company's, whose copies win.
  std::unique_ptr<O_module_Dict_List> common = Get_Module_Dicts("00");
  // The two source lists are handed on as raw pointers and stay owned here, so they outlive the
  // merge and the filling of the list box.
  std::unique_ptr<O_comp_Dict_List> comp = Get_Session_Comp_Dict_List(session);
  const std::unique_ptr<O_module_Dict_List> visible =
      Visible_Dicts_Of_Lists(session, common.get(), comp.get(), kBasic_Or_Voucher);
  Fill_Dicts_ListBox(*list, *visible, F_Dict_Id, kLogicFalse);
}

// The order matters. F_Dict_Id comes first because both later steps read it, and the list is
// filled before the grid because the after-retrieve handler takes the names of the rows from that
// list.
void TExtra_Def_Form::Choose_Main_Dict() {
  F_Dict_Id = selected_key(List("DICT_LIST"));
  Fill_Add_Dict_List();
  Fill_Grid(f_grid);
}

void TExtra_Def_Form::Add_Selected_Dict() {
  O_ListBox* list = List("ADD_DICT_LIST");
  const std::string id = selected_key(list);
  if (id.empty() || F_Dict_Id.empty() || f_grid == nullptr) return;
  // The row key is RELATED_DICT, so a second row of the same dictionary would clash with the
  // first. This test also makes it harmless that leaving the list after a double click or a press
  // of the button adds the same selection again.
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (Trim_Text(f_grid->Get_astext("RELATED_DICT", row)) == id) return;
  int row = f_grid->Row_Count();
  // An empty last row is reused instead of leaving a gap: with three rows and the third empty, row
  // 3 is filled; with the third filled, a new row is added. The test for 0 comes first so that row
  // 0 is not asked about.
  if (row == 0 || f_grid->Empty_Saved_Row(row) != kLogicTrue) row = f_grid->Add_Empty_Row();
  // A non-empty id already proves that the list exists and that its selected index is in range, so
  // neither is tested again.
  const int index = list->GetSelected_Item();
  f_grid->Set_astext("RELATED_DICT", row, id);
  f_grid->Set_atext("RELATED_DICT_NAME", row, list->Get_AItem(index));
  f_grid->Set_ltext("RELATED_DICT_NAME", row, list->Get_LItem(index));
  const O_Dict* related = get_dict(id);
  // The width is the length of the related code's format. A dictionary that is not found gives 0,
  // which Add_Extra_Columns later raises to the minimum.
  f_grid->Set_asint("COL_SIZE", row, related != nullptr ? related->Format().Length() : 0);
}

bool TExtra_Def_Form::May_Enter_Show_Type(int row) {
  if (f_grid == nullptr) return false;
  const O_Dict* related = get_dict(Trim_Text(f_grid->Get_astext("RELATED_DICT", row)));
  // The null test guards the two calls after it, so a row whose dictionary is not found simply
  // refuses the entry.
  return related != nullptr && related->Data_Type() == IS_TEXT && related->Master_Table_Info() != nullptr;
}

// ---------------------------------------------------------------------------
// Handlers

void TExtra_Def_Form::O_IFFrmProp1StartForm(QObject*) {
  // Only the main list depends on the flag: when it is set, whoever opened the screen is expected
  // to fill DICT_LIST. The other list is filled either way, with the F_Dict_Id of that moment.
  if (f_fire_from_form != kLogicTrue) Fill_Dict_List();
  Fill_Add_Dict_List();
}

void TExtra_Def_Form::DICT_LISTValidate(O_PreControl*, T_Logic&) { Choose_Main_Dict(); }
void TExtra_Def_Form::DICT_LISTDblClick(O_PreControl*) { Choose_Main_Dict(); }

// Clearing F_Dict_Id is what blocks a save and a read, as O_PFrmProp1DoIt and the before-retrieve
// event both stop on an empty id. Choose_Main_Dict sets it again.
void TExtra_Def_Form::DICT_LISTChangeValue(O_PreControl*) {
  // Until the new choice is confirmed nothing is shown and nothing saved.
  // Emptied, not deleted: no row goes to the rows a save deletes.
  F_Dict_Id.clear();
  if (f_grid != nullptr) f_grid->Init_Data();
}

void TExtra_Def_Form::ADD_DICT_LISTValidate(O_PreControl*, T_Logic&) { Add_Selected_Dict(); }
void TExtra_Def_Form::ADD_DICT_LISTDblClick(O_PreControl*) { Add_Selected_Dict(); }
void TExtra_Def_Form::add_obj_btnClick(QObject*) { Add_Selected_Dict(); }

void TExtra_Def_Form::Show_Data_PreValid(int row, T_Logic& ok) { ok = Bool2Logic(May_Enter_Show_Type(row)); }

void TExtra_Def_Form::EXTRA_DEF_GRIDBefore_Save(T_Logic&) {
  // Runs from the last row up because a deletion moves the later rows down. Going forward with
  // rows 2 and 3 empty, deleting row 2 would make row 3 the new row 2, and the loop would step
  // over it.
  for (int row = f_grid->Row_Count(); row >= 1; --row)
    if (f_grid->Empty_Saved_Row(row) == kLogicTrue) f_grid->Force_Delete_Row(row);
}

// OBJ_ADD is part of the key along with the company and the main dictionary, which keeps the
// segment rows of the same table out of the grid's reads.
void TExtra_Def_Form::EXTRA_DEF_GRIDKey_Flds_Event(O_Flds* flds) {
  if (flds == nullptr) return;
  flds->Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(Getsession_id()));
  flds->Add_Text_Fld("DICT_ID", F_Dict_Id);
  flds->Add_Logic_Fld("OBJ_ADD", kLogicTrue);
}

// Written with the rows so that they match the key above: a row saved without OBJ_ADD "1" would
// not come back on the next read.
void TExtra_Def_Form::EXTRA_DEF_GRIDSaved_Flds_Event(O_Flds* flds) {
  if (flds == nullptr) return;
  flds->Add_Logic_Fld("OBJ_ADD", kLogicTrue);
  flds->Add_Logic_Fld("OBJ_SEGMENT", kLogicFalse);
}

void TExtra_Def_Form::EXTRA_DEF_GRIDAfter_Retrieve(T_Logic&) {
  O_ListBox* list = List("ADD_DICT_LIST");
  if (list == nullptr) return;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string id = Trim_Text(f_grid->Get_astext("RELATED_DICT", row));
    if (id.empty()) continue;
    const int index = list->Get_Value_Index(GetLanguage(), id);
    // An id that is not in the list keeps its row but shows a blank name, so the definition is not
    // lost on the next save.
    f_grid->Set_atext("RELATED_DICT_NAME", row, index >= 0 ? list->Get_AItem(index) : std::string());
    f_grid->Set_ltext("RELATED_DICT_NAME", row, index >= 0 ? list->Get_LItem(index) : std::string());
  }
}

// ---------------------------------------------------------------------------
// Saving

void TExtra_Def_Form::O_PFrmProp1DoIt(QObject*) {
  if (F_Dict_Id.empty() || f_grid == nullptr) return;
  // The empty rows go first, so that the rows remembered are those saved.
  T_Logic ok = kLogicTrue;
  EXTRA_DEF_GRIDBefore_Save(ok);
  // f_saving tells the two transaction hooks below that the transaction is this save. f_committed
  // starts false, so a save that does not reach a successful commit is treated as rolled back.
  f_saving = true;
  f_committed = false;
  f_rows_before.clear();
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const O_Row_Info* info = f_grid->Get_Row_Info(row);
    // A row without info is still remembered, as not existing and without a key, so that row n
    // stays at index n - 1 when DoAfter_db_trans puts the states back.
    f_rows_before.emplace_back(info != nullptr ? info->Exist() : kLogicFalse,
                               info != nullptr ? info->Row_Key() : std::string());
  }
  SetOp_error(Save_Grids_Data());
}

int TExtra_Def_Form::Add_Extra_Columns() {
  const O_Dict* main = get_dict(F_Dict_Id);
  // A main dictionary without a table has nowhere to put columns; that counts as nothing to do,
  // not as a failure.
  if (main == nullptr || main->Master_Table_Info() == nullptr || f_grid == nullptr) return 0;
  TStringList columns;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string id = Upper_Text(Trim_Text(f_grid->Get_astext("RELATED_DICT", row)));
    if (id.empty()) continue;
    const int width = std::max(f_grid->Get_asint("COL_SIZE", row), kMin_Extra_Width);
    // For the id "abc" with a size of 12 this gives "DA_ABC;C;50", as 12 is raised to the minimum;
    // a size of 80 would stay 80.
    columns.push_back("DA_" + id + ";C;" + std::to_string(width));
  }
  return columns.empty() ? 0 : Add_Missing_Columns(Getsession_id(), main->Master_Table_Info(), &columns);
}

int TExtra_Def_Form::DoAfter_Commit(int Err) {
  const int result = O_PForm::DoAfter_Commit(Err);
  // A failed commit leaves f_committed false, which sends DoAfter_db_trans down its rollback
  // branch.
  if (Err != 0 || !f_saving) return result;
  f_committed = true;
  Add_Extra_Data_Obj(F_Dict_Id);
  // A failure here goes to Execute_Error and not into the result, because the definitions are
  // already committed and cannot be undone by it.
  Execute_Error(Add_Extra_Columns());
  return result;
}

int TExtra_Def_Form::DoAfter_db_trans() {
  const int result = O_PForm::DoAfter_db_trans();
  if (!f_saving) return result;
  // Cleared before either branch, so that a later transaction is not taken for this save.
  f_saving = false;
  if (f_committed) {
    Fill_Grid(f_grid);
    return result;
  }
  // Rolled back: what was written is gone, so the rows are as before.
  for (int row = 1; row <= f_grid->Row_Count() && row <= static_cast<int>(f_rows_before.size()); ++row)
    if (O_Row_Info* info = f_grid->Get_Row_Info(row)) {
      // A row inserted and then rolled back would otherwise still count as existing, and the next
      // save would try to update a record that is not there. Marking it changed makes that save
      // write it at all.
      info->SetExist(f_rows_before[row - 1].first);
      info->SetRow_Key(f_rows_before[row - 1].second);
      info->SetChanged(kLogicTrue);
    }
  return result;
}

}  // namespace vdo
