// Moving shipments to another place (see place_forms.h).
#include "distribution/screens/shipments/place_forms.h"

#include <algorithm>
#include <string_view>

#include "controls/base/control.h"
#include "controls/base/custom_control.h"
#include "controls/edits/date_combo.h"
#include "controls/panels/buttons.h"
#include "core/field_list.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "distribution/core/ds_globals.h"
#include "distribution/screens/shipments/ret_dlv_common.h"
#include "distribution/shipments/ship_place_move.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Lists shipments chosen by date, zone and place bounds, and moves ticked ones to a new place row
// by row. Fill_Place_Shipments fetches the codes and passes each through DS_SHIPMENT_Valid, the
// same handler that checks a typed code. Ticking a row opens its new place cell, and choosing a
// place brings that place's zone and state into the row. There is no common save:
// Apply_Place_Change writes a row when the user leaves it, and once more for the current row when
// the screen closes. The grid holds all the state, including each shipment's present place in a
// hidden column.
extern const std::string_view distr_p_ds_shipment_change_place_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// The chosen place is kept apart from DS_SHIPMENT_PLACE, which holds the present one until the
// move has succeeded.
constexpr const char* kNew_Place = "DS_SHIPMENT_PLACE_COL";

// The row of the master table with that code ("" code: none); the read's
// status.
int read_code(const std::string& session_id, const char* table, const char* key, const std::string& code,
              O_Flds& row) {
  O_Flds keys;
  keys.Add_Text_Fld(key, code);
  return Get_Table_Rec(session_id, table, &keys, &row, "");
}

}  // namespace

