// The item master screens of invoicing (see item_master_forms.h).
#include "distribution/screens/items/item_master_forms.h"

#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/transactions.h"
#include "distribution/documents/item_master_writes.h"
#include "distribution/network/distr_utils.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/dialog_buttons.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/excel_transfer.h"
#include "grids/tools/grid_values.h"
#include "session/message_boxes.h"

namespace vdo {

namespace embedded {
// The screen definitions as JSON text, each passed to Register_Screen at the end together with its
// .json file name. A const at namespace scope has internal linkage by default, so without extern
// these would not refer to the shared definitions.
extern const std::string_view distr_p_ds_items_prices_load_json;
extern const std::string_view distr_p_ds_items_can_dlv_json;
extern const std::string_view distr_p_st_alternative_item_json;
extern const std::string_view distr_p_ds_item_tax_json;
extern const std::string_view distr_b_ds_carton_json;
extern const std::string_view distr_b_ds_package_unit_json;
extern const std::string_view distr_b_ds_item_category_json;
extern const std::string_view distr_p_ds_store_item_max_qty_json;
}  // namespace embedded

namespace {

// Gives null when the control found under the name is not an O_Control, or when none is found.
// Test the result before calling a method through it.
O_Control* control_of(U_Abs_form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

std::string text_of(U_Abs_form& form, const char* name) { return Control_Text(control_of(form, name)); }

// The cell as a decimal; a blank or unreadable cell reads 0.
Decimal cell_dec(O_Custom_Grid& grid, const char* column, int row) {
  Decimal value;
  // The value is reset after a failed conversion, so nothing Text2Dec may have left in it reaches
  // a price, tax or quantity.
  if (Text2Dec(Trim_Text(grid.Get_astext(column, row)), value) != 0) value = Decimal();
  return value;
}

// The trimmed text is what the handlers compare and test for empty, so a cell holding only blanks
// counts as an empty row.
std::string cell_text(O_Custom_Grid& grid, const char* column, int row) {
  return Trim_Text(grid.Get_astext(column, row));
}

// -1106 naming the item, in the screen's language.
void tell_unknown_item(T_Language language, const std::string& item) {
  Show_Error_No_Text(language, kErr_Code_Not_In_Master, item, item, kLogicFalse);
}

}  // namespace

// ---------------------------------------------------------------------------
// Prices and can-deliver loads

void TP_DS_Items_Load_Form::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("ITEMS_GRID");
  // The grid is kept out of the engine's own table saving. The rows are written by write_loaded,
  // either at once from Load_Sheet_File or later from O_PFrmProp1DoIt.
  grid->Setno_saved2table(kLogicTrue);
  grid->SetRow_Key_Col_Id("ITEM_ID_COL");
  const T_Control_Mode E = CONTROL_IS_EDITED, D = CONTROL_IS_DISPLAYED;
  std::vector<Editor_Column> columns = {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "No", false, D, 40},
      {"ITEM_ID_COL", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", false, E, 110},
      {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الصنف", "Item Name", false, D, 220},
  };
  // Only the price variant gets the three number columns. Their ids must stay equal to those in
  // set_loaded_columns, since the sheet's table is imported into this grid.
  if (f_prices) {
    columns.push_back({"BP", IS_NUM_EDIT, "VOLUM", nullptr, "BP", "BP", false, E, 80});
    columns.push_back({"BV", IS_NUM_EDIT, "WEIGHT", nullptr, "BV", "BV", false, E, 80});
    columns.push_back({"PRICE", IS_NUM_EDIT, "PRICE", nullptr, "السعر", "Price", false, E, 90});
  }
  Add_Editor_Columns(grid, columns);
  O_Column* item = grid->get_column_by_id("ITEM_ID_COL");
  item->SetDict_ID("ST_ITEM");
  item->SetNo_Duplication(kLogicTrue);
  // An item missing from the item master leaves the preview.
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    if (cell_text(*f_grid, "ITEM_ID_COL", r).empty()) return;
    O_Flds found;
    ok = Execute_Error(Valid_Cell_Id(c, r, kLogicTrue, &found));
  });
  // The name is not typed. The column hangs on ITEM_ID_COL as its master, so it follows the item
  // validated in the same row.
  grid->get_column_by_id("ITEM_NAME")->SetMaster_Col_Id("ITEM_ID_COL");
  grid->get_column_by_id("ITEM_NAME")->SetExternal_Ctrl(true);
  if (f_prices)
    for (const char* id : {"BP", "BV", "PRICE"}) grid->get_column_by_id(id)->SetDecimals(2);
  Place_Editor_Grid(*this, grid, 12, 112, 596, 330);
  item->Load_From_Dict();
  // The validation handler above reads the cell through f_grid, not through the local pointer, so
  // no cell may be validated before this assignment.
  f_grid = grid;
  set_loaded_columns();
}

// The handler table is built once, on the first call, and shared by all instances of the form. A
// new event handler has to be added here under its event name as well as declared in the class.
const O_Form_Handlers& TP_DS_Items_Load_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Items_Load_Form;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    t.Add("SAVE_WITH_LOADINGChangeValue", &F::SAVE_WITH_LOADINGChangeValue);
    t.Add("SAVE_WITH_LOADINGInitData", &F::SAVE_WITH_LOADINGInitData);
    return t;
  }();
  return table;
}

void TP_DS_Items_Load_Form::O_PFrmProp1StartForm(QObject*) {
  O_UserBtn* load = Add_Dialog_Button(this, "o_button1", Utf8_To_Cp1256("تحميل من ملف إكسيل"), "Load From Excel",
                                      12, 48, [this] { o_button1Click(); });
  if (load != nullptr) load->setGeometry(12, 48, 180, 28);
  // The price variant stops here. The button that clears the can-deliver mark of all items is made
  // for the other variant only.
  if (f_prices) return;
  O_UserBtn* remove = Add_Dialog_Button(this, "Remove_all_btn", Utf8_To_Cp1256("مسح فك حجز كل الأصنف"),
                                        "Remove Can Dlv For All Items", 12, 80, [this] { Remove_all_btnClick(); });
  if (remove != nullptr) remove->setGeometry(12, 80, 240, 28);
}

// Rebuilds f_loaded as an empty table with the columns this variant expects: the item alone for
// can-deliver, the item plus PRICE, BV and BP for prices. Clear comes first, so calling it again
// does not add the columns twice.
void TP_DS_Items_Load_Form::set_loaded_columns() {
  f_loaded.Clear();
  f_loaded.Add_text_Column("ITEM_ID_COL");
  if (!f_prices) return;
  for (const char* id : {"PRICE", "BV", "BP"}) f_loaded.Add_num_Column(id);
}

