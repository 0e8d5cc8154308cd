// The code selection list (see selected_codes_form.h).
#include "distribution/screens/shipments/selected_codes_form.h"

#include <algorithm>
#include <memory>
#include <string>

#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/dict.h"
#include "forms/base/form_prop.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/editor_kit.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace {

// Messages off for the life of the scope, as they were after.
class Quiet_Scope {
 public:
  Quiet_Scope() { Silent_On(); }
  ~Quiet_Scope() { Pop_Silent(); }
  // A copied scope would call Pop_Silent twice for one Silent_On, so copying is forbidden.
  Quiet_Scope(const Quiet_Scope&) = delete;
  Quiet_Scope& operator=(const Quiet_Scope&) = delete;
};

// The row's code; "" for an empty cell (which a padded format shows as
// zeros).
std::string code_of(O_Grid& grid, int row) {
  if (grid.Empty_Cell("ID_COL", row) == kLogicTrue) return "";
  return Trim_Text(grid.Get_astext("ID_COL", row));
}

}  // namespace

void To_selected_codes::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("ID_GRID");
  grid->Caption().Assign(Utf8_To_Cp1256("الأكواد المختارة"), "Selected Codes");
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م.", "No.", false, CONTROL_IS_DISPLAYED, 50},
      {"ID_COL", IS_EDIT, "ID", nullptr, "الرقم", "ID", false, CONTROL_IS_EDITED, 130},
      {"ID_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "مسمى الرقم", "ID Name", false, CONTROL_IS_DISPLAYED, 280},
  });
  grid->SetRow_Key_Col_Id("ID_COL");
  O_Column* code = grid->get_column_by_id("ID_COL");
  code->SetValidate_On_Change_Only(kLogicTrue);
  code->SetNo_Duplication(kLogicTrue);
  code->Setdetail_only(kLogicTrue);
  code->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ID_COL_Valid(c, r, ok); });
  code->SetSearch_Query_Filter_Event([this](O_PreControl* s, O_Flds& f) { ID_COLSearch_Query_Filter_Event(s, f); });
  grid->get_column_by_id("ID_NAME")->SetMaster_Col_Id("ID_COL");
  grid->Setshow_title(kLogicTrue);
  Place_Editor_Grid(*this, grid, 12, 48, 500, 300);
  // The other methods test f_grid and return at once while it is null, so it is set when the
  // columns and their handlers are complete.
  f_grid = grid;
}

const O_Form_Handlers& To_selected_codes::Form_Handlers() const {
  // Built at the first call and shared by all instances; the entries are member pointers, so no
  // form object is held in the table.
  static const O_Form_Handlers table = [] {
    using F = To_selected_codes;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

// Before Create this just stores the id. The code column gets its dictionary from a call made once
// the grid exists.
void To_selected_codes::Setcodes_dict_id(const std::string& dict_id) {
  f_codes_dict_id = dict_id;
  if (f_grid == nullptr) return;
  O_Column* code = f_grid->get_column_by_id("ID_COL");
  code->SetDict_ID(dict_id);
  code->force_Load_From_Dict();
  // When the dictionary's caption is blank in both languages, its object name stands in. The name
  // column is then derived from the code column: a caption "Zone" gives "Zone Name".
  if (O_Dict* dict = code->GetDictionary()) {
    const O_Text& caption = Trim_Text(dict->Caption().AText() + dict->Caption().LText()).empty() ? dict->Obj_Name()
                                                                                                 : dict->Caption();
    code->Caption().Assign(caption.AText(), caption.LText());
  }
  f_grid->get_column_by_id("ID_NAME")->Caption().Assign(
      Utf8_To_Cp1256("مسمى  ") + code->Caption().AText(), code->Caption().LText() + " Name");
  f_grid->update();
}

// Walks the rows and joins one equality per code with OR. The outer parentheses keep those terms
// together when the caller adds the text to other conditions with And. With no code the result is
// "", so the caller must test for that before joining.
std::string To_selected_codes::get_codes_filter(const std::string& fld_name) {
  if (f_grid == nullptr) return "";
  f_grid->Remove_Empty_Rows();
  const std::string field = f_table_alias + (Trim_Text(fld_name).empty() ? f_fld_name : Trim_Text(fld_name));
  std::string terms;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string code = code_of(*f_grid, row);
    if (code.empty()) continue;
    // The code as one literal: a quote inside it stays part of the value.
    terms += (terms.empty() ? "" : " OR ") + std::string("(") + field + "= " + Sql_Literal(code) + ")";
  }
  return terms.empty() ? "" : "(" + terms + ")";
}

// Codes are appended to whatever the list already holds, and a code already in it is skipped, so a
// second call with the same list adds nothing.
void To_selected_codes::fill_codes2text_list(TStringList& sl) {
  if (f_grid == nullptr) return;
  f_grid->Remove_Empty_Rows();
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string code = code_of(*f_grid, row);
    if (!code.empty() && std::find(sl.begin(), sl.end(), code) == sl.end()) sl.push_back(code);
  }
}