void TP_DS_SHIPMENT_CHANGE_PLACE::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("SHIPMENT_GRID");
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  constexpr T_Control_Mode hidden = CONTROL_IS_ALWAYS_HIDDEN;
  // The user edits three columns: the shipment code, the tick and the new place. The new zone and
  // state are display columns because they follow from the chosen place. Hidden columns still
  // matter: handlers below read the present place and the distributor's address from them.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "#", "#", false, shown, 40},
      {"DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "رقم البوليصة", "Shipment No", false, CONTROL_IS_EDITED, 110},
      {"SHIPMENT_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, shown, 90},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr ID", false, shown, 100},
      {"NO_OF_PACKING", IS_NUM_EDIT, "NO_OF_PACKING", nullptr, "عدد الطرود", "No. Of Packing", false, hidden, 80},
      {"SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "قيمة المســتند", "ORG. BALANCE", false, shown,
       100},
      {"SELECT_COL", IS_CHECK, "", nullptr, "إختيار", "Choose", false, CONTROL_IS_EDITED, 55},
      {"AREA_NOTES", IS_EDIT, "AREA_NOTES", nullptr, "ملاحظات المنطقة", "Area Notes", false, shown, 120},
      {"ADDRESS_NOTES", IS_EDIT, "ADDRESS_NOTES", nullptr, "ملاحظات العنوان", "Address Notes", false, shown, 140},
      {"DISTR_ADDRESS", IS_EDIT, "ADDRESS", nullptr, "العنوان", "Address", false, hidden, 100},
      {"DS_SHIPMENT_PLACE", IS_EDIT, "DS_SHIPMENT_PLACE", nullptr, "المكان", "Place", false, hidden, 80},
      {"DS_SHIPMENT_ZONE", IS_EDIT, "DS_SHIPMENT_ZONE", nullptr, "الأرضية", "Zone", false, shown, 80},
      {"DS_SHIPMENT_PLACE_NAME", IS_EDIT, "ANAME", "LNAME", "إسم المكان", "Place Name", false, hidden, 100},
      {kNew_Place, IS_COMBO, "DS_SHIPMENT_PLACE", nullptr, "المكان الجديد", "New Place", false, CONTROL_IS_EDITED,
       140},
      {"SHIPMENT_STATUS", IS_EDIT, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false, hidden, 50},
      {"DS_SHIPMENT_ZONE_COL", IS_EDIT, "DS_SHIPMENT_ZONE", nullptr, "الأرضية الجديدة", "New Zone", false, shown, 90},
      {"DS_STATE_COL", IS_EDIT, "DS_STATE", nullptr, "المحافظة", "State", false, shown, 80},
  });
  Setup_Shipment_Columns(*grid, {"SHIPMENT_DATE", "DISTR_ID", "NO_OF_PACKING", "SHIPMENT_AMOUNT", "AREA_NOTES",
                                 "ADDRESS_NOTES", "DS_SHIPMENT_PLACE", "DS_SHIPMENT_ZONE", "SHIPMENT_STATUS"},
                         {"NO_OF_PACKING", "SHIPMENT_AMOUNT"});
  // These column ids differ from the dictionary entries they belong to, so the entries are named
  // explicitly.
  grid->get_column_by_id("DS_SHIPMENT_ZONE_COL")->SetDict_ID("DS_SHIPMENT_ZONE");
  grid->get_column_by_id("DS_STATE_COL")->SetDict_ID("DS_STATE");
  O_Column* code = grid->get_column_by_id("DS_SHIPMENT");
  // The search and the validation each get the packing status filter through their own event,
  // because the two need the column names written differently.
  code->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& flds) { DS_SHIPMENTSearch_Query_Filter_Event(s, flds); });
  code->Setvalid_Filter_Event([this](O_PreControl* s) { DS_SHIPMENTvalid_Filter_Event(s); });
  code->SetValid_Filter(Ship_Packing_Status_Filter(""));
  code->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_SHIPMENT_Valid(c, r, ok); });
  O_Column* place = grid->get_column_by_id(kNew_Place);
  place->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { DS_SHIPMENT_PLACE_COL_PreValid(c, r, ok); });
  place->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_SHIPMENT_PLACE_COL_Valid(c, r, ok); });
  // Leaving a row is what triggers the write of its move.
  grid->SetOn_Change_Row([this](int left, int entered, O_Custom_Grid* g) { Shipment_Grid_Change_Row(left, entered, g); });
  Place_Editor_Grid(*this, grid, 12, 196, 976, 400);
  f_grid = grid;
  f_fill = Make_Form_Button(*this, this, "Fill_RET_Btn", "ملئ البيانات", "Fill Data", 12, 160, 150,
                            [this](QObject* s) { Fill_RET_BtnClick(s); });
}

const O_Form_Handlers& TP_DS_SHIPMENT_CHANGE_PLACE::Form_Handlers() const {
  // Built once and shared by all instances. Grid column events are not listed here, as Create
  // connects them directly.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_SHIPMENT_CHANGE_PLACE;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("FROM_ZONEValidate", &F::FROM_ZONEValidate);
    t.Add("TO_ZONEValidate", &F::TO_ZONEValidate);
    return t;
  }();
  return table;
}

void TP_DS_SHIPMENT_CHANGE_PLACE::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // Rows are written one by one as they are left, so there is nothing for a process button to do.
  Hide_Button("SYS_BTN_PROCESS");
  if (auto* range = dynamic_cast<O_Date_Combo*>(Get_Control("DATE_RANGE"))) {
    // The combo is given both date edits, which Fill_Place_Shipments later reads as its date
    // bounds.
    range->SetFromDateEdit(dynamic_cast<O_Date_Range_Edit*>(Get_Control("FROM_DATE")));
    range->SetToDateEdit(dynamic_cast<O_Date_Range_Edit*>(Get_Control("TO_DATE")));
  }
  // The new places, by their Arabic names.
  auto* places = dynamic_cast<O_Combo_Column*>(f_grid != nullptr ? f_grid->get_column_by_id(kNew_Place) : nullptr);
  // Covers both a missing grid and a column that is not a combo, since the cast of a null pointer
  // is null too.
  if (places == nullptr) return;
  // Emptied first, so starting the form again does not list the places twice.
  places->SetItems_Count(0);
  O_Query query;
  query.SQL() = {"Select A.DS_SHIPMENT_PLACE, A.ANAME, A.LNAME From &DS_SHIPMENT_PLACE_TBL A", "Order By A.ANAME"};
  // A failed read leaves the combo empty and the form still starts.
  if (query.Open_Query(Getsession_id()) != 0) return;
  for (; !query.Eof(); query.Next()) {
    const std::string id = Trim_Text(query.Stored_Text("DS_SHIPMENT_PLACE"));
    places->Add_Item(id, id, Trim_Text(query.Stored_Text("ANAME")), Trim_Text(query.Stored_Text("LNAME")));
  }
  query.Close();
}