// Empties the table and the preview together, so O_PFrmProp1DoIt cannot write rows that are no
// longer shown. The columns are put back at once, ready for the next sheet.
void TP_DS_Items_Load_Form::clear_loaded() {
  set_loaded_columns();
  f_grid->Init_Data();
}

void TP_DS_Items_Load_Form::o_button1Click() {
  const std::string path = File_Dialogs().Open_File_Name(this, GetLanguage(), "excel files (*.Xls*)");
  // An empty path means no file was chosen, and the rows loaded earlier stay as they are.
  if (path.empty()) return;
  Load_Sheet_File(path);
}

// Reads a sheet into f_loaded, then goes one of two ways. With SAVE_WITH_LOADING off, the rows are
// only shown and wait for O_PFrmProp1DoIt; with it on, they are written here in their own
// transaction. Returns 0 on success, otherwise the code of the first step that failed.
int TP_DS_Items_Load_Form::Load_Sheet_File(const std::string& path) {
  // Starts from an empty table, so the rows of a sheet loaded before are not written again with
  // the new ones.
  set_loaded_columns();
  if (const int rc = Load_Excel2Data_Table(path, &f_loaded); rc != 0) {
    // A sheet that fails half way may have left rows behind. They are dropped, so that no part of
    // it can be processed later.
    clear_loaded();
    Show_Message(GetLanguage(), Utf8_To_Cp1256(kItems_Not_Loaded_AText), kItems_Not_Loaded_LText);
    return rc;
  }
  // Done before the two ways part, so a heading line is neither previewed nor written as if it
  // were an item.
  Drop_Item_Sheet_Heading(f_loaded);
  auto* with_loading = control_of(*this, "SAVE_WITH_LOADING");
  // A screen without the box behaves as if it were off: nothing is written before the user has
  // seen the rows.
  if (with_loading == nullptr || with_loading->GetAsLogic() != kLogicTrue) {
    f_grid->Init_Data();
    Import_Data_Table2Grid(f_loaded, f_grid);
    Show_Message(GetLanguage(), Utf8_To_Cp1256(kItems_Loaded_AText), kItems_Loaded_LText);
    return 0;
  }
  // Written at once, committed or rolled back on its own.
  const std::string session = Getsession_id();
  int rc = Start_Session_Trans(session);
  if (rc == 0) {
    rc = write_loaded();
    // End_Session_Trans is given only the session, so a failed write has to be recorded there
    // first. An error already recorded is kept, because it is the earlier one.
    if (rc != 0 && Get_Session_Error_No(session) == 0) Set_Session_Error_No(session, rc);
    // Called after a failed write too, since the transaction opened above must be closed either
    // way.
    const int ended = End_Session_Trans(session);
    // The first failure wins. If the write returned an error and the ending returned 0, the caller
    // still gets the write's error; if the write returned 0, the result of the ending decides.
    if (rc == 0) rc = ended;
  }
  // After a failure the rows stay in f_loaded; only a completed write empties the table and the
  // grid.
  if (rc == 0) clear_loaded();
  Show_Message_No(GetLanguage(), rc == 0 ? kMsg_Operation_Done : kMsg_Operation_Not_Done);
  return rc;
}

// Writes the rows of f_loaded, not those of the grid. It opens no transaction: Load_Sheet_File
// puts one around the call, and O_PFrmProp1DoIt reports a failure through SetOp_error. A new
// caller must likewise see to the commit or rollback.
int TP_DS_Items_Load_Form::write_loaded() {
  const std::string session = Getsession_id();
  std::string failed_item;
  int rc = 0;
  if (f_prices) {
    std::vector<Item_Price_Row> rows;
    rc = Read_Item_Price_Rows(f_loaded, rows, failed_item);
    // The rows are all read before the first is written, so a row that cannot be read stops the
    // load with no price changed.
    if (rc == 0) rc = Write_Item_Prices(session, rows, failed_item);
  } else {
    TStringList items;
    const int col = f_loaded.Get_Col_Index("ITEM_ID_COL");
    // The table's rows count from 0, while the grids' rows in these screens count from 1. The test
    // of col stands in the loop condition, so a missing item column gives an empty list instead of
    // a read at index -1.
    for (int r = 0; col >= 0 && r < f_loaded.Rows_Count(); ++r) {
      const std::string item = Trim_Text(std::string(f_loaded.raw_cell(r, col)));
      if (!item.empty()) items.push_back(item);
    }
    rc = Set_Items_Can_Dlv(session, items);
  }
  // Only these two codes get a message here. Others are just returned, and the caller reports that
  // the operation was not done.
  if (rc == kErr_Code_Not_In_Master || rc == kErr_Invalid_Data)
    Show_Error_No_Text(GetLanguage(), rc, failed_item, failed_item, kLogicFalse);
  return rc;
}

void TP_DS_Items_Load_Form::O_PFrmProp1DoIt(QObject*) {
  // Without a loaded sheet, or after clear_loaded, there is nothing to write and no error is
  // raised.
  if (f_loaded.Rows_Count() == 0) return;
  if (const int rc = write_loaded(); rc != 0) SetOp_error(rc);
}

void TP_DS_Items_Load_Form::O_PFrmProp1After_Commit(QObject*) {
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
  // Emptied only once the commit has succeeded, so pressing the process button again does not
  // write the same sheet twice.
  clear_loaded();
}

void TP_DS_Items_Load_Form::O_PFrmProp1After_Rollback(QObject*) {
  // The table and the preview are left in place, so the same rows can be processed again without
  // loading the file anew.
  Show_Message_No(GetLanguage(), kMsg_Operation_Not_Done);
}

// While the box is on, Load_Sheet_File writes the rows itself, so the process button is disabled;
// turning the box off enables it again. It applies to the price variant only, and nothing happens
// while the form has no panel.
void TP_DS_Items_Load_Form::SAVE_WITH_LOADINGChangeValue(O_PreControl* Sender) {
  auto* box = dynamic_cast<O_Control*>(Sender);
  if (!f_prices || box == nullptr || Panel() == nullptr) return;
  if (O_UserBtn* process = Panel()->Button("SYS_BTN_PROCESS")) process->setEnabled(box->GetAsLogic() != kLogicTrue);
}

