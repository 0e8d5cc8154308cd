// The packing document of many shipments (see ship_packing_form.h).
#include "distribution/screens/shipments/ship_packing_form.h"

#include <algorithm>
#include <string_view>

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "core/value.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/screens/shipments/ret_dlv_common.h"
#include "core/lines.h"
#include "distribution/shipments/ship_packing.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Runs the document that packs many shipments at once and keeps each shipment's packing in step
// with the grid. Create builds the grid and sets f_grid, which the later handlers use without a
// test. Before a save, empty rows go, the codes of deleted rows are gathered in f_deleted and an
// empty grid is refused; after it, the grid's shipments are packed and then the removed ones
// unpacked. Deleting the document unpacks the shipments in its grid. Failures travel back through
// OK and the session's error number.
extern const std::string_view distr_t_ds_shipment_add_packing_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kAdd_Pack_Type = "ADD_PACK";

// The non-empty shipments of the grid, top to bottom.
TStringList grid_shipments(O_Grid& grid) {
  // Rows count from 1 to Row_Count inclusive. A cell holding only blanks is dropped after
  // trimming, so rows " 101 ", blank and "205" give 101 and 205.
  TStringList codes;
  for (int row = 1; row <= grid.Row_Count(); ++row)
    if (grid.Empty_Cell("DS_SHIPMENT_COL", row) != kLogicTrue)
      if (std::string code = Trim_Text(grid.Get_astext("DS_SHIPMENT_COL", row)); !code.empty()) codes.push_back(code);
  return codes;
}

}  // namespace

TT_DS_Shipment_Add_Packing::TT_DS_Shipment_Add_Packing() = default;
TT_DS_Shipment_Add_Packing::~TT_DS_Shipment_Add_Packing() = default;

void TT_DS_Shipment_Add_Packing::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED_NON_STOP;
  auto* grid = new O_Grid(this);
  grid->SetName("SHIPMENT_GRID");
  grid->SetTable_Info_Name("DS_SHIPMENT_TRANS_DETAIL_TBL");
  // The user types in the three CONTROL_IS_EDITED columns: NO_OF_PACKING, DS_SHIPMENT_COL and
  // GUID_WEIGHT. These are also the three that Set_Shipment_Packing reads, so renaming one means
  // changing it there too.
  Add_Editor_Columns(grid, {
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "الموزع", "Distr ID", false, shown, 90},
      {"DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الإسم", "Name", false, shown, 110},
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "مسلسل", "Counter", true, shown, 50},
      {"NO_OF_PACKING", IS_NUM_EDIT, "NO_OF_PACKING", nullptr, "عدد الكراتين", "No. Of Packing", true,
       CONTROL_IS_EDITED, 105},
      {"DS_SHIPMENT_COL", IS_EDIT, "DS_SHIPMENT", nullptr, "البوليصة", "Shipment", true, CONTROL_IS_EDITED, 120},
      {"SHIPMENT_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, shown, 90},
      {"SHIPMENT_STATUS_COL", IS_EDIT, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false, CONTROL_IS_HIDDEN, 50},
      {"SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "قيمة المســتند", "ORG. BALANCE", false, shown, 100},
      {"SHIPMENT_NOTES", IS_TEXT_EDIT, "ANAME", "LNAME", "ملاحظات الشحنة", "Shipment Notes", false, shown, 100},
      {"SHIP_TOTAL_WEIGHT", IS_NUM_EDIT, "SHIP_TOTAL_WEIGHT", nullptr, "الوزن", "Weight", false, shown, 80},
      {"GUID_WEIGHT", IS_NUM_EDIT, "GUID_WEIGHT", nullptr, "الوزن الميزان", "Balance Weight", true, CONTROL_IS_EDITED,
       105},
  });
  O_Column* code = grid->get_column_by_id("DS_SHIPMENT_COL");
  // The dictionary is named before the forced load, which works from it; DISTR_ID below keeps the
  // same order.
  code->SetDict_ID("DS_SHIPMENT");
  code->force_Load_From_Dict();
  code->SetValidate_On_Change_Only(kLogicTrue);
  // The lambdas hold the bare form pointer, so the grid must not raise its events once the form is
  // gone.
  code->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_SHIPMENT_COL_Valid(c, r, ok); });
  code->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& f) { DS_SHIPMENT_COLSearch_Query_Filter_Event(s, f); });
  code->Setvalid_Filter_Event([this](O_PreControl* s) { DS_SHIPMENT_COLvalid_Filter_Event(s); });
  grid->SetRow_Key_Col_Id("DS_SHIPMENT_COL");
  for (const char* id : {"DISTR_ID", "SHIPMENT_DATE", "SHIPMENT_STATUS_COL", "SHIPMENT_AMOUNT", "SHIPMENT_NOTES",
                         "SHIP_TOTAL_WEIGHT"})
  {
    // Shown from the shipment record: joined when the rows are read.
    O_Column* column = grid->get_column_by_id(id);
    column->SetMaster_Col_Id("DS_SHIPMENT_COL");
    column->SetExternal_Ctrl(true);
  }
  // Makes a chain: the shipment code brings the distributor, and the distributor brings the name.
  // The name therefore hangs on DISTR_ID and not on the shipment column.
  grid->get_column_by_id("DISTR_NAME")->SetMaster_Col_Id("DISTR_ID");
  grid->get_column_by_id("DISTR_NAME")->SetExternal_Ctrl(true);
  grid->get_column_by_id("DISTR_ID")->SetDict_ID("DS_DISTR");
  grid->get_column_by_id("DISTR_ID")->force_Load_From_Dict();
  // The footer totals the shipments' own amount and weight; the typed GUID_WEIGHT is not summed.
  for (const char* id : {"SHIPMENT_AMOUNT", "SHIP_TOTAL_WEIGHT"}) {
    O_Column* column = grid->get_column_by_id(id);
    column->SetSummed(kLogicTrue);
    column->SetFooter_Draw(kLogicTrue);
  }
  grid->SetFooter_Draw(kLogicTrue);
  // Weights to the gram: a stored weight read back and saved again keeps it.
  for (const char* id : {"GUID_WEIGHT", "SHIP_TOTAL_WEIGHT"}) grid->get_column_by_id(id)->SetDecimals(3);
  grid->get_column_by_id("SHIPMENT_AMOUNT")->SetDecimals(2);
  grid->SetSaved_Flds_Event([this](O_Flds* f) { SHIPMENT_GridSaved_Flds_Event(f); });
  Place_Editor_Grid(*this, grid, 12, 90, 976, 500);
  f_grid = grid;
}