void TP_DS_SHIPMENT_CHANGE_PLACE::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  close();
}

void TP_DS_SHIPMENT_CHANGE_PLACE::Fill_RET_BtnClick(QObject* Sender) {
  (void)Sender;
  // The status goes through Execute_Error even when it is 0, which stands for success.
  Execute_Error(Fill_Place_Shipments());
}

// The bounds show their names beside them.
void TP_DS_SHIPMENT_CHANGE_PLACE::FROM_ZONEValidate(O_PreControl* Sender, T_Logic& OK) {
  // Execute_Error turns the status into the pass flag, so a failed check both reports itself and
  // rejects the field. The names beside the field are filled only after a pass.
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) OK = Execute_Error(Valid_first_Id(c, kLogicTrue));
  if (OK == kLogicTrue) Fill_Controls_By_Master_Control(dynamic_cast<O_Control*>(Sender));
}

void TP_DS_SHIPMENT_CHANGE_PLACE::TO_ZONEValidate(O_PreControl* Sender, T_Logic& OK) {
  // The counterpart for the upper bound: it uses the last-id check where FROM_ZONE uses the
  // first-id one.
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) OK = Execute_Error(Valid_last_Id(c, kLogicTrue));
  if (OK == kLogicTrue) Fill_Controls_By_Master_Control(dynamic_cast<O_Control*>(Sender));
}

void TP_DS_SHIPMENT_CHANGE_PLACE::DS_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Flds;
  // The search query reads its table under the alias A, so the filter's columns need the prefix.
  if (auto* column = dynamic_cast<O_CustomControl*>(Sender)) column->SetSQL_Where(Ship_Packing_Status_Filter("A."));
}

void TP_DS_SHIPMENT_CHANGE_PLACE::DS_SHIPMENTvalid_Filter_Event(O_PreControl* Sender) {
  // The check of a single code has no alias, so the same filter is built without a prefix.
  if (auto* column = dynamic_cast<O_CustomControl*>(Sender)) column->SetValid_Filter(Ship_Packing_Status_Filter(""));
}

void TP_DS_SHIPMENT_CHANGE_PLACE::DS_SHIPMENT_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // An empty cell is accepted as it stands, and OK keeps the value the caller gave it.
  if (Grid_Shipment(*f_grid, Row_No).empty()) return;
  // The filter is set again before each check, also when Fill_Place_Shipments calls this method
  // directly.
  DS_SHIPMENTvalid_Filter_Event(Col);
  // This must come before the reads below: Fill_Place_Shipments writes nothing but the code into a
  // new row, and the distributor and present place are then taken from the same row.
  if (const int rc = Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  const std::string session = Getsession_id();
  O_Flds distr, place;
  // When the distributor cannot be read, the address cell keeps its content.
  if (read_code(session, "DS_DISTR_TBL", "DISTR_ID", Trim_Text(f_grid->Get_astext("DISTR_ID", Row_No)), distr) == 0)
    f_grid->Set_astext("DISTR_ADDRESS", Row_No, Trim_Text(distr.get_text("ADDRESS")));
  const std::string current = Trim_Text(f_grid->Get_astext("DS_SHIPMENT_PLACE", Row_No));
  std::string place_name;
  if (read_code(session, "DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_PLACE", current, place) == 0)
    place_name = Trim_Text(place.get_text(GetLanguage() == ARABIC ? "ANAME" : "LNAME"));
  // Written even when the place was not found, so the name is then blank and never that of another
  // place.
  f_grid->Set_astext("DS_SHIPMENT_PLACE_NAME", Row_No, place_name);
  // Notes shorter than five bytes after trimming give way to the distributor's address: "12" is
  // replaced, "Cairo" with its five stays. The address cell has to be filled before this test.
  if (Trim_Text(f_grid->Get_astext("ADDRESS_NOTES", Row_No)).size() < 5)
    f_grid->Set_astext("ADDRESS_NOTES", Row_No, f_grid->Get_astext("DISTR_ADDRESS", Row_No));
  // Here only truly empty notes are replaced, and by the name of the present place.
  if (Trim_Text(f_grid->Get_astext("AREA_NOTES", Row_No)).empty())
    f_grid->Set_astext("AREA_NOTES", Row_No, place_name);
}