void TP_DS_Items_Load_Form::SAVE_WITH_LOADINGInitData(O_PreControl*) {}

void TP_DS_Items_Load_Form::Remove_all_btnClick() {
  // Any answer other than yes ends here, before a transaction is opened.
  if (Confirm_Message(GetLanguage(), Utf8_To_Cp1256("هل أنت متأكد ؟"), "Are You Sure ?") != kLogicTrue) return;
  const std::string session = Getsession_id();
  int rc = Start_Session_Trans(session);
  if (rc == 0) {
    rc = Clear_All_Items_Can_Dlv(session);
    // The same pattern as in Load_Sheet_File: the error is recorded before the transaction is
    // ended, and the first error is the one kept.
    if (rc != 0 && Get_Session_Error_No(session) == 0) Set_Session_Error_No(session, rc);
    const int ended = End_Session_Trans(session);
    if (rc == 0) rc = ended;
  }
  Show_Message_No(GetLanguage(), rc == 0 ? kMsg_Operation_Done : kMsg_Operation_Not_Done);
}

// ---------------------------------------------------------------------------
// Alternative gift items

void TP_ST_ALTERNATIVE_ITEM_GIFT::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("ITEM_GRID");
  grid->Setno_saved2table(kLogicTrue);
  grid->SetRow_Key_Col_Id("ITEM_ID_COL");
  Add_Editor_Columns(grid, {
      {"ITEM_ID_COL", IS_EDIT, "ITEM_ID", nullptr, "الصنف البديل", "Alt. Item", false, CONTROL_IS_EDITED, 120},
      {"NAME_COL", IS_TEXT_EDIT, "ASHORT", "LSHORT", "إسم الصنف", "Item Name", false, CONTROL_IS_DISPLAYED, 300},
      {"ALT_COL", IS_EDIT, "ALT_ID", nullptr, "ALT_ID", "ALT_ID", false, CONTROL_IS_ALWAYS_HIDDEN, 60},
  });
  O_Column* item = grid->get_column_by_id("ITEM_ID_COL");
  item->SetDict_ID("ST_ITEM");
  // Valid_Item_Cell carries the rules for an alternative. It also reads ITEM_ID and ITEM_TYPE from
  // the header, so the main item has to be validated before the rows are typed.
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Valid_Item_Cell(c, r, ok); });
  grid->get_column_by_id("NAME_COL")->SetMaster_Col_Id("ITEM_ID_COL");
  grid->get_column_by_id("NAME_COL")->SetExternal_Ctrl(true);
  grid->SetKey_Flds_Event([this](O_Flds* flds) { ITEM_GRIDKey_Flds_Event(flds); });
  grid->SetSaved_Flds_Event([this](O_Flds* flds) { ITEM_GRIDSaved_Flds_Event(flds); });
  Place_Editor_Grid(*this, grid, 12, 116, 470, 300);
  item->Load_From_Dict();
  f_grid = grid;
}

const O_Form_Handlers& TP_ST_ALTERNATIVE_ITEM_GIFT::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_ST_ALTERNATIVE_ITEM_GIFT;
    O_Form_Handlers t;
    t.Add("Valid_Key", &F::Valid_Key);
    t.Add("Save_Data", &F::Save_Data);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    return t;
  }();
  return table;
}

// Validates the main item, refuses one that already serves as a gift alternative, then fills the
// grid with the alternatives stored for its group and sets the group id in ITEM_ALT_ID. Each
// refusal returns before the grid is touched, so the rows shown before remain.
void TP_ST_ALTERNATIVE_ITEM_GIFT::Valid_Key(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr || key->Empty_Data() == kLogicTrue) return;
  O_Flds item;
  if (const int rc = Valid_Foreign_Id(key, kLogicTrue, &item); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // Kept in the header because Valid_Item_Cell compares each alternative's type with it.
  if (O_Control* type = control_of(*this, "ITEM_TYPE")) type->SetAsText(item.Name_AsText_trim("ITEM_TYPE"));
  std::string alt_id;
  std::string role;
  const int rc = Read_Alt_Item_Role(Getsession_id(), Control_Text(key), alt_id, role);
  // kErr_No_Data is the normal case of an item that has no group yet. It goes on with an empty
  // group id and ends with an empty grid.
  if (rc != 0 && rc != kErr_No_Data) {
    OK = Execute_Error(rc);
    return;
  }
  // An item has one side only: a gift alternative cannot be a main item, just as Valid_Item_Cell
  // refuses a main item as an alternative.
  if (role == kAlt_Gift_Role) {
    Show_Message(GetLanguage(), Utf8_To_Cp1256("هذا الصنف يستخدم كبديل للهدايا"), "the item is used as gift alt.");
    OK = kLogicFalse;
    return;
  }
  TStringList alternatives;
  if (!alt_id.empty()) Read_Alt_Group_Items(Getsession_id(), alt_id, alternatives);
  f_grid->Init_Data();
  O_Column* column = f_grid->get_column_by_id("ITEM_ID_COL");
  int row = 0;
  for (const std::string& alternative : alternatives) {
    row = f_grid->Get_New_Row();
    f_grid->Set_astext("ITEM_ID_COL", row, alternative);
    f_grid->Set_astext("ALT_COL", row, alt_id);
    O_Flds found;
    // The result is not tested, so a stored alternative stays listed even when its check fails.
    // The third argument is kLogicFalse here, while a typed cell passes kLogicTrue.
    Valid_Cell_Id(column, row, kLogicFalse, &found);
  }
  if (O_Control* group = control_of(*this, "ITEM_ALT_ID"))
    group->SetAsText(alternatives.empty() ? New_Unique_Id() : alt_id);
}