const O_Form_Handlers& TT_DS_Shipment_Add_Packing::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_Shipment_Add_Packing;
    O_Form_Handlers t;
    t.Add("DS_SHIPMENT_TRANSValidate", &F::DS_SHIPMENT_TRANSValidate);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("TRANS_TYPEInitData", &F::TRANS_TYPEInitData);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    return t;
  }();
  return table;
}

// Gives an empty text when there are no parameters. The value is trimmed here, so callers compare
// it with trimmed text.
std::string TT_DS_Shipment_Add_Packing::param(const char* name) const {
  TC_SA_Params* params = Get_SA_Params();
  return params != nullptr ? Trim_Text(params->Param_Text(name)) : std::string();
}

void TT_DS_Shipment_Add_Packing::TRANS_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(kAdd_Pack_Type);
}

void TT_DS_Shipment_Add_Packing::LOC_IDInitData(O_PreControl* Sender) {
  // The same parameter DS_SHIPMENT_TRANSValidate compares later, so a new document belongs to the
  // service center that may open it again.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_SL_LOC"));
}

void TT_DS_Shipment_Add_Packing::DS_SHIPMENT_TRANSValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  OK = Execute_Error(Valid_Id(key));
  // A new document has no stored location to compare, so the service center test below applies
  // only to one that was loaded.
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  auto* loc = dynamic_cast<O_Control*>(Get_Control("LOC_ID"));
  // With DEF_SL_LOC "01", a document stored under "02" is refused although its code is valid.
  if (loc != nullptr && param("DEF_SL_LOC") != Trim_Text(loc->GetAsText()))
    OK = Execute_Error(kDS_Wrong_Service_Center);
}

void TT_DS_Shipment_Add_Packing::DS_SHIPMENT_COLSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  // Uses the status filter that also checks typed codes, so the search does not offer a shipment
  // typing would refuse for its status. The search leaves out void shipments as well.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender))
    control->SetSQL_Where(Ship_Packing_Status_Filter("A.") + " And (A.VOID = \"0\")");
}

void TT_DS_Shipment_Add_Packing::DS_SHIPMENT_COLvalid_Filter_Event(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender))
    control->SetValid_Filter(Ship_Packing_Status_Filter("A."));
}

void TT_DS_Shipment_Add_Packing::DS_SHIPMENT_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // An earlier refusal stands, and no second message is added to it.
  if (OK != kLogicTrue) return;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicFalse, nullptr));
  if (OK != kLogicTrue) return;
  // One row per shipment.
  if (f_grid->Duplicate_Columns_Values("DS_SHIPMENT_COL", Row_No) != 0) OK = Execute_Error(kErr_Duplicated_Data);
}