void To_selected_codes::fill_codes_from_text_list(const TStringList& sl) {
  if (f_grid == nullptr) return;
  Quiet_Scope quiet;
  f_grid->Delete_grid_data();
  // `row` is the next free place and moves on after an accepted code. With 01, XX and 02, where XX
  // is refused, XX is deleted from row 2 and 02 is then typed into a fresh row 2.
  int row = 1;
  for (const std::string& code : sl) {
    while (f_grid->Row_Count() < row) f_grid->Add_Empty_Row();
    f_grid->Set_astext("ID_COL", row, code);
    if (f_grid->Valid_Cell("ID_COL", row) == kLogicTrue) {
      ++row;
    } else {
      f_grid->Delete_Row(row);
    }
  }
  f_grid->Remove_Empty_Rows();
  f_grid->update();
}

void To_selected_codes::fill_codes2listbox(O_PreListBox& listbox) {
  if (f_grid == nullptr) return;
  f_grid->Remove_Empty_Rows();
  // Items are rebuilt from nothing, so a code the user took out of the grid also leaves the list
  // box.
  listbox.SetItems_Count(0);
  TStringList taken;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string code = code_of(*f_grid, row);
    // A duplicate refused but left in its cell when the dialog closed.
    if (code.empty() || std::find(taken.begin(), taken.end(), code) != taken.end()) continue;
    taken.push_back(code);
    listbox.Add_raw_element(code, code, f_grid->Get_atext("ID_NAME", row), f_grid->Get_ltext("ID_NAME", row));
  }
  listbox.Refresh_Lists();
}

void To_selected_codes::fill_codes_from_listbox(O_PreListBox& listbox) {
  // fill_codes2listbox stores the code as the value of both languages, so reading the Arabic
  // buffer gives back the same codes.
  fill_codes_from_text_list(listbox.GetItems_Buffer_Arabic());
}

void To_selected_codes::ID_COLSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  auto* column = dynamic_cast<O_CustomControl*>(Sender);
  // A blank condition leaves the column's own search condition as it is instead of overwriting it
  // with an empty one.
  if (column != nullptr && !Trim_Text(f_search_condition).empty()) column->SetSQL_Where(f_search_condition);
}

void To_selected_codes::ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // The answer also steers fill_codes_from_text_list, which keeps or deletes the row by the result
  // of validating the cell.
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr));
}

void To_selected_codes::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (Panel() != nullptr) Panel()->Hide_Button("SYS_BTN_PROCESS");
}

void To_selected_codes::O_PFrmProp1DoIt(QObject* Sender) { (void)Sender; }

int Select_Codes_Into_ListBox(T_Language language, const std::string& session_id, const std::string& dict_id,
                              O_PreListBox* listbox, const std::string& search_condition) {
  (void)language;
  if (listbox == nullptr || Trim_Text(dict_id).empty()) return -1;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("To_selected_codes", nullptr, session_id);
  // The factory returns the base type. If the cast fails the call ends with -1, and the unique_ptr
  // frees the form on every way out.
  auto* dialog = dynamic_cast<To_selected_codes*>(made.get());
  if (dialog == nullptr) return -1;
  dialog->SetName("SELECT_" + dict_id);
  if (dialog->Form_Prop() != nullptr) dialog->Form_Prop()->SetId("SELECT_" + dict_id);
  dialog->Setsearch_condition(search_condition);
  dialog->Start_Form(dialog);
  dialog->Set_Lang(Main_Data().Current_Language);
  // The dictionary has to be on the column before the codes are typed in, since each one is
  // checked against it as it is filled.
  dialog->Setcodes_dict_id(dict_id);
  dialog->fill_codes_from_listbox(*listbox);
  dialog->Show_Form(kLogicFalse, kLogicTrue);
  // The result of Show_Form is not consulted. Codes refused while filling are therefore gone from
  // the list box afterwards, even when the user changed nothing.
  dialog->fill_codes2listbox(*listbox);
  return 0;
}

}  // namespace vdo