void TP_ST_ALTERNATIVE_ITEM_GIFT::Valid_Item_Cell(O_Column* Col, int Row_No, T_Logic& OK) {
  // The checks that need only the form come first: the main item itself, then a repeated row. The
  // item master and the stored role are read after that, and the types are compared last, because
  // they need the item's record.
  const std::string alternative = cell_text(*f_grid, "ITEM_ID_COL", Row_No);
  if (alternative.empty()) return;
  if (alternative == text_of(*this, "ITEM_ID")) {
    OK = Execute_Error(kAlt_Item_Is_Main_Item);
    return;
  }
  // The row being validated is skipped, as it would always match itself. With item 100 in row 1,
  // typing 100 in row 3 is refused, while validating row 1 alone is not.
  for (int r = 1; r <= f_grid->Row_Count(); ++r)
    if (r != Row_No && cell_text(*f_grid, "ITEM_ID_COL", r) == alternative) {
      OK = Execute_Error(kAlt_Item_Repeated);
      return;
    }
  O_Flds item;
  if (const int rc = Valid_Cell_Id(Col, Row_No, kLogicTrue, &item); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  std::string alt_id;
  std::string role;
  // Refused only when a role was read and it is the main one. An item that belongs to no group
  // passes.
  if (Read_Alt_Item_Role(Getsession_id(), alternative, alt_id, role) == 0 && role == kAlt_Main_Role) {
    Show_Message(GetLanguage(), Utf8_To_Cp1256("هذا الصنف يستخدم كهدية"), "this item is a gift");
    OK = kLogicFalse;
    return;
  }
  const std::string main_type = text_of(*this, "ITEM_TYPE");
  if (item.Name_AsText_trim("ITEM_TYPE") != main_type) {
    // A different type is not an error in itself. The main item's type selects the message, and 0
    // means that the difference is accepted.
    const int message = Alt_Item_Type_Message(static_cast<int>(Text2Num(main_type)));
    if (message != 0) {
      OK = Execute_Error(message);
      return;
    }
  }
}

void TP_ST_ALTERNATIVE_ITEM_GIFT::ITEM_GRIDKey_Flds_Event(O_Flds* Flds) {
  if (Flds == nullptr) return;
  // The group id comes from the header and not from the row's hidden ALT_COL, so a newly typed
  // row, whose ALT_COL is blank, gets the same id as the loaded ones.
  Flds->Add_Text_Fld("ALT_ID", text_of(*this, "ITEM_ALT_ID"));
  Flds->Add_Text_Fld("SENT", kAlt_Gift_Role);
}

void TP_ST_ALTERNATIVE_ITEM_GIFT::ITEM_GRIDSaved_Flds_Event(O_Flds* Flds) {
  if (Flds == nullptr) return;
  Flds->Add_Text_Fld("ALT_ID", text_of(*this, "ITEM_ALT_ID"));
  Flds->Add_Text_Fld("SENT", kAlt_Gift_Role);
}

// Collects the non-blank items of the grid and hands them to Save_Alt_Item_Group in one call with
// the main item and the group id. Without a main item nothing is written and no error is set.
void TP_ST_ALTERNATIVE_ITEM_GIFT::Save_Data(QObject*) {
  const std::string main_item = text_of(*this, "ITEM_ID");
  if (main_item.empty()) return;
  std::string alt_id = text_of(*this, "ITEM_ALT_ID");
  // Valid_Key normally sets the id. This covers an empty header field, so that the group is not
  // stored under a blank id.
  if (alt_id.empty()) alt_id = New_Unique_Id();
  TStringList alternatives;
  for (int r = 1; r <= f_grid->Row_Count(); ++r) {
    const std::string item = cell_text(*f_grid, "ITEM_ID_COL", r);
    if (!item.empty()) alternatives.push_back(item);
  }
  if (const int rc = Save_Alt_Item_Group(Getsession_id(), main_item, alt_id, alternatives); rc != 0) SetOp_error(rc);
}

void TP_ST_ALTERNATIVE_ITEM_GIFT::O_DEFrmProp1After_Commit(QObject*) {
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
  // The header is cleared together with the grid. If the old group id stayed behind, the next main
  // item could be saved under it.
  Do_Clear_Form(this);
  f_grid->Init_Data();
}

void TP_ST_ALTERNATIVE_ITEM_GIFT::O_PFrmProp1After_Rollback(QObject*) {
  Show_Message_No(GetLanguage(), kMsg_Operation_Not_Done);
}

// ---------------------------------------------------------------------------
// Item taxes

void TP_DS_ITEM_TAX::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("ITEMS_GRID");
  grid->Setno_saved2table(kLogicTrue);
  grid->SetRow_Key_Col_Id("ITEM_ID_COL");
  const T_Control_Mode E = CONTROL_IS_EDITED, D = CONTROL_IS_DISPLAYED;
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "No", false, D, 40},
      {"ITEM_ID_COL", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", false, E, 110},
      {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الصنف", "Item Name", false, D, 220},
      {"TAX_1_PERCENT", IS_NUM_EDIT, "PRFT_RATIO", nullptr, "الضريبة 1", "Tax 1", false, E, 80},
      {"TAX_2_PERCENT", IS_NUM_EDIT, "ROUND_TO", nullptr, "الضريبة 2", "Tax 2", false, E, 80},
      {"IGNORE", IS_CHECK, "IS_FIXED", nullptr, "مهمل", "Ignore", false, E, 60},
      {"SAVE_FLAG", IS_EDIT, "", nullptr, "SAVE_FLAG", "SAVE_FLAG", false, CONTROL_IS_ALWAYS_HIDDEN, 30},
  });
  O_Column* item = grid->get_column_by_id("ITEM_ID_COL");
  item->SetDict_ID("ST_ITEM");
  item->SetNo_Duplication(kLogicTrue);
  // The rows are saved by their SAVE_FLAG. Validating the item or either tax sets it to "1", and
  // Save_btnClick writes only those rows and sets it back to "0".
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_COL_Valid(c, r, ok); });
  grid->get_column_by_id("ITEM_NAME")->SetMaster_Col_Id("ITEM_ID_COL");
  grid->get_column_by_id("ITEM_NAME")->SetExternal_Ctrl(true);
  for (const char* id : {"TAX_1_PERCENT", "TAX_2_PERCENT"}) grid->get_column_by_id(id)->SetDecimals(2);
  grid->get_column_by_id("TAX_1_PERCENT")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    TAX_1_PERCENT_Valid(c, r, ok);
  });
  grid->get_column_by_id("TAX_2_PERCENT")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    TAX_2_PERCENT_Valid(c, r, ok);
  });
  Place_Editor_Grid(*this, grid, 12, 60, 640, 360);
  item->Load_From_Dict();
  f_grid = grid;
}

const O_Form_Handlers& TP_DS_ITEM_TAX::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_ITEM_TAX;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    return t;
  }();
  return table;
}