void TP_DS_SHIPMENT_CHANGE_PLACE::DS_SHIPMENT_PLACE_COL_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // The new place can be entered only on a ticked row; Apply_Place_Change tests the same tick
  // again before writing.
  OK = Trim_Text(f_grid->Get_astext("SELECT_COL", Row_No)) == "1" ? kLogicTrue : kLogicFalse;
}

void TP_DS_SHIPMENT_CHANGE_PLACE::DS_SHIPMENT_PLACE_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  (void)OK;
  O_Flds place;
  const std::string code = Trim_Text(f_grid->Get_astext(kNew_Place, Row_No));
  // An empty code is not looked up at all; it counts as not found.
  const bool found = !code.empty() && read_code(Getsession_id(), "DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_PLACE", code,
                                                place) == 0;
  // Zone and state are always written together, blank when no place was found, so values of an
  // earlier choice cannot be moved along with a new code.
  f_grid->Set_astext("DS_SHIPMENT_ZONE_COL", Row_No, found ? Trim_Text(place.get_text("DS_SHIPMENT_ZONE")) : "");
  f_grid->Set_astext("DS_STATE_COL", Row_No, found ? Trim_Text(place.get_text("DS_STATE")) : "");
}

void TP_DS_SHIPMENT_CHANGE_PLACE::Shipment_Grid_Change_Row(int Current_row, int new_current_row,
                                                           O_Custom_Grid* Grid) {
  (void)new_current_row;
  (void)Grid;
  // Current_row is the row being left, the one whose edits are finished; the row being entered
  // needs nothing.
  Apply_Place_Change(Current_row);
}

int TP_DS_SHIPMENT_CHANGE_PLACE::Fill_Place_Shipments() {
  if (f_grid == nullptr) return 0;
  // A control missing from the form gives an empty bound instead of a failure.
  auto text = [this](const char* name) {
    auto* c = dynamic_cast<O_Control*>(Get_Control(name));
    return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
  };
  // Dates go through GetAsDate rather than the displayed text.
  auto date = [this](const char* name) {
    auto* c = dynamic_cast<O_Control*>(Get_Control(name));
    return c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
  };
  // Cleared before the query, so a failed read leaves an empty grid and not the result of older
  // bounds.
  f_grid->Delete_grid_data();
  TStringList codes;
  // The members are filled by position: dates, zones, then places, each as a from and to pair. A
  // change of order in Place_Bounds would silently swap bounds, as all are texts.
  const Place_Bounds bounds{date("FROM_DATE"), date("TO_DATE"),     text("FROM_ZONE"),
                            text("TO_ZONE"),   text("FROM_PLACE"),  text("TO_PLACE")};
  if (const int rc = Place_Shipments(Getsession_id(), bounds, codes); rc != 0) return rc;
  O_Column* column = f_grid->get_column_by_id("DS_SHIPMENT");
  // Codes that fail validation are dropped without a message box for each. The loop has no return,
  // so Pop_Silent below is reached after every pass.
  Silent_On();
  for (const std::string& code : codes) {
    // Read again for each code, so a code repeated within the list is caught as well: S1, S2, S1
    // gives two rows.
    const TStringList there = Grid_Shipments(*f_grid);
    if (std::find(there.begin(), there.end(), code) != there.end()) continue;
    int row = f_grid->Row_Count();
    // A blank last row is reused: with three rows and the third one blank, the code goes to row 3;
    // were it filled, row 4 would be added.
    if (row == 0 || !Grid_Shipment(*f_grid, row).empty()) row = f_grid->Add_Empty_Row();
    f_grid->Set_astext("DS_SHIPMENT", row, code);
    // Starts as true because DS_SHIPMENT_Valid sets the flag only on failure.
    T_Logic ok = kLogicTrue;
    DS_SHIPMENT_Valid(column, row, ok);
    // The code is already in the row when it is checked, so a rejected one has to be taken out
    // again.
    if (ok != kLogicTrue) f_grid->Force_Delete_Row(row);
  }
  Pop_Silent();
  f_grid->Remove_Empty_Rows();
  f_grid->update();
  return 0;
}

