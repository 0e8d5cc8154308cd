// The program invoices screen (see program_inv_form.h).
#include "distribution/screens/invoices/program_inv_form.h"

#include <string_view>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/program_invoices.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Runs the program invoices process for the distributors and items typed into two grids. Create
// builds the grids and works out the default document date, and the start event loads the program
// items from which both ITEM_ID filters are built. DoIt copies the controls and grid rows into a
// Program_Invoice_Run, hands it to the free function Make_Program_Invoices and writes the returned
// numbers back by row position. A non-zero status goes to SetOp_error; the commit event clears the
// screen and the rollback event takes the numbers out again.
extern const std::string_view distr_p_ds_program_inv_json;
}  // namespace vdo::embedded

namespace vdo {

// Constructor and destructor are defined here, where sa_params.h is included: the header only
// forward-declares TC_SA_Params, and unique_ptr needs the complete type to delete it.
TP_DS_PROGRAM_INV::TP_DS_PROGRAM_INV() = default;
TP_DS_PROGRAM_INV::~TP_DS_PROGRAM_INV() = default;

void TP_DS_PROGRAM_INV::Create(QWidget* owner) {
  O_PForm::Create(owner);
  f_params = Create_SA_Params(Getsession_id());
  if (f_params) f_params->Load_Parameters();
  // The open shift's date, or today when none is open.
  F_Shift_Date = DS_Globals().Open_Shift_Date.find_first_of("123456789") != std::string::npos
                     ? DS_Globals().Open_Shift_Date
                     : Main_Data().Today_Date;
  const T_Control_Mode D = CONTROL_IS_DISPLAYED, E = CONTROL_IS_EDITED;
  auto* distr = new O_Grid(this);
  distr->SetName("DISTR_GRID");
  // INVOICE_ID has no source field and is display only; Make_Program_Invoices fills it after the
  // save.
  Add_Editor_Columns(distr, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 40},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, E, 110},
      {"DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الأسم", "Name", false, D, 200},
      {"INVOICE_ID", IS_EDIT, "", nullptr, "رقم الفاتورة", "Invoice No", false, D, 130},
  });
  O_Column* distr_id = distr->get_column_by_id("DISTR_ID");
  distr_id->SetDict_ID("DS_DISTR");
  // No duplicates here, because the run takes each row as an entry of its own.
  distr_id->SetNo_Duplication(kLogicTrue);
  distr_id->SetClear_Empty_Cell(kLogicTrue);
  distr_id->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Valid_Foreign_Cell(c, r, ok); });
  distr->get_column_by_id("DISTR_NAME")->SetMaster_Col_Id("DISTR_ID");
  distr->get_column_by_id("DISTR_NAME")->SetExternal_Ctrl(true);
  Place_Editor_Grid(*this, distr, 12, 112, 520, 330);
  // Has to follow the SetDict_ID calls, since a column reads its dictionary by that id.
  for (int i = 0; i < distr->columncount(); ++i) distr->get_column(i)->Load_From_Dict();
  f_distr_grid = distr;

  auto* items = new O_Grid(this);
  items->SetName("ITEMS_GRID");
  Add_Editor_Columns(items, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 40},
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", false, E, 110},
      {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الإسم", "Name", false, D, 200},
      {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty.", false, E, 80},
  });
  O_Column* item = items->get_column_by_id("ITEM_ID");
  item->SetDict_ID("ST_ITEM");
  item->SetNo_Duplication(kLogicTrue);
  item->SetClear_Empty_Cell(kLogicTrue);
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Valid_Foreign_Cell(c, r, ok); });
  // Two filters cover the two ways a code gets in: the valid filter for a typed code, the search
  // filter for one picked from the search list.
  item->Setvalid_Filter_Event([this](O_PreControl* s) { ITEM_IDvalid_Filter_Event(s); });
  item->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& flds) { ITEM_IDSearch_Query_Filter_Event(s, flds); });
  items->get_column_by_id("ITEM_NAME")->SetMaster_Col_Id("ITEM_ID");
  items->get_column_by_id("ITEM_NAME")->SetExternal_Ctrl(true);
  items->get_column_by_id("QTY")->SetDict_ID("ST_QTY");
  Place_Editor_Grid(*this, items, 544, 112, 460, 330);
  for (int i = 0; i < items->columncount(); ++i) items->get_column(i)->Load_From_Dict();
  f_items_grid = items;
}

const O_Form_Handlers& TP_DS_PROGRAM_INV::Form_Handlers() const {
  // Built on the first call and shared by all instances, so it holds member pointers and no state
  // of a particular screen.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_PROGRAM_INV;
    O_Form_Handlers t;
    t.Add("DOC_DATEInitData", &F::DOC_DATEInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    return t;
  }();
  return table;
}

// A control that is missing or is no O_Control reads as empty text, so callers need no null check
// of their own.
std::string TP_DS_PROGRAM_INV::ctrl_text(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

void TP_DS_PROGRAM_INV::DOC_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(F_Shift_Date);
}