// A valid item brings its stored taxes into the row: PRFT_RATIO into TAX_1_PERCENT, ROUND_TO into
// TAX_2_PERCENT and IS_FIXED into IGNORE. Typing another item therefore replaces the taxes entered
// before; an invalid one leaves them as they were.
void TP_DS_ITEM_TAX::ITEM_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (cell_text(*f_grid, "ITEM_ID_COL", Row_No).empty()) return;
  O_Flds item;
  if (const int rc = Valid_Cell_Id(Col, Row_No, kLogicTrue, &item); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // The item's stored taxes shown, the row marked for saving.
  Decimal tax;
  // A stored value that does not read as a number is shown as 0, so the cell always holds
  // something cell_dec can read back.
  f_grid->Set_astext("TAX_1_PERCENT", Row_No,
                     Text2Dec(item.Name_AsText_trim("PRFT_RATIO"), tax) == 0 ? Dec2Text(tax) : "0");
  f_grid->Set_astext("TAX_2_PERCENT", Row_No,
                     Text2Dec(item.Name_AsText_trim("ROUND_TO"), tax) == 0 ? Dec2Text(tax) : "0");
  f_grid->Set_astext("IGNORE", Row_No, item.Name_AsText_trim("IS_FIXED") == "1" ? "1" : "0");
  f_grid->Set_astext("SAVE_FLAG", Row_No, "1");
}

void TP_DS_ITEM_TAX::TAX_1_PERCENT_Valid(O_Column*, int Row_No, T_Logic&) {
  f_grid->Set_astext("SAVE_FLAG", Row_No, "1");
}

void TP_DS_ITEM_TAX::TAX_2_PERCENT_Valid(O_Column*, int Row_No, T_Logic&) {
  f_grid->Set_astext("SAVE_FLAG", Row_No, "1");
}

// Writes one row and returns 0 both when it was written and when there was nothing to do: a row
// number out of range, a flag other than "1" or a blank item. A caller cannot tell these cases
// apart by the result.
int TP_DS_ITEM_TAX::Save_btnClick(int Row_No) {
  if (Row_No < 1 || Row_No > f_grid->Row_Count() || cell_text(*f_grid, "SAVE_FLAG", Row_No) != "1") return 0;
  const std::string item = cell_text(*f_grid, "ITEM_ID_COL", Row_No);
  if (item.empty()) return 0;
  // cell_dec turns a blank or unreadable tax into 0, so emptying a tax cell stores a tax of 0.
  const int rc = Write_Item_Tax(Getsession_id(), item, cell_dec(*f_grid, "TAX_1_PERCENT", Row_No),
                                cell_dec(*f_grid, "TAX_2_PERCENT", Row_No),
                                cell_text(*f_grid, "IGNORE", Row_No) == "1");
  if (rc == kErr_Code_Not_In_Master) tell_unknown_item(GetLanguage(), item);
  // Lowered only after a successful write, so a second call for the same row does nothing until a
  // cell is validated again.
  if (rc == 0) f_grid->Set_astext("SAVE_FLAG", Row_No, "0");
  return rc;
}

void TP_DS_ITEM_TAX::O_PFrmProp1DoIt(QObject*) {
  // Stops at the first row that fails and passes its code to SetOp_error; the rows below it are
  // not tried.
  for (int r = 1; r <= f_grid->Row_Count(); ++r)
    if (const int rc = Save_btnClick(r); rc != 0) {
      SetOp_error(rc);
      return;
    }
}

void TP_DS_ITEM_TAX::O_PFrmProp1After_Commit(QObject*) {
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
  f_grid->Init_Data();
}

void TP_DS_ITEM_TAX::O_PFrmProp1After_Rollback(QObject*) {
  Show_Message_No(GetLanguage(), kMsg_Operation_Not_Done);
}

// ---------------------------------------------------------------------------
// Cartons

const O_Form_Handlers& TB_DS_CARTON::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TB_DS_CARTON;
    O_Form_Handlers t;
    t.Add("Valid_Key", &F::Valid_Key);
    t.Add("CARTON_LENGTHValidate", &F::CARTON_LENGTHValidate);
    t.Add("CARTON_WIDTHValidate", &F::CARTON_WIDTHValidate);
    t.Add("CARTON_HEIGHTValidate", &F::CARTON_HEIGHTValidate);
    return t;
  }();
  return table;
}

// The volume is worked out from the three dimensions on the screen, never typed into the
// calculation. Lengths of 40, 30 and 20 give an area of 1200 and a volume of 24000. A dimension
// that cannot be read counts as 0, which makes the volume 0.
void TB_DS_CARTON::show_volume() {
  O_Control* volume = control_of(*this, "CARTON_VOLUM");
  if (volume == nullptr) return;
  auto dim = [this](const char* name) {
    Decimal value;
    if (Text2Dec(text_of(*this, name), value) != 0) value = Decimal();
    return value;
  };
  Decimal area;
  Decimal result;
  // The second product runs only if the first succeeded. When either one fails, for example by
  // overflow, the volume is shown as 0 and not as a partial result.
  if (Dec_Mul(dim("CARTON_LENGTH"), dim("CARTON_WIDTH"), Decimal::kScale, area) != 0 ||
      Dec_Mul(area, dim("CARTON_HEIGHT"), Decimal::kScale, result) != 0)
    result = Decimal();
  volume->SetAsText(Dec2Text(result));
}

void TB_DS_CARTON::Valid_Key(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  // Leaving the key without changing it does nothing, so dimensions typed for the current carton
  // are not disturbed.
  if (key == nullptr || key->Is_Value_Changed() != kLogicTrue) return;
  OK = Execute_Error(Valid_Id(key));
  // Comes after Valid_Id, so the volume is worked out from the dimensions as they stand once the
  // key has been handled.
  show_volume();
}

void TB_DS_CARTON::CARTON_LENGTHValidate(O_PreControl*, T_Logic&) { show_volume(); }
void TB_DS_CARTON::CARTON_WIDTHValidate(O_PreControl*, T_Logic&) { show_volume(); }
void TB_DS_CARTON::CARTON_HEIGHTValidate(O_PreControl*, T_Logic&) { show_volume(); }

// ---------------------------------------------------------------------------
// Package units