int TP_DS_SHIPMENT_CHANGE_PLACE::Apply_Place_Change(int row) {
  // Grid rows run from 1 to Row_Count; closing the screen or leaving a row may pass a number
  // outside that range, for instance on an empty grid.
  if (f_grid == nullptr || row < 1 || row > f_grid->Row_Count()) return 0;
  if (Trim_Text(f_grid->Get_astext("SELECT_COL", row)) != "1") return 0;
  // Filled by position: shipment, present place, new place, new zone, new state. All are texts, so
  // the order must match Place_Change.
  Place_Change change{Grid_Shipment(*f_grid, row), Trim_Text(f_grid->Get_astext("DS_SHIPMENT_PLACE", row)),
                      Trim_Text(f_grid->Get_astext(kNew_Place, row)),
                      Trim_Text(f_grid->Get_astext("DS_SHIPMENT_ZONE_COL", row)),
                      Trim_Text(f_grid->Get_astext("DS_STATE_COL", row))};
  if (change.shipment.empty() || !Place_Change_Pending(change)) return 0;
  const int rc = Move_Shipment_Place(Getsession_id(), change);
  // After a failure the row keeps showing the old place and zone, and the move can be tried again.
  if (rc != 0) return rc;
  // The chosen place becomes the present one, so the row compares as already moved when it is left
  // again or the screen closes.
  f_grid->Set_astext("DS_SHIPMENT_PLACE", row, change.place);
  f_grid->Set_astext("DS_SHIPMENT_ZONE", row, change.zone);
  O_Flds place;
  // The move is already written here, so a failed read of the name only leaves the old name in its
  // hidden column.
  if (read_code(Getsession_id(), "DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_PLACE", change.place, place) == 0)
    f_grid->Set_astext("DS_SHIPMENT_PLACE_NAME", row,
                       Trim_Text(place.get_text(GetLanguage() == ARABIC ? "ANAME" : "LNAME")));
  f_grid->update();
  return 0;
}

void TP_DS_SHIPMENT_CHANGE_PLACE::Form_Close_Query(QObject* sender, bool& CanClose) {
  // The row being edited has not been left yet, so its change event has not fired and its move is
  // written here. This happens before the base class decides, so the move stands even if closing
  // is then refused.
  if (f_grid != nullptr) Apply_Place_Change(f_grid->Current_Row());
  O_PForm::Form_Close_Query(sender, CanClose);
}

void Register_Place_Screen() {
  // Makes the screen available under its class name, together with its embedded definition.
  Register_Screen<TP_DS_SHIPMENT_CHANGE_PLACE>("TP_DS_SHIPMENT_CHANGE_PLACE", "p_ds_shipment_change_place.json",
                                               embedded::distr_p_ds_shipment_change_place_json);
}

}  // namespace vdo