void TP_DS_PROGRAM_INV::LOC_IDInitData(O_PreControl* Sender) {
  // f_params can be null when Create_SA_Params gave nothing; the location then keeps what it had.
  if (auto* c = dynamic_cast<O_Control*>(Sender); c != nullptr && f_params)
    c->SetAsText(Trim_Text(f_params->Param_Text("DEF_SL_LOC")));
}

void TP_DS_PROGRAM_INV::Valid_Foreign_Cell(O_Column* Col, int Row_No, T_Logic& OK) {
  // The code must exist and meet the column's filter (program items only).
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr));
}

void TP_DS_PROGRAM_INV::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  Load_Program_Item_List();
}

void TP_DS_PROGRAM_INV::Load_Program_Item_List() {
  // The vdo:: prefix is needed: the member of the same name hides the free function. A failed load
  // is passed to Execute_Error and does not stop the screen from starting.
  if (const int rc = vdo::Load_Program_Item_List(Getsession_id(), f_program_item_list); rc != 0) Execute_Error(rc);
}

std::string TP_DS_PROGRAM_INV::Program_Items_Filter(const std::string& alias) const {
  // The alias is put straight before the column name: "A." gives A.ITEM_ID for the search query,
  // "" gives plain ITEM_ID for the validation.
  return vdo::Program_Items_Filter(f_program_item_list, alias + "ITEM_ID");
}

void TP_DS_PROGRAM_INV::ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetSQL_Where(Program_Items_Filter("A."));
}

void TP_DS_PROGRAM_INV::ITEM_IDvalid_Filter_Event(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter(Program_Items_Filter(""));
}

int TP_DS_PROGRAM_INV::Make_Program_Invoices() {
  Program_Invoice_Run run;
  run.session_id = Getsession_id();
  run.params = f_params.get();
  // Anything but exactly "CR", an empty or missing INV_TYPE included, is run as "CA".
  run.inv_type = ctrl_text("INV_TYPE") == "CR" ? "CR" : "CA";
  run.loc_id = ctrl_text("LOC_ID");
  if (auto* date = dynamic_cast<O_Control*>(Get_Control("DOC_DATE"))) run.doc_date = Trim_Text(date->GetAsDate());
  run.shift_id = DS_Globals().Open_Shift_Id;
  run.branch_id = DS_Globals().Branch_Id;
  // Empty distributor rows are passed on too. Skipping them would shift the positions by which the
  // returned ids are matched to the grid rows below.
  for (int row = 1; row <= f_distr_grid->Row_Count(); ++row)
    run.distributors.push_back(Trim_Text(f_distr_grid->Get_astext("DISTR_ID", row)));
  for (int row = 1; row <= f_items_grid->Row_Count(); ++row) {
    const std::string item = Trim_Text(f_items_grid->Get_astext("ITEM_ID", row));
    // Item rows, unlike distributor rows, can be dropped, as nothing is written back to them.
    if (item.empty()) continue;
    Decimal qty;
    // A quantity that is no number counts as none.
    if (Text2Dec(Trim_Text(f_items_grid->Get_astext("QTY", row)), qty) != 0) qty = Decimal();
    run.items.push_back({item, qty});
  }
  std::vector<std::string> ids;
  const int rc = vdo::Make_Program_Invoices(run, ids);
  // The ids count from 0 and the grid rows from 1, so ids[0] belongs to row 1 and ids[2] to row 3.
  // This runs before rc is looked at, so a failed run can also leave numbers in the grid until the
  // rollback event empties them.
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (!ids[i].empty()) f_distr_grid->Set_astext("INVOICE_ID", static_cast<int>(i) + 1, ids[i]);
  f_distr_grid->update();
  return rc;
}

void TP_DS_PROGRAM_INV::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  if (const int rc = Make_Program_Invoices(); rc != 0) SetOp_error(rc);
}

void TP_DS_PROGRAM_INV::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // The message comes before the clearing, so the invoice numbers are not wiped until
  // Show_Message_No has returned.
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
  Do_Clear_Form(this);
}

void TP_DS_PROGRAM_INV::O_PFrmProp1After_Rollback(QObject* Sender) {
  (void)Sender;
  // The invoices of the run were rolled back with it: no number stands.
  for (int row = 1; row <= f_distr_grid->Row_Count(); ++row) f_distr_grid->Set_astext("INVOICE_ID", row, "");
  f_distr_grid->update();
}

void Register_Program_Inv_Screen() {
  Register_Forms_Control_Classes();
  // The class name given here and in the next call must be the same text, as it ties the
  // definition to the C++ class.
  Register_Screen_Definition("TP_DS_PROGRAM_INV", "p_ds_program_inv.json", embedded::distr_p_ds_program_inv_json);
  Register_Screen_Class<TP_DS_PROGRAM_INV>("TP_DS_PROGRAM_INV");
}

}  // namespace vdo