void TT_DS_Shipment_Add_Packing::SHIPMENT_GridSaved_Flds_Event(O_Flds* Flds) {
  // The grid has no TRANS_DATE column, so the header's date is added to the fields as the rows are
  // saved.
  if (auto* date = dynamic_cast<O_Control*>(Get_Control("TRANS_DATE"))) Flds->put_date("TRANS_DATE", date->GetAsText());
}

void TT_DS_Shipment_Add_Packing::O_DEFrmProp1Before_Save(T_Logic& OK) {
  (void)OK;
  f_grid->Remove_Empty_Rows();
  // Starts afresh at each attempt, so codes gathered for a save that was then refused are not
  // carried over. The list is filled here and used in Unpack_Deleted_Rows after the save.
  f_deleted.clear();
  if (O_Column* code = f_grid->get_column_by_id("DS_SHIPMENT_COL"))
    for (int i = 0; i < code->Deleted_Cells_Count(); ++i)
      if (O_Value* value = code->Get_Deleted_Cell_Value(GetLanguage(), i))
        if (std::string shipment = Trim_Text(value->AsText()); !shipment.empty()) f_deleted.push_back(shipment);
  // Tested after the empty rows are gone, so a grid of blank rows is refused too. Taking out all
  // rows is therefore no way to unpack a whole document; deleting it is.
  if (grid_shipments(*f_grid).empty())
    // Refused through the session's error number, which the save shows.
    Set_Session_Error_No(Getsession_id(), kErr_Grid_Empty);
}

int TT_DS_Shipment_Add_Packing::show_refusal(int rc, const Ship_Refusal& refused) {
  return Show_Ship_Move_Result(*this, rc, refused);
}

// Sends all rows in one call, with true after a save and false after a delete. After a delete it
// still reads the grid, so the rows must not be cleared before this runs.
int TT_DS_Shipment_Add_Packing::Set_Shipment_Packing(bool packed) {
  std::vector<Ship_Move_Item> items;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (f_grid->Empty_Cell("DS_SHIPMENT_COL", row) == kLogicTrue) continue;
    Ship_Move_Item item;
    item.shipment = Trim_Text(f_grid->Get_astext("DS_SHIPMENT_COL", row));
    item.packing = Trim_Text(f_grid->Get_astext("NO_OF_PACKING", row));
    item.weight = Trim_Text(f_grid->Get_astext("GUID_WEIGHT", row));
    items.push_back(std::move(item));
  }
  Ship_Refusal refused;
  // The refusal is passed by reference, so show_refusal sees what the inner call wrote into it.
  // Passed by value, it could be copied before that call, since C++ leaves the order of arguments
  // open.
  return show_refusal(Set_Shipments_Packing(Getsession_id(), items, packed, &refused), refused);
}

int TT_DS_Shipment_Add_Packing::Unpack_Deleted_Rows() {
  const TStringList kept = grid_shipments(*f_grid);
  std::vector<Ship_Move_Item> items;
  // With 101 and 205 deleted and 205 typed in again, only 101 is unpacked. Both lists hold trimmed
  // codes, so plain text comparison is enough.
  for (const std::string& shipment : f_deleted)
    // A shipment taken out and typed in again stays packed.
    if (std::find(kept.begin(), kept.end(), shipment) == kept.end()) items.push_back({shipment, "", "", ""});
  // Emptied before the call, whatever its result, so the same codes are not unpacked again later.
  f_deleted.clear();
  Ship_Refusal refused;
  return show_refusal(Set_Shipments_Packing(Getsession_id(), items, false, &refused), refused);
}

void TT_DS_Shipment_Add_Packing::O_DEFrmProp1After_Save(T_Logic& OK) {
  int rc = Set_Shipment_Packing(true);
  // Unpacking runs only when packing succeeded, so rc holds the first failure.
  if (rc == 0) rc = Unpack_Deleted_Rows();
  if (rc != 0) {
    OK = kLogicFalse;
    // An error number already in the session is kept, since it came first; rc fills in only when
    // there is none. OK false reports the failure in both cases.
    if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
  }
}

void TT_DS_Shipment_Add_Packing::O_DEFrmProp1After_Delete(T_Logic& OK) {
  // Uses the rows still in the grid, with the same error handling as after a save.
  if (const int rc = Set_Shipment_Packing(false); rc != 0) {
    OK = kLogicFalse;
    if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
  }
}

// Ties the class name to its embedded screen definition, so it has to run before the screen is
// opened by that name.
void Register_Ship_Packing_Screen() {
  Register_Screen<TT_DS_Shipment_Add_Packing>("TT_DS_Shipment_Add_Packing", "t_ds_shipment_add_packing.json",
                                              embedded::distr_t_ds_shipment_add_packing_json);
}

}  // namespace vdo