void TB_DS_PACKAGE_UNIT::Create(QWidget* owner) {
  // The base creation has to come first, because GRID_PANEL is looked up among the form's children
  // on the next line. If there is no such panel, the grid is placed on the form itself.
  O_DEForm::Create(owner);
  QWidget* panel = findChild<QWidget*>("GRID_PANEL");
  auto* grid = new O_Grid(panel != nullptr ? panel : static_cast<QWidget*>(this));
  grid->SetName("ITEMS_GRID");
  // This grid names its own table and is not marked with Setno_saved2table as the others are, so
  // the form has no write loop of its own for the rows.
  grid->SetTable_Info_Name("DS_PACKAGE_UNIT_ITEMS_TBL");
  grid->SetRow_Key_Col_Id("ITEM_ID_COL");
  Add_Editor_Columns(grid, {
      {"Counter", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, CONTROL_IS_DISPLAYED, 50},
      {"ITEM_ID_COL", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", true, CONTROL_IS_EDITED, 110},
      {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الصنف", "Item Name", false, CONTROL_IS_DISPLAYED, 240},
      {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", true, CONTROL_IS_EDITED, 90},
  });
  O_Column* item = grid->get_column_by_id("ITEM_ID_COL");
  item->SetDict_ID("ST_ITEM");
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_COL_Valid(c, r, ok); });
  grid->get_column_by_id("ITEM_NAME")->SetMaster_Col_Id("ITEM_ID_COL");
  grid->get_column_by_id("ITEM_NAME")->SetExternal_Ctrl(true);
  Place_Editor_Grid(*this, grid, 0, 0, 560, 230);
  item->Load_From_Dict();
  f_grid = grid;
}

const O_Form_Handlers& TB_DS_PACKAGE_UNIT::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("PACKAGE_UNIT_IDValidate", &TB_DS_PACKAGE_UNIT::PACKAGE_UNIT_IDValidate);
    return t;
  }();
  return table;
}

void TB_DS_PACKAGE_UNIT::PACKAGE_UNIT_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr) return;
  // The blank test stands before the change test, so a blank id is refused even when the field was
  // not changed.
  if (id->Empty_Data() == kLogicTrue) {
    OK = Execute_Error(kErr_Code_Not_In_Master);
    return;
  }
  if (id->Is_Value_Changed() != kLogicTrue) return;
  OK = Execute_Error(Valid_Id(id));
}

void TB_DS_PACKAGE_UNIT::ITEM_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  const std::string item = cell_text(*f_grid, "ITEM_ID_COL", Row_No);
  if (item.empty()) return;
  // An item may stand in one row only. With item 55 in row 2, typing it in row 4 gives
  // kErr_Duplicated_Data before the item master is read.
  for (int r = 1; r <= f_grid->Row_Count(); ++r)
    if (r != Row_No && cell_text(*f_grid, "ITEM_ID_COL", r) == item) {
      OK = Execute_Error(kErr_Duplicated_Data);
      return;
    }
  O_Flds found;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, &found));
}

// ---------------------------------------------------------------------------
// Item categories

void TB_DS_ITEM_CATEGORY::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  QWidget* panel = findChild<QWidget*>("GRID_PANEL");
  auto* grid = new O_Grid(panel != nullptr ? panel : static_cast<QWidget*>(this));
  grid->SetName("ITEMS_GRID");
  grid->Setno_saved2table(kLogicTrue);
  // The list only shows which items belong to the category, so no rows can be added here.
  grid->SetAppend(kLogicFalse);
  Add_Editor_Columns(grid, {
      {"ITEM_ID_COL", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", false, CONTROL_IS_DISPLAYED, 120},
      {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الصنف", "Item Name", false, CONTROL_IS_DISPLAYED, 400},
  });
  Place_Editor_Grid(*this, grid, 0, 0, 560, 230);
  f_grid = grid;
}

const O_Form_Handlers& TB_DS_ITEM_CATEGORY::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TB_DS_ITEM_CATEGORY;
    O_Form_Handlers t;
    t.Add("DS_ITEM_CATEGORYValidate", &F::DS_ITEM_CATEGORYValidate);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    return t;
  }();
  return table;
}

// Derives ID_LEVEL and DETAILED from the category id and its format, so they always follow the id.
// It runs after the id is validated and once more before saving.
void TB_DS_ITEM_CATEGORY::set_level() {
  O_Control* id = control_of(*this, "DS_ITEM_CATEGORY");
  if (id == nullptr) return;
  if (O_Control* level = control_of(*this, "ID_LEVEL"))
    level->SetAsText(std::to_string(id->GetFormat().Get_Level(id->GetAsText())));
  Set_Detailed(id, control_of(*this, "DETAILED"));
}

// Lists the category's items and sets the delete button from the result. The button is shown again
// for a category without items, otherwise it would stay hidden after one that had some.
void TB_DS_ITEM_CATEGORY::load_items() {
  f_grid->Init_Data();
  const std::string category = text_of(*this, "DS_ITEM_CATEGORY");
  bool has_items = false;
  if (!category.empty()) {
    O_Query query;
    query.SQL() = {"Select A.ITEM_ID, A.ANAME, A.LNAME", "From &ST_ITEM_TBL A", "Where A.DS_ITEM_CATEGORY = :CATEGORY",
                   "Order By A.ITEM_ID"};
    // The category goes in as a parameter and not as part of the SQL text, so a quote in the id
    // cannot break the statement.
    query.Params().Set_Text("CATEGORY", category);
    if (query.Open_Query(Getsession_id()) == 0) {
      const bool latin = GetLanguage() == LATIN;
      for (; !query.Eof(); query.Next()) {
        const int row = f_grid->Get_New_Row();
        f_grid->Set_astext("ITEM_ID_COL", row, Trim_Text(query.Stored_Text("ITEM_ID")));
        f_grid->Set_astext("ITEM_NAME", row, query.Stored_Text(latin ? "LNAME" : "ANAME"));
        has_items = true;
      }
    }
  }
  // A category with items is not deleted.
  if (has_items)
    Hide_Button("SYS_BTN_DELETE");
  else
    Show_Button("SYS_BTN_DELETE");
}

void TB_DS_ITEM_CATEGORY::DS_ITEM_CATEGORYValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr || id->Is_Value_Changed() != kLogicTrue) return;
  OK = Execute_Error(Valid_Id(id));
  // After a refused id the level, the list and the delete button stay as they were, since they
  // would describe a category that was not accepted.
  if (OK != kLogicTrue) return;
  set_level();
  load_items();
}

// The id's handler returns early when the id is unchanged, so the derived fields are set again
// here to be sure the saved record carries them.
void TB_DS_ITEM_CATEGORY::O_DEFrmProp1Before_Save(T_Logic&) { set_level(); }

void TB_DS_ITEM_CATEGORY::O_DEFrmProp1After_Save(T_Logic&) {
  // The item count is recomputed after the save, when the category's record is in place.
  Update_Category_Items_Count(Getsession_id(), text_of(*this, "DS_ITEM_CATEGORY"));
}

void TB_DS_ITEM_CATEGORY::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  // Stands behind the hidden delete button: a delete that arrives some other way is refused too
  // while items are listed.
  if (f_grid->non_empty_row_count() > 0) OK = kLogicFalse;
}

// ---------------------------------------------------------------------------
// Maximum quantity per store

void TP_DS_STORE_ITEM_MAX_QTY::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("ITEMS_GRID");
  grid->Setno_saved2table(kLogicTrue);
  grid->SetRow_Key_Col_Id("ITEM_ID_COL");
  const T_Control_Mode E = CONTROL_IS_EDITED, D = CONTROL_IS_DISPLAYED, A = CONTROL_IS_ALWAYS_HIDDEN;
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "No", false, D, 40},
      {"ITEM_ID_COL", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", false, E, 110},
      {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الصنف", "Item Name", false, D, 200},
      {"MAX_QTY", IS_NUM_EDIT, "MAX_QTY", nullptr, "أقصى كمية", "Max Qty", false, E, 90},
      {"STORE_ID_COL", IS_EDIT, "STORE_ID", nullptr, "المخزن", "Store", false, E, 90},
      {"BATCH_ID_COL", IS_EDIT, "BATCH_ID", nullptr, "BATCH_ID", "BATCH_ID", false, A, 40},
      {"S_SERIAL", IS_EDIT, "S_SERIAL", nullptr, "S_SERIAL", "S_SERIAL", false, A, 40},
      {"CHANGED", IS_EDIT, "", nullptr, "CHANGED", "CHANGED", false, A, 30},
  });
  O_Column* item = grid->get_column_by_id("ITEM_ID_COL");
  item->SetDict_ID("ST_ITEM");
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_COL_Valid(c, r, ok); });
  grid->get_column_by_id("ITEM_NAME")->SetMaster_Col_Id("ITEM_ID_COL");
  grid->get_column_by_id("ITEM_NAME")->SetExternal_Ctrl(true);
  O_Column* store = grid->get_column_by_id("STORE_ID_COL");
  store->SetDict_ID("ST_STORE");
  // The check before validation closes the column while the header's store is in use;
  // STORE_ID_COL_Valid then deals with an entered store.
  store->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { STORE_ID_COL_PreValid(c, r, ok); });
  store->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { STORE_ID_COL_Valid(c, r, ok); });
  grid->get_column_by_id("MAX_QTY")->SetDict_ID("ST_QTY");
  grid->get_column_by_id("MAX_QTY")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { MAX_QTY_Valid(c, r, ok); });
  Place_Editor_Grid(*this, grid, 12, 84, 596, 340);
  item->Load_From_Dict();
  store->Load_From_Dict();
  grid->get_column_by_id("MAX_QTY")->Load_From_Dict();
  f_grid = grid;
}

const O_Form_Handlers& TP_DS_STORE_ITEM_MAX_QTY::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_STORE_ITEM_MAX_QTY;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1Clear", &F::O_PFrmProp1Clear);
    t.Add("STORE_IDPreValidate", &F::STORE_IDPreValidate);
    t.Add("STORE_IDValidate", &F::STORE_IDValidate);
    t.Add("STORE_IN_GRIDChangeValue", &F::STORE_IN_GRIDChangeValue);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    return t;
  }();
  return table;
}

// A missing box reads as off, so the screen then works with the one store in the header.
bool TP_DS_STORE_ITEM_MAX_QTY::store_in_grid() {
  O_Control* box = control_of(*this, "STORE_IN_GRID");
  return box != nullptr && box->GetAsLogic() == kLogicTrue;
}

// The one place that decides which store a row belongs to. Loading and saving both use it, so a
// quantity is written to the same store it was read for.
std::string TP_DS_STORE_ITEM_MAX_QTY::row_store(int Row_No) {
  return store_in_grid() ? cell_text(*f_grid, "STORE_ID_COL", Row_No) : text_of(*this, "STORE_ID");
}

// Switches between the two layouts. With the store in the grid, STORE_ID_COL is the row key and
// open while the header's store is disabled; otherwise ITEM_ID_COL is the key, the column is
// hidden and the header gets its own mode back.
void TP_DS_STORE_ITEM_MAX_QTY::apply_layout() {
  const bool in_grid = store_in_grid();
  f_grid->SetRow_Key_Col_Id(in_grid ? "STORE_ID_COL" : "ITEM_ID_COL");
  if (O_Column* store = f_grid->get_column_by_id("STORE_ID_COL"))
    store->Force_Mode(in_grid ? CONTROL_IS_EDITED : CONTROL_IS_HIDDEN);
  if (O_Control* header = control_of(*this, "STORE_ID")) {
    if (in_grid)
      header->Disable_Ctrl();
    else
      header->Init_Mode();
  }
}

void TP_DS_STORE_ITEM_MAX_QTY::O_PFrmProp1StartForm(QObject*) {
  // Neither store starts from the store dictionary's default.
  if (O_Control* header = control_of(*this, "STORE_ID")) {
    // The default is switched off before the field is emptied, so the dictionary's store is not
    // put back. The user has to choose the store the quantities are for.
    header->SetForce_Dict_Default(kLogicFalse);
    header->SetAsText("");
  }
  if (O_Column* store = f_grid->get_column_by_id("STORE_ID_COL")) store->SetForce_Dict_Default(kLogicFalse);
  apply_layout();
}
// Clearing runs the layout again, so the columns and the header match the state of the box
// afterwards.
void TP_DS_STORE_ITEM_MAX_QTY::O_PFrmProp1Clear(QObject*) { apply_layout(); }
void TP_DS_STORE_ITEM_MAX_QTY::STORE_IN_GRIDChangeValue(O_PreControl*) { apply_layout(); }

void TP_DS_STORE_ITEM_MAX_QTY::STORE_IDPreValidate(O_PreControl*, T_Logic& OK) {
  // The header's store takes no part while each row has its own, so its validation is refused.
  // STORE_ID_COL_PreValid is the mirror case for the column.
  if (store_in_grid()) OK = kLogicFalse;
}

void TP_DS_STORE_ITEM_MAX_QTY::STORE_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* store = dynamic_cast<O_Control*>(Sender);
  if (store == nullptr || store->Empty_Data() == kLogicTrue) return;
  OK = Execute_Error(Valid_Foreign_Id(store, kLogicTrue, nullptr));
  if (OK != kLogicTrue) return;
  // Every row is now the new store's: each loads that store's maximum.
  for (int r = 1; r <= f_grid->Row_Count(); ++r)
    if (!cell_text(*f_grid, "ITEM_ID_COL", r).empty()) load_row(r);
}

void TP_DS_STORE_ITEM_MAX_QTY::STORE_ID_COL_PreValid(O_Column*, int, T_Logic& OK) {
  if (!store_in_grid()) OK = kLogicFalse;
}

// Loads the stored maximum for the row's store and item. When one is found, the quantity and
// serial are filled in and CHANGED is "0", so an untouched row is not written. When the item or
// store is blank or nothing could be read, the typed quantity stays, the serial is emptied and
// CHANGED becomes "1".
void TP_DS_STORE_ITEM_MAX_QTY::load_row(int Row_No) {
  const std::string item = cell_text(*f_grid, "ITEM_ID_COL", Row_No);
  const std::string store = row_store(Row_No);
  Decimal max_qty;
  std::string serial;
  if (!item.empty() && !store.empty() &&
      Read_Store_Item_Max_Qty(Getsession_id(), store, item, max_qty, serial) == 0) {
    f_grid->Set_astext("MAX_QTY", Row_No, Dec2Text(max_qty));
    f_grid->Set_astext("S_SERIAL", Row_No, serial);
    f_grid->Set_astext("CHANGED", Row_No, "0");
    return;
  }
  f_grid->Set_astext("S_SERIAL", Row_No, "");
  f_grid->Set_astext("CHANGED", Row_No, "1");
}

void TP_DS_STORE_ITEM_MAX_QTY::STORE_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (cell_text(*f_grid, "STORE_ID_COL", Row_No).empty()) return;
  O_Flds found;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, &found));
  // Item and store can be typed in either order. Each handler calls load_row, and the one that
  // completes the pair finds both values; until then the row is marked as changed but
  // Save_btnClick skips it.
  if (OK == kLogicTrue) load_row(Row_No);
}

void TP_DS_STORE_ITEM_MAX_QTY::ITEM_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (cell_text(*f_grid, "ITEM_ID_COL", Row_No).empty()) return;
  O_Flds found;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, &found));
  if (OK == kLogicTrue) load_row(Row_No);
}

void TP_DS_STORE_ITEM_MAX_QTY::MAX_QTY_Valid(O_Column*, int Row_No, T_Logic&) {
  // Raised whenever the quantity is validated. If load_row runs afterwards and finds a stored
  // maximum, it replaces the quantity and lowers the mark again.
  f_grid->Set_astext("CHANGED", Row_No, "1");
}

// Writes one row if it is marked as changed and has both an item and a store. A skipped row also
// returns 0, so only a failed write stops O_PFrmProp1DoIt.
int TP_DS_STORE_ITEM_MAX_QTY::Save_btnClick(int Row_No) {
  if (Row_No < 1 || Row_No > f_grid->Row_Count() || cell_text(*f_grid, "CHANGED", Row_No) != "1") return 0;
  const std::string item = cell_text(*f_grid, "ITEM_ID_COL", Row_No);
  const std::string store = row_store(Row_No);
  if (item.empty() || store.empty()) return 0;
  std::string serial;
  const int rc =
      Save_Store_Item_Max_Qty(Getsession_id(), store, item, cell_dec(*f_grid, "MAX_QTY", Row_No), serial);
  if (rc != 0) return rc;
  // The serial handed back by the save is kept in the row, and the mark is lowered so that the row
  // is not written a second time.
  f_grid->Set_astext("S_SERIAL", Row_No, serial);
  f_grid->Set_astext("CHANGED", Row_No, "0");
  return 0;
}

void TP_DS_STORE_ITEM_MAX_QTY::O_PFrmProp1DoIt(QObject*) {
  // Rows are written from the top, and the first failure ends the loop with its code in
  // SetOp_error.
  for (int r = 1; r <= f_grid->Row_Count(); ++r)
    if (const int rc = Save_btnClick(r); rc != 0) {
      SetOp_error(rc);
      return;
    }
}

void TP_DS_STORE_ITEM_MAX_QTY::O_PFrmProp1After_Commit(QObject*) {
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
  f_grid->Init_Data();
}

void TP_DS_STORE_ITEM_MAX_QTY::O_PFrmProp1After_Rollback(QObject*) {
  Show_Message_No(GetLanguage(), kMsg_Operation_Not_Done);
}

// Ties each screen name to its class, its .json name and the embedded definition. The three must
// belong to the same screen, as a wrong pairing would still compile. A screen added to these forms
// also needs an entry here.
void Register_Item_Master_Screens() {
  Register_Screen<TP_DS_ITEMS_PRICES_LOAD>("TP_DS_ITEMS_PRICES_LOAD", "p_ds_items_prices_load.json",
                                           embedded::distr_p_ds_items_prices_load_json);
  Register_Screen<TP_DS_ITEMS_CAN_DLV>("TP_DS_ITEMS_CAN_DLV", "p_ds_items_can_dlv.json",
                                       embedded::distr_p_ds_items_can_dlv_json);
  Register_Screen<TP_ST_ALTERNATIVE_ITEM_GIFT>("TP_ST_ALTERNATIVE_ITEM_GIFT", "p_st_alternative_item.json",
                                               embedded::distr_p_st_alternative_item_json);
  Register_Screen<TP_DS_ITEM_TAX>("TP_DS_ITEM_TAX", "p_ds_item_tax.json", embedded::distr_p_ds_item_tax_json);
  Register_Screen<TB_DS_CARTON>("TB_DS_CARTON", "b_ds_carton.json", embedded::distr_b_ds_carton_json);
  Register_Screen<TB_DS_PACKAGE_UNIT>("TB_DS_PACKAGE_UNIT", "b_ds_package_unit.json",
                                      embedded::distr_b_ds_package_unit_json);
  Register_Screen<TB_DS_ITEM_CATEGORY>("TB_DS_ITEM_CATEGORY", "b_ds_item_category.json",
                                       embedded::distr_b_ds_item_category_json);
  Register_Screen<TP_DS_STORE_ITEM_MAX_QTY>("TP_DS_STORE_ITEM_MAX_QTY", "p_ds_store_item_max_qty.json",
                                            embedded::distr_p_ds_store_item_max_qty_json);
}

}  // namespace vdo
